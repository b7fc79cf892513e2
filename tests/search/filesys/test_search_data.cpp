/*
 * Checks how SearchData turns its setters into a parameter block: a word of condition bits, a name
 * with its length, and two records reached through info1() and info2(). For ranges the first
 * record holds the lower bound and the second the upper; for flags and numbers the first holds the
 * wanted value and the second the mask of bits to compare. The helpers read raw offsets, so the
 * stored form is checked apart from the getters. Some setters depend on what was set before, so
 * the order of calls within a test matters.
 */
#include "search/filesys/SearchData.h"

#include "platform/catalog/CatalogLayout.h"

#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Filesys;
namespace pc = platform::catalog;

namespace {

// A time of 16 high bits, 32 low bits and a 16-bit fraction. The defaulted comparison lets a whole
// time be checked at once.
struct Stamp {
    std::uint16_t high;
    std::uint32_t low;
    std::uint16_t fraction;
    bool operator==(const Stamp&) const = default;
};

// The parts lie packed at +0, +2 and +6. A Stamp in memory usually has padding after high, so it
// cannot simply be copied from the record and each part is loaded by itself.
Stamp stampAt(const std::uint8_t* record, std::size_t offset) {
    return {pc::loadLE<std::uint16_t>(record + offset),
            pc::loadLE<std::uint32_t>(record + offset + 2),
            pc::loadLE<std::uint16_t>(record + offset + 6)};
}

std::uint16_t u16(const std::uint8_t* record, std::size_t offset) {
    return pc::loadLE<std::uint16_t>(record + offset);
}

std::uint32_t u32(const std::uint8_t* record, std::size_t offset) {
    return pc::loadLE<std::uint32_t>(record + offset);
}

// 2010-01-01 00:00:00 GMT as seconds since 1904.
constexpr std::uint32_t k2010 = 3345148800u;
const QDateTime kDate2010(QDate(2010, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

TEST(SearchData, ANewRequestHoldsNothing) {
    SearchData r;
    const auto& p = r.params();
    EXPECT_EQ(p.searchTime, 0);
    EXPECT_EQ(p.searchBits, 0u);
    EXPECT_EQ(p.searchNameLength, 0u);
    EXPECT_EQ(p.searchName, nullptr);
    EXPECT_EQ(p.searchInfo1, nullptr);
    EXPECT_EQ(p.searchInfo2, nullptr);
    EXPECT_EQ(r.Name(), "");
    // The getters must cope with a request whose records do not exist yet; the null pointers
    // checked above are the state they run in.
    EXPECT_FALSE(r.IsPartialName() || r.NegatedSearch() || r.FindFolder() || r.FindAlias() ||
                 r.EnableSearchOnDirMask() || r.EnableSearchOnFInfo() || r.HasSizeRange());
    EXPECT_FALSE(r.CreationDateLower().isValid() || r.CreationDateUpper().isValid() ||
                 r.ModificationDateLower().isValid() || r.ModificationDateUpper().isValid());
    EXPECT_EQ(r.SizeLower() + r.SizeUpper() + r.FileTypeCode() + r.CreatorCode(), 0u);
}

TEST(SearchData, NameBitsAccumulateAndAnEmptyNameClearsThem) {
    SearchData r;
    r.SetName("abc", true);
    EXPECT_EQ(r.params().searchNameLength, 3u);
    EXPECT_EQ(r.params().searchBits, pc::kSearchPartialName);
    EXPECT_EQ(r.Name(), "abc");

    // The request of "does not contain": partial, then whole, then negated.
    r.SetName("abc", false);
    r.setNegatedSearch(true);
    EXPECT_EQ(r.params().searchBits,
              pc::kSearchPartialName | pc::kSearchFullName | pc::kSearchNegate);
    // The second SetName added the whole name bit without removing the partial one, so the name
    // still counts as partial.
    EXPECT_TRUE(r.IsPartialName());

    r.SetName("", true);
    // An empty name removes both name bits, the length and the pointer, but the negation is a
    // separate setting and stays.
    EXPECT_EQ(r.params().searchBits, pc::kSearchNegate);
    EXPECT_EQ(r.params().searchNameLength, 0u);
    EXPECT_EQ(r.params().searchName, nullptr);
    EXPECT_EQ(r.Name(), "");

    r.SetName(QString::fromUcs4(U"\U0001F600"), true);
    // The length counts UTF-16 code units, so this single character counts as 2.
    EXPECT_EQ(r.params().searchNameLength, 2u);
}

TEST(SearchData, DateBoundsAreStoredAsGmtSecondsSince1904) {
    struct Case {
        const char* what;
        QDateTime lower, upper;
        Stamp lowerStamp, upperStamp;
    };
    // Two o'clock in a zone 7200 seconds ahead of UTC is midnight UTC, so this date must be stored
    // as k2010 too.
    const QDateTime plusTwo(QDate(2010, 1, 1), QTime(2, 0), QTimeZone(7200));
    const QDateTime before1904(QDate(1900, 6, 1), QTime(0, 0), Qt::UTC);
    // An upper date is stored as the last moment before it: k2010 - 1 = 3345148799 with fraction
    // 0xFFFF. A date before 1904 becomes all zero at either end, with no second taken off, as that
    // would wrap below zero.
    const Case cases[] = {
        {"a lower date only: the upper end stays open",
         kDate2010,
         {},
         {0, k2010, 0},
         {0xFFFF, 0xFFFFFFFE, 0xFFFF}},
        {"an upper date only: the lower end is zero",
         {},
         kDate2010,
         {0, 0, 0},
         {0, k2010 - 1, 0xFFFF}},
        {"both, stored without comparing them",
         kDate2010.addSecs(10),
         kDate2010,
         {0, k2010 + 10, 0},
         {0, k2010 - 1, 0xFFFF}},
        {"a zone two hours ahead is stored 7200 s below its local count",
         plusTwo,
         plusTwo,
         {0, k2010, 0},
         {0, k2010 - 1, 0xFFFF}},
        {"dates before 1904 are held at 1904, not wrapped",
         before1904,
         before1904,
         {0, 0, 0},
         {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchData r;
        r.SetModificationDateRange(c.lower, c.upper);
        EXPECT_EQ(r.params().searchBits, pc::kSearchContentModDate);
        EXPECT_EQ(stampAt(r.info1(), pc::info::contentModDate), c.lowerStamp);
        EXPECT_EQ(stampAt(r.info2(), pc::info::contentModDate), c.upperStamp);
        // Setting the modification range must leave the creation date next to it untouched.
        EXPECT_EQ(stampAt(r.info1(), pc::info::createDate), (Stamp{0, 0, 0}));
    }

    SearchData r;
    r.SetCreationDateRange(kDate2010, kDate2010);
    EXPECT_EQ(r.CreationDateLower(), kDate2010);
    // With both dates invalid the condition is withdrawn and its fields are cleared, whereas a
    // single invalid date only leaves that end open.
    r.SetCreationDateRange({}, {});
    EXPECT_EQ(r.params().searchBits, 0u);
    EXPECT_NE(r.info1(), nullptr); // the records stay once made
    EXPECT_EQ(stampAt(r.info2(), pc::info::createDate), (Stamp{0, 0, 0}));
}

TEST(SearchData, SizeRangeAndFolderTest) {
    SearchData r;
    // Both size bounds are inclusive, so 10 to 10 is a valid range that asks for exactly 10 bytes.
    r.SetSizeRange(10, 10);
    EXPECT_TRUE(r.HasSizeRange());
    EXPECT_EQ(r.SizeLower(), 10u);
    EXPECT_EQ(r.SizeUpper(), 10u);

    r.setFindFolder(true); // beside a size range: no change
    EXPECT_FALSE(r.EnableSearchOnDirMask());
    r.setFindFolder(false); // applied
    EXPECT_EQ(r.params().searchBits, pc::kSearchDataSize | pc::kSearchNodeFlags);
    // "Not a folder" is stored as a wanted value of 0 under a mask with the directory bit: the bit
    // is compared and must be clear.
    EXPECT_EQ(u16(r.info1(), pc::info::nodeFlags) & pc::kNodeIsDirectory, 0);
    EXPECT_EQ(u16(r.info2(), pc::info::nodeFlags), pc::kNodeIsDirectory);
    EXPECT_FALSE(r.FindFolder());

    // A lower bound above the upper one removes the range. The stored bytes are zeroed as well, so
    // nothing of the earlier 10 remains.
    r.SetSizeRange(10, 9);
    EXPECT_FALSE(r.HasSizeRange());
    EXPECT_EQ(r.SizeLower() + r.SizeUpper(), 0u);
    EXPECT_EQ(pc::loadLE<std::uint64_t>(r.info1() + pc::info::dataLogicalSize), 0u);

    // In the opposite order the folder test survives: a size range added later does not remove it,
    // although a folder test added after a size range is ignored.
    SearchData folders;
    folders.setFindFolder(true);
    folders.SetSizeRange(1, 2);
    EXPECT_TRUE(folders.FindFolder());
}

TEST(SearchData, FileManagerInformationUnderAMask) {
    SearchData r;
    r.setFindAlias(true);
    r.setFindAlias(false);
    // The second call replaces the first. The wanted bit is now 0 while the mask still holds it,
    // so the alias flag is compared and must be clear.
    EXPECT_EQ(u16(r.info1(), pc::info::finderFlags), 0);
    EXPECT_EQ(u16(r.info2(), pc::info::finderFlags), pc::kFinderIsAlias);
    EXPECT_TRUE(r.EnableSearchOnFInfo());
    EXPECT_FALSE(r.FindAlias());

    r.setFileTypeCode(0x54455854);
    EXPECT_EQ(r.FileTypeCode(), 0x54455854u);
    EXPECT_EQ(r.CreatorCode(), 0u);

    r.setFindAlias(true);
    r.setEnableSearchOnFInfo(false);
    EXPECT_EQ(r.params().searchBits & pc::kSearchFinderInfo, 0u);
    EXPECT_EQ(u16(r.info1(), pc::info::finderFlags), pc::kFinderIsAlias); // fields left
    // The flag is still in the record, but the getters look at the condition bit first and report
    // nothing. Code that reads the record directly must check that bit too.
    EXPECT_FALSE(r.FindAlias());
    EXPECT_EQ(r.FileTypeCode(), 0u);
}

TEST(SearchData, OwnerAndGroupShareOneBit) {
    SearchData r;
    r.SetUID(501);
    EXPECT_EQ(r.params().searchBits, pc::kSearchPermissions);
    EXPECT_EQ(u32(r.info1(), pc::info::ownerID), 501u);
    // One condition bit covers owner and group, so the masks tell which of them is asked for. All
    // ones here compare the whole owner number, and the zero group mask leaves the group out until
    // SetGID fills it.
    EXPECT_EQ(u32(r.info2(), pc::info::ownerID), 0xFFFFFFFFu);
    EXPECT_EQ(u32(r.info1(), pc::info::groupID) + u32(r.info2(), pc::info::groupID), 0u);
    r.SetGID(20);
    EXPECT_EQ(u32(r.info1(), pc::info::groupID), 20u);
    EXPECT_EQ(u32(r.info2(), pc::info::groupID), 0xFFFFFFFFu);

    r.setTimeout(200);
    EXPECT_EQ(r.params().searchTime, 200);
}
