// A one-by-one catalog search below a folder: conditions on name, dates and file-manager flags
// are set as members, then each SearchNext hands out the next match. It runs on the same engine
// as the catalog iterators, so both agree on what matches.
#pragma once

#include "platform/catalog/FileItem.h"
#include "platform/engine/Engine.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::catalog {

class CatalogSearch {
public:
    CatalogSearch();
    ~CatalogSearch(); // closes the search; never waits on a stuck walker
    CatalogSearch(const CatalogSearch&) = delete;
    CatalogSearch& operator=(const CatalogSearch&) = delete;

    // Date ranges, inclusive, in whole seconds since 1904-01-01 00:00 local time. Held in 64
    // bits, so dates after February 2040 do not wrap. Equal bounds set no condition.
    std::int64_t CreationDateStart = 0;
    std::int64_t CreationDateEnd = 0;
    std::int64_t ModificationDateStart = 0;
    std::int64_t ModificationDateEnd = 0;
    // An item matches when (its file-manager flags AND mask) equals (FileFlags AND mask); a
    // mask of 0 sets no condition. Items here carry only the alias flag 0x8000 (symbolic links).
    std::int32_t FileFlags = 0;
    std::int32_t FileFlagsMask = 0;
    // Name condition, letter case ignored: PartialName true: contains; false: is. Empty: none.
    QString Name;
    bool PartialName = false;
    // Ours, so that the walk passes over what its caller would drop: a folder condition (true:
    // folders only; false: no folders) and the name condition negated ("does not contain").
    std::optional<bool> FolderCondition;
    bool NegateName = false;
    // Ours: matching folders are summed on the walk (FileItem::contentSize), every level while
    // *AllLevels holds.
    bool SizeFolders = false;
    const std::atomic<bool>* AllLevels = nullptr;
    // The longest one SearchNext waits for a match before it returns 1.
    std::int32_t ResponseTimeout = 15; // milliseconds

    // Arms a search of every item below folder (a link to a folder is followed here, and only
    // here), replacing any search held before. With allowRecursiveSearch false only volumes
    // that offer catalog searches are searched. False when folder is none, no folder, or gone.
    bool Search(const std::optional<FileItem>& folder, bool allowRecursiveSearch);

    // 0 with Result set: one match. 0 without Result: the match vanished before it could be
    // examined. 1: no match within ResponseTimeout. kEndOfSearch (-39): every match has been
    // handed out; another negative code: the search failed (or none was armed).
    std::int32_t SearchNext();
    // The match of the last SearchNext that returned 0 (none otherwise).
    const std::optional<FileItem>& Result() const { return mResult; }

    // The engine request the conditions make (they take effect at the first SearchNext).
    engine::Request compiledRequest() const;

private:
    bool mArmed = false;
    bool mStarted = false;
    bool mNothingMatches = false;
    std::int32_t mFailure = 0;
    std::string mRoot;
    std::unique_ptr<engine::Search> mSearch;
    std::vector<engine::Hit> mBuffer;
    std::size_t mNext = 0;
    std::optional<FileItem> mResult;
};

} // namespace platform::catalog
