/*
 * Turns conditions set as members into one engine request and hands out its matches one at a time.
 * Search only clears old state, checks the folder and arms; the first SearchNext compiles the
 * conditions and starts the engine. Later calls empty a buffer of hits and refill it when it runs
 * out.
 */
#include "platform/catalog/CatalogSearch.h"

#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/Items.h"
#include "platform/catalog/Iterators.h"

#include <QTimeZone>

#include <chrono>

namespace platform::catalog {

namespace {

constexpr std::size_t kRefill = 256;

const QDate kEpoch1904(1904, 1, 1);

// Whole UTC seconds since 1970 of a count of local seconds since 1904.
std::int64_t utcSecondsOfLocal(std::int64_t local) {
    // Rounds days down, also before 1904, so the rest stays within 0 to 86399: -1 gives day -1 and
    // rest 86399, or 23:59:59 on 31 December 1903.
    const std::int64_t days = local >= 0 ? local / 86400 : -((-local + 86399) / 86400);
    const std::int64_t rest = local - days * 86400;
    const QDateTime t(kEpoch1904.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest * 1000)),
                      Qt::LocalTime);
    if (t.isValid()) return t.toSecsSinceEpoch();
    // A wall-clock time that the local zone skips: read it with the zone's standard offset.
    const QDateTime utc(kEpoch1904.addDays(days), QTime::fromMSecsSinceStartOfDay(int(rest * 1000)),
                        Qt::UTC);
    // With a standard offset of 3600, a skipped 02:30 becomes 01:30 UTC.
    return utc.toSecsSinceEpoch() - QTimeZone::systemTimeZone().standardTimeOffset(utc);
}

engine::TimeRange rangeOf(std::int64_t start, std::int64_t end) {
    engine::TimeRange r;
    if (start == end) return r;
    r.active = true;
    // Each bound is converted by itself, since a clock change between them gives them different
    // offsets.
    r.lowest = utcSecondsOfLocal(start);
    r.highest = utcSecondsOfLocal(end);
    return r;
}

} // namespace

CatalogSearch::CatalogSearch() = default;

CatalogSearch::~CatalogSearch() {
    if (mSearch) mSearch->cancel();
}

engine::Request CatalogSearch::compiledRequest() const {
    engine::Request rq;
    if (!Name.isEmpty()) {
        rq.name = Name.toStdString();
        // NegateName wins over PartialName, so a negated name is always tested as "does not
        // contain".
        rq.nameOp = NegateName    ? engine::NameOp::DoesNotContain
                    : PartialName ? engine::NameOp::Contains
                                  : engine::NameOp::Is;
    }
    if (FolderCondition) rq.folder = *FolderCondition ? engine::Want::Yes : engine::Want::No;
    if (FileFlagsMask & kFinderIsAlias)
        rq.alias = (FileFlags & kFinderIsAlias) ? engine::Want::Yes : engine::Want::No;
    rq.created = rangeOf(CreationDateStart, CreationDateEnd);
    rq.modified = rangeOf(ModificationDateStart, ModificationDateEnd);
    rq.sizeFolders = SizeFolders;
    rq.allLevels = AllLevels;
    return rq;
}

bool CatalogSearch::Search(const std::optional<FileItem>& folder, bool allowRecursiveSearch) {
    // Everything is reset before the folder is checked, so after a refused folder SearchNext
    // returns kParamErr instead of old matches.
    if (mSearch) mSearch->cancel();
    mSearch.reset();
    mArmed = mStarted = mNothingMatches = false;
    mFailure = 0;
    mBuffer.clear();
    mNext = 0;
    mResult.reset();

    if (!folder) return false;
    bool isFolder = folder->isFolder();
    if (folder->isAlias()) {
        bool isAlias = false;
        isAliasFile(refForItem(*folder), isAlias, isFolder);
    }
    if (!isFolder) return false;
    if (!allowRecursiveSearch && !volumeSupportsCatalogSearch(folder->path())) return false;
    mRoot = folder->path();
    mArmed = true;
    return true;
}

std::int32_t CatalogSearch::SearchNext() {
    mResult.reset();
    if (!mArmed) return kParamErr;
    if (!mStarted) {
        mStarted = true;
        // Items carry no file-manager flag but the alias flag: asking for another matches nothing.
        mNothingMatches = (FileFlags & FileFlagsMask & ~std::int32_t(kFinderIsAlias)) != 0;
        // Flags and mask both 0x4000 leave a bit over, so no engine search is made; flags 0 with
        // that mask leave none and the search runs.
        if (!mNothingMatches) {
            engine::Request rq = compiledRequest();
            rq.fields |= engine::FieldAll;
            mSearch = std::make_unique<engine::Search>();
            if (const int err = mSearch->start(mRoot, rq)) mFailure = resultCodeForErrno(err);
        }
    }
    if (mFailure) return mFailure;
    // Must come before the refill, as mSearch is still null in this case.
    if (mNothingMatches) return kEndOfSearch;

    if (mNext >= mBuffer.size()) {
        mBuffer.clear();
        mNext = 0;
        const auto wait = std::chrono::milliseconds(std::max<std::int32_t>(ResponseTimeout, 0));
        // A false return ends the search, while true with an empty buffer means nothing arrived in
        // time and the caller may ask again.
        if (!mSearch->nextBatch(mBuffer, kRefill, wait)) return kEndOfSearch;
        if (mBuffer.empty()) return 1;
    }
    engine::Hit& hit = mBuffer[mNext++];
    // A hit with all fields becomes an item directly; an incomplete one is looked up by its path,
    // which may yield no item.
    if ((hit.have & engine::FieldAll) == engine::FieldAll)
        mResult = FileItem::fromWalk(std::move(hit), mSearch->rootMountId());
    else
        mResult = FileItem::fromPath(std::move(hit.path));
    return 0;
}

} // namespace platform::catalog
