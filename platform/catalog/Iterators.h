// Catalog iterators over a folder: opened by handle, they run catalog search steps (a request
// compiled once for the engine, drained a batch at a time) and bulk listing steps.
#pragma once

#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/FileItem.h"
#include "platform/catalog/Items.h"
#include "platform/catalog/SearchParams.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform::catalog {

// The items that the iterators of one reference have reported for one request. An iterator
// opened again on the same reference with the same request skips every item already reported,
// so reopening after a failed step never reports an item twice.
class ReportedItems {
public:
    // Called by each iterator's first search step. A new request forgets everything; the same
    // request again means an iterator was reopened, and from then on every report is checked.
    void beginIterator(std::uint64_t requestKey);
    // True the first time an item is reported (and records it), false after.
    bool firstReport(std::uint64_t inode, std::string_view path);

private:
    std::uint64_t mRequestKey = 0;
    // Until a reopen, reports are only logged: one iterator never repeats an item itself.
    std::vector<std::uint64_t> mLog;
    std::unordered_set<std::uint64_t> mSeen;
    bool mChecking = false;
};

// One catalog search step, or one bulk listing step: what to do, where to write, and what
// came of it. Each output array is null or has room for maximumItems entries.
struct CatalogStep {
    std::atomic<std::int16_t> ioResult{kNoErr}; // kInProgress while the step runs
    std::uint8_t containerChanged = 0;          // stays 0: changes are not tracked
    std::uint32_t iterator = 0;
    std::uint32_t maximumItems = 0;
    std::uint32_t actualItems = 0;
    std::uint32_t whichInfo = 0;
    const SearchParams* searchParams = nullptr;
    std::uint8_t* catalogInfo = nullptr;              // 144 bytes an entry
    std::uint8_t* refs = nullptr;                     // 80 bytes an entry
    std::uint8_t* specs = nullptr;                    // 70 bytes an entry, left zero
    std::uint8_t* names = nullptr;                    // 512 bytes an entry
    std::string* refPaths = nullptr;                  // the path beside each reference
    std::shared_ptr<const FileItem>* items = nullptr; // the item as the walk examined it, or null
};

// Opens an iterator on a folder: flags kIterateSubtree for everything below it, kIterateFlat
// for its direct contents. On success handle is non-zero. history may be null.
ResultCode openIterator(const ItemRef& container, std::uint32_t flags, std::uint32_t& handle,
                        std::shared_ptr<ReportedItems> history = {});
// Closes an iterator; a walk it started stops without being waited for.
ResultCode closeIterator(std::uint32_t handle);

// Runs one catalog search step: up to maximumItems matches, within the request's search time.
// ioResult reads kInProgress until the step ends, then kNoErr (more may follow), kNoMoreItems
// (the whole folder has been searched; the entries written are valid) or a failure. The step
// runs on the calling thread and has ended when this returns. Successive steps on one iterator
// continue one search; the first step fixes the request.
void searchCatalog(CatalogStep& step);

// Lists the next direct items of a flat iterator's folder (no request): kNoErr, kNoMoreItems
// at the end, or a failure. Fills the outputs of step like a search step.
ResultCode listNextItems(CatalogStep& step);

// Whether catalog searches are offered on the volume that holds path: the native local Linux
// file systems of platform::volumes::isNativeFileSystem.
bool volumeSupportsCatalogSearch(const std::string& path);
bool volumeSupportsCatalogSearch(const FileItem& volume);

} // namespace platform::catalog
