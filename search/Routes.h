// The two ways a search thread searches one root: the own route, the file system's catalog
// search driven through Filesys in batches, and the kit route, the one-by-one catalog-search
// object that walks the folders. Both hand every candidate to the match test and append hits.
#pragma once

#include "platform/catalog/CatalogSearch.h"
#include "platform/catalog/FileItem.h"
#include "search/SearchRun.h"
#include "search/filesys/SearchData.h"

#include <optional>

namespace search {

// Writes the request for the rows of `setup` into `request`: the first name slot, the date
// ranges, the alias and folder rows and the time limit of one catalog search call.
void composeRequest(Filesys::SearchData& request, const RunSetup& setup);

// Searches below root through the catalog iterator, 100 items a call. Returns at the end of the
// catalog, at a failure (reopening the iterator once after a later call failed) or at a stop
// request. A root without a reference is not searched.
void searchOwnRoute(const std::optional<platform::catalog::FileItem>& root, const RunSetup& setup,
                    Filesys::SearchData& request);

// Sets up `kit` for the rows of `setup`, arms it on root and steps it to the end of its search,
// a failure or a stop request. The folder row and "does not contain" on the first name slot,
// which the object cannot test, are tested here on each result.
void searchKitRoute(platform::catalog::CatalogSearch& kit,
                    const std::optional<platform::catalog::FileItem>& root, const RunSetup& setup);

// The runs of the three search threads, on the thread, with what the launch handed them.
// One volume by the own route:
void runVolumeSearch(const RunInputs& inputs);
// A folder, or one volume, by the kit route:
void runFolderSearch(const RunInputs& inputs);
// Every ticked volume in checklist order, each by the route it offers; unticked rows, and
// volumes unmounted or replaced since start-up, are passed over:
void runAllVolumesSearch(const RunInputs& inputs);

// Seconds since 1 January 1904 00:00 of a local date, the unit of the object's date members.
std::int64_t kitSeconds(const DateValue& date);

// Whether the volume is searched by the own route: listed with catalog search at start-up,
// and its file system still offers it.
bool offersCatalogSearch(const platform::volumes::VolumeInfo& volume,
                         const platform::catalog::FileItem& item);

} // namespace search
