/*
 * Runs on the search threads and turns the criteria rows into candidates for the match test. Each
 * run function takes the inputs of its launch and sends a root, or each ticked volume in turn,
 * down one of two routes. Both routes first set a coarse filter from the rows, then step through
 * results and offer them to a Candidates object, which matches them and appends the hits. A stop
 * request is polled between steps, so a run ends early without an error.
 */
#include "search/Routes.h"

#include "criteria/Criteria.h"
#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/Iterators.h"
#include "search/filesys/CatInfos.h"
#include "search/filesys/Iterator.h"
#include "search/filesys/Ref.h"

#include <QDate>

namespace search {

namespace {

constexpr std::int32_t kBatchItems = 100;
constexpr std::int32_t kCallTimeLimitMs = 200;
constexpr std::int32_t kInfosAndRefs = Filesys::CatInfos::Infos | Filesys::CatInfos::Refs;
constexpr std::uint32_t kNodeIdOnly = 16;

// A missing date becomes an invalid QDateTime, which stands for an open end of the range.
QDateTime instantOf(const std::optional<DateValue>& date) {
    return date ? QDateTime::fromSecsSinceEpoch(date->toSecsSinceEpoch()) : QDateTime();
}

// What the kit route tests itself on each result.
struct ResultTests {
    // Without a folder row everything passes; with one, an item passes when being a folder agrees
    // with the row's yes or no.
    FlagRow folder;

    bool accept(const platform::catalog::FileItem& item) const {
        return !folder.present || item.isFolder() == folder.yes;
    }
};

} // namespace

// Counts calendar days and clock fields without any time zone conversion, so daylight saving
// cannot shift a bound. For example, 2 January 1904 01:00:05 gives 1 * 86400 + 3600 + 5 = 90005.
std::int64_t kitSeconds(const DateValue& date) {
    static const QDate epoch(1904, 1, 1);
    const qint64 days = epoch.daysTo(QDate(date.year(), date.month(), date.day()));
    return days * 86400 + qint64(date.hour()) * 3600 + qint64(date.minute()) * 60 + date.second();
}

bool offersCatalogSearch(const platform::volumes::VolumeInfo& volume,
                         const platform::catalog::FileItem& item) {
    return volume.catalogSearch && platform::catalog::volumeSupportsCatalogSearch(item);
}

void composeRequest(Filesys::SearchData& request, const RunSetup& setup) {
    const CriteriaRows& rows = *setup.rows;
    switch (setup.stringoperator1) {
    case NameOperator::Contains:
        request.SetName(setup.searchstring1, true);
        break;
    case NameOperator::Is:
        request.SetName(setup.searchstring1, false);
        break;
    case NameOperator::DoesNotContain:
        request.SetName(setup.searchstring1, true);
        request.SetName(setup.searchstring1, false);
        request.setNegatedSearch(true);
        break;
    default:
        break;
    }
    // The catalog request stores an upper date as the end of the second before it; the
    // criteria's upper bounds include their own last second (a day runs to 23:59:59), so the
    // request gets the second after, and both routes agree.
    const auto upperBound = [](const std::optional<DateValue>& end) {
        // An end of 14 March 23:59:59 goes in as 15 March 00:00:00. An open end is passed on as it
        // is, since there is no second to add to.
        const QDateTime t = instantOf(end);
        return t.isValid() ? t.addSecs(1) : t;
    };
    if (GlobalMethods::IsCreationDateAvailable(rows)) {
        const QDateTime start = instantOf(GlobalMethods::SetCreationStartDate(rows));
        request.SetCreationDateRange(start, upperBound(GlobalMethods::SetCreationEndDate(rows)));
    }
    if (GlobalMethods::IsModificationDateAvailable(rows)) {
        const QDateTime start = instantOf(GlobalMethods::SetModificationStartDate(rows));
        request.SetModificationDateRange(start,
                                         upperBound(GlobalMethods::SetModificationEndDate(rows)));
    }
    // With no alias row the request is left alone, which is different from asking for items that
    // are not aliases. The folder row below works the same way.
    if (const FlagRow alias = firstFlagRow(rows, CriterionKind::Alias); alias.present)
        request.setFindAlias(alias.yes);
    if (const FlagRow folder = firstFlagRow(rows, CriterionKind::Folder); folder.present)
        request.setFindFolder(folder.yes);
    request.setTimeout(kCallTimeLimitMs);
    // The walk sums each matching folder while it lists it, as the match test would size it.
    if (setup.match) request.setFolderSizes(true, setup.match->scanBigFolders);
}

void searchOwnRoute(const std::optional<platform::catalog::FileItem>& root, const RunSetup& setup,
                    Filesys::SearchData& request) {
    const std::optional<Filesys::Ref> ref = Filesys::OSReference(root);
    if (!ref || !setup.match) return;
    std::unique_ptr<Filesys::Iterator> iterator = ref->NewIterator(true);
    composeRequest(request, setup);
    // Its destructor hands over the last hits and joins the threads that size folders, so every
    // return below leaves no work of this root behind.
    Candidates candidates(*setup.match);

    bool firstCall = true;
    // Allows a single restart per root. If two batches arrive and the third call fails, a new
    // iterator is opened; the next failure, however much later, ends the search.
    bool retried = false;
    while (iterator) {
        if (stopRequested()) return;
        bool containerChanged = false;
        bool finished = false;
        const std::unique_ptr<Filesys::CatInfos> batch = iterator->CatalogSearch(
            kBatchItems, &request, kInfosAndRefs, kNodeIdOnly, containerChanged, finished);
        if (batch) {
            const std::int32_t count = batch->Count();
            for (std::int32_t k = 1; k <= count; ++k) {
                // Leaves the batch but not the function, so the hits already matched are still
                // flushed below.
                if (stopRequested()) break;
                if (batch->NodeID(k) == 0) continue;
                // An item the walk has already read is offered as it is, which spares a second
                // lookup through its reference.
                if (const platform::catalog::FileItem* walked = batch->WalkedItem(k)) {
                    candidates.offer(*walked);
                    continue;
                }
                const std::optional<Filesys::Ref> r = batch->Ref(k);
                if (!r) continue;
                if (const auto item = r->FileItem()) candidates.offer(*item);
            }
            // Flushing after each batch keeps the live count moving. The end is told by the
            // finished flag, so an empty batch alone does not stop the loop.
            candidates.flush();
            if (finished) return;
            firstCall = false;
        } else {
            // A refused first call means the volume cannot be searched this way; a later
            // failure gets one fresh iterator, which starts over.
            if (firstCall || retried) return;
            retried = true;
            iterator = ref->NewIterator(true);
        }
    }
}

void searchKitRoute(platform::catalog::CatalogSearch& kit,
                    const std::optional<platform::catalog::FileItem>& root, const RunSetup& setup) {
    const CriteriaRows& rows = *setup.rows;
    if (GlobalMethods::IsCreationDateAvailable(rows)) {
        if (const auto start = GlobalMethods::SetCreationStartDate(rows))
            kit.CreationDateStart = kitSeconds(*start);
        // The end goes in without the extra second that composeRequest adds, because here the
        // bound includes its own last second.
        if (const auto end = GlobalMethods::SetCreationEndDate(rows))
            kit.CreationDateEnd = kitSeconds(*end);
    }
    if (GlobalMethods::IsModificationDateAvailable(rows)) {
        if (const auto start = GlobalMethods::SetModificationStartDate(rows))
            kit.ModificationDateStart = kitSeconds(*start);
        if (const auto end = GlobalMethods::SetModificationEndDate(rows))
            kit.ModificationDateEnd = kitSeconds(*end);
    }
    if (const FlagRow alias = firstFlagRow(rows, CriterionKind::Alias); alias.present) {
        // The mask picks the flag to compare and FileFlags holds the wanted value. For a "no" row
        // the mask alone is set.
        if (alias.yes) kit.FileFlags = platform::catalog::kFinderIsAlias;
        kit.FileFlagsMask = platform::catalog::kFinderIsAlias;
    }
    ResultTests tests;
    tests.folder = firstFlagRow(rows, CriterionKind::Folder);
    if (!setup.match) return;
    kit.SizeFolders = true;
    kit.AllLevels = setup.match->scanBigFolders;
    // The walk itself passes over what the tests below would drop, rather than hand it over.
    kit.FolderCondition =
        tests.folder.present ? std::optional<bool>(tests.folder.yes) : std::nullopt;
    // The kit may have served another volume before, so the negation is cleared here and set again
    // below when the operator asks for it.
    kit.NegateName = false;

    if (!kit.Search(root, true)) return;

    // The name goes in after Search has armed the kit and before the first SearchNext. An empty
    // name slot sets no name test.
    if (!setup.searchstring1.isEmpty()) {
        switch (setup.stringoperator1) {
        case NameOperator::Contains:
            kit.Name = setup.searchstring1;
            kit.PartialName = true;
            break;
        case NameOperator::Is:
            kit.Name = setup.searchstring1;
            kit.PartialName = false;
            break;
        case NameOperator::DoesNotContain:
            kit.Name = setup.searchstring1;
            kit.PartialName = true;
            kit.NegateName = true;
            break;
        default:
            break;
        }
    }

    Candidates candidates(*setup.match);
    std::int32_t code = kit.SearchNext();
    // A negative code ends the walk, 0 brings a result and 1 brings none yet. With the codes 0, 1,
    // 0, -1 the first item is offered, its hit flushed, the second item offered, and the
    // destructor of candidates hands over what is left.
    while (code >= 0) {
        if (stopRequested()) return;
        const std::optional<platform::catalog::FileItem>& item = kit.Result();
        if (code == 0 && item && tests.accept(*item)) candidates.offer(*item);
        if (code == 1) candidates.flush(); // the walk is slow: show what there is
        code = kit.SearchNext();
    }
}

// There is no fallback to the kit route: a volume that refuses the catalog search gives no hits
// here.
void runVolumeSearch(const RunInputs& inputs) {
    if (!inputs.setup.rows) return;
    Filesys::SearchData request;
    searchOwnRoute(inputs.f, inputs.setup, request);
}

void runFolderSearch(const RunInputs& inputs) {
    if (!inputs.setup.rows) return;
    platform::catalog::CatalogSearch kit;
    searchKitRoute(kit, inputs.f, inputs.setup);
}

void runAllVolumesSearch(const RunInputs& inputs) {
    const RunSetup& setup = inputs.setup;
    if (!setup.rows || !setup.ticks) return;
    // One request and one kit object serve every volume of the run.
    Filesys::SearchData request;
    platform::catalog::CatalogSearch kit;
    // The bound is read again for every row: the checklist may change while the search runs.
    for (int row = 1; row <= setup.ticks->ListCount() - 1; ++row) {
        // The routes return nothing that tells a stop from a normal end, so the loop asks for
        // itself before going to the next volume.
        if (stopRequested()) break;
        if (!setup.ticks->Checked(row)) continue;
        // Row 0 is never searched: with a ListCount of 4 the rows are 1, 2 and 3. A row beyond the
        // table gives index -1, for which volumeItem returns nothing, so the volume lookup by
        // index below stays in range.
        const qint32 index = volumeIndexOfRow(setup.volumeNumber, row);
        const auto volume = volumeItem(setup.volumes, index);
        if (!volume) continue;
        if (offersCatalogSearch(setup.volumes[index], *volume))
            searchOwnRoute(volume, setup, request);
        else
            searchKitRoute(kit, volume, setup);
    }
}

} // namespace search
