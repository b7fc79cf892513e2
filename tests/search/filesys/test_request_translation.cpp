// Catalog search requests as the engine receives them.
#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/CatalogSearch.h"
#include "platform/catalog/RequestTranslation.h"
#include "search/filesys/SearchData.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace Filesys;
namespace pc = platform::catalog;
namespace engine = platform::engine;

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t k2010 = 1262304000; // 2010-01-01 00:00 UTC

// Fixing the zone to UTC keeps the composed dates equal to the expected seconds on machines in any
// time zone.
QDateTime at(std::int64_t secs) {
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// The defaults describe a request without criteria, so a row names only the fields its composition
// changes and the rest are still checked against "not asked".
struct Expected {
    std::string name{};
    engine::NameOp op = engine::NameOp::Contains;
    engine::Want folder = engine::Want::Any;
    engine::Want alias = engine::Want::Any;
    engine::TimeRange created{};
    engine::TimeRange modified{};
    engine::SizeRange size{};
    std::optional<std::uint32_t> uid{};
    std::optional<std::uint32_t> gid{};
    bool matchesNothing = false;
    bool nameIsNot = false;
};

// Both ends belong to the range. An open end is given as kMin or kMax, not by leaving the range
// inactive.
engine::TimeRange range(std::int64_t low, std::int64_t high) {
    return {true, low, high};
}

} // namespace

TEST(RequestTranslation, CatalogRequestsBecomeEngineRequests) {
    struct Case {
        const char* what;
        std::function<void(SearchData&)> compose;
        Expected expected;
    };
    // An upper date is exclusive in SearchData but inclusive in the engine, so one second is taken
    // off: k2010 + 86400 becomes k2010 + 86399, or 1262390399. With the lower date missing, the
    // range starts at kMin and ends at k2010 - 1.
    const Case cases[] = {
        {"no criteria", [](SearchData&) {}, {}},
        {"contains", [](SearchData& r) { r.SetName("Rep", true); }, {.name = "Rep"}},
        {"is",
         [](SearchData& r) { r.SetName("a.txt", false); },
         {.name = "a.txt", .op = engine::NameOp::Is}},
        {"does not contain: both name bits and the negation",
         [](SearchData& r) {
             // SetName adds its bit to those already set, so after these two calls both the
             // partial and the whole name bit are present. Together with the negation this must
             // still read as "does not contain" and not as "is not".
             r.SetName("x", true);
             r.SetName("x", false);
             r.setNegatedSearch(true);
         },
         {.name = "x", .op = engine::NameOp::DoesNotContain}},
        {"the negation leaves the folder test alone",
         [](SearchData& r) {
             r.SetName("x", true);
             r.SetName("x", false);
             r.setNegatedSearch(true);
             r.setFindFolder(true);
         },
         {.name = "x", .op = engine::NameOp::DoesNotContain, .folder = engine::Want::Yes}},
        {"the negation leaves the alias test alone",
         [](SearchData& r) {
             // Here only the partial name bit is set, and the outcome is the same as with both
             // bits.
             r.SetName("x", true);
             r.setNegatedSearch(true);
             r.setFindAlias(false);
         },
         {.name = "x", .op = engine::NameOp::DoesNotContain, .alias = engine::Want::No}},
        {"the negation without a name negates nothing",
         [](SearchData& r) {
             // The negation bit is set but there is no name for it to act on. The date range must
             // come out as given, not inverted.
             r.setNegatedSearch(true);
             r.SetModificationDateRange(at(k2010), {});
         },
         {.modified = range(k2010, kMax)}},
        {"a whole name negated: is not",
         [](SearchData& r) {
             // With the whole name bit alone, the engine request carries no name at all. The
             // condition moves to nameIsNot and is settled on each hit, which is why
             // needsHitCheck() is expected to be true for this row only.
             r.SetName("x", false);
             r.setNegatedSearch(true);
         },
         {.nameIsNot = true}},
        {"folders", [](SearchData& r) { r.setFindFolder(true); }, {.folder = engine::Want::Yes}},
        {"no folders, links",
         [](SearchData& r) {
             r.setFindFolder(false);
             r.setFindAlias(true);
         },
         {.folder = engine::Want::No, .alias = engine::Want::Yes}},
        {"a modification range: the upper date's second is outside",
         [](SearchData& r) { r.SetModificationDateRange(at(k2010), at(k2010 + 86400)); },
         {.modified = range(k2010, k2010 + 86399)}},
        {"a creation range open below",
         [](SearchData& r) { r.SetCreationDateRange({}, at(k2010)); },
         {.created = range(kMin, k2010 - 1)}},
        {"a size range", [](SearchData& r) { r.SetSizeRange(10, 20); }, {.size = {true, 10, 20}}},
        {"owner and group",
         [](SearchData& r) {
             r.SetUID(1000);
             r.SetGID(100);
         },
         {.uid = 1000, .gid = 100}},
        {"a file type: nothing here has one",
         [](SearchData& r) { r.setFileTypeCode(0x54455854); },
         {.matchesNothing = true}},
        {"a cleared file type asks nothing",
         [](SearchData& r) {
             // Switching the information search off also drops the alias test set just before,
             // since both depend on the same switch.
             r.setFindAlias(true);
             r.setEnableSearchOnFInfo(false);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchData request;
        c.compose(request);
        const pc::CatalogRequest out = pc::compileCatalogRequest(request.params());
        const engine::Request& rq = out.request;
        const Expected& e = c.expected;
        EXPECT_EQ(rq.name, e.name);
        // Without a name the operator is not compared, so a row with no name makes no statement
        // about it.
        if (!e.name.empty()) {
            EXPECT_EQ(rq.nameOp, e.op);
        }
        EXPECT_EQ(rq.folder, e.folder);
        EXPECT_EQ(rq.alias, e.alias);
        EXPECT_TRUE(rq.includeInvisible);
        // Bounds are compared only for an active range; those of an inactive one carry no meaning.
        for (const auto& [got, want] :
             {std::pair{rq.created, e.created}, std::pair{rq.modified, e.modified}}) {
            EXPECT_EQ(got.active, want.active);
            if (want.active) {
                EXPECT_EQ(got.lowest, want.lowest);
                EXPECT_EQ(got.highest, want.highest);
            }
        }
        EXPECT_EQ(rq.size.active, e.size.active);
        if (e.size.active) {
            EXPECT_EQ(rq.size.lowest, e.size.lowest);
            EXPECT_EQ(rq.size.highest, e.size.highest);
        }
        // The owner and group are optionals, so "not asked" stays distinct from a request for
        // number 0.
        EXPECT_EQ(rq.uid, e.uid);
        EXPECT_EQ(rq.gid, e.gid);
        EXPECT_EQ(out.matchesNothing, e.matchesNothing);
        EXPECT_EQ(out.nameIsNot != nullptr, e.nameIsNot);
        EXPECT_EQ(out.needsHitCheck(), e.nameIsNot);
    }
}

// Bounds finer than a second are kept exactly and checked on each hit.
TEST(RequestTranslation, FractionsOfASecondAreCheckedOnEachHit) {
    pc::SearchParams p;
    // The parameters hold plain pointers to these two records, so the arrays must outlive every
    // use of p. They are filled by hand because fractions are needed that whole-second dates would
    // not produce.
    std::array<std::uint8_t, 144> low{}, high{};
    const std::uint64_t s = std::uint64_t(k2010 + pc::kSecondsFrom1904To1970);
    // The modification date starts at byte 24 with 16 high bits, left zero here, followed by 32
    // bits of seconds at 26 and the fraction at 30.
    pc::storeLE<std::uint32_t>(low.data() + 26, std::uint32_t(s));
    pc::storeLE<std::uint16_t>(low.data() + 30, 0x8000); // from half past the second
    pc::storeLE<std::uint32_t>(high.data() + 26, std::uint32_t(s));
    pc::storeLE<std::uint16_t>(high.data() + 30, 0xFFFF);
    p.searchBits = pc::kSearchContentModDate;
    p.searchInfo1 = low.data();
    p.searchInfo2 = high.data();
    const pc::CatalogRequest out = pc::compileCatalogRequest(p);
    // The engine's range has whole seconds, so both fractional bounds fall within second k2010.
    // That admits the entire second, and the part before the half is sorted out afterwards by
    // acceptsHit.
    EXPECT_EQ(out.request.modified.lowest, k2010);
    EXPECT_EQ(out.request.modified.highest, k2010);
    // acceptsHit needs the modification time of each hit, so the engine must be asked to deliver
    // that field.
    EXPECT_TRUE(out.request.fields & engine::FieldModified);
    engine::Hit hit;
    // The lower fraction 0x8000 of 0x10000 is half a second, or 500,000,000 ns. A hit at
    // 400,000,000 ns lies before it and is refused; one at 600,000,000 ns lies after it and
    // passes.
    hit.modified = {k2010, 400000000};
    EXPECT_FALSE(out.acceptsHit(hit));
    hit.modified = {k2010, 600000000};
    EXPECT_TRUE(out.acceptsHit(hit));
}

TEST(RequestTranslation, OneByOneSearchDates) {
    // 1 January 2050, 00:00 local time, in seconds since 1904 local time: past February 2040
    // the count goes on instead of wrapping.
    const QDateTime local2050(QDate(2050, 1, 1), QTime(0, 0), Qt::LocalTime);
    pc::CatalogSearch search;
    // 3345148800 is the start of 2010 counted from 1904. Adding 40 years, 40 * 365 + 10 leap days
    // = 14610 days, gives 4607452800, which no longer fits in 32 bits.
    search.ModificationDateStart = 3345148800 + 14610LL * 86400;
    // The end is inclusive here: start + 59 comes out as highest = start + 59, with no second
    // taken off as for the upper dates of SearchData.
    search.ModificationDateEnd = search.ModificationDateStart + 59;
    EXPECT_EQ(search.compiledRequest().modified.lowest, local2050.toSecsSinceEpoch());
    EXPECT_EQ(search.compiledRequest().modified.highest, local2050.toSecsSinceEpoch() + 59);
    // Equal bounds set no condition.
    search.CreationDateStart = search.CreationDateEnd = 12345;
    EXPECT_FALSE(search.compiledRequest().created.active);
}
