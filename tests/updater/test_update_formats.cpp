// The updater's formats, by tables: the feed, version numbers, the preference file's lines, the
// zip listing's refusals, the download status line and the keyed texts.
#include "updater/Feed.h"
#include "updater/PreferenceLines.h"
#include "updater/UpdaterServices.h"
#include "updater/Upvane.h"
#include "updater/UpvaneDialog.h"
#include "updater/UpvaneProgress.h"
#include "updater/ZipListing.h"

#include <gtest/gtest.h>

using namespace updater;

namespace {

// Walks the entry's pairs in order and returns the first value whose key matches. A key that is
// absent altogether reads "<missing>", which keeps it apart from a key that is present with an
// empty value, as the IntelVersion row below needs.
std::string field(std::string_view entry, std::string_view key) {
    for (const auto& [k, v] : feed::applicationInfo(entry))
        if (k == key) return v;
    return "<missing>";
}

} // namespace

TEST(UpdateFeed, RootEntriesAndFields) {
    EXPECT_TRUE(feed::beginsWithRoot("<upvane>"));
    EXPECT_TRUE(feed::beginsWithRoot("<UpVane><application>"));
    // The root tag must be the very first bytes: a leading space, a byte order mark or an XML
    // declaration is enough to be refused, and so is a tag cut short.
    for (const char* bad :
         {"", " <upvane>", "\xEF\xBB\xBF<upvane>", "<?xml?><upvane>", "<html>", "<upvan"})
        EXPECT_FALSE(feed::beginsWithRoot(bad)) << bad;

    // The first application is still open when the second begins, in capitals. Two entries are
    // expected, so an opening tag also ends the entry before it, and the name ahead of both
    // belongs to neither.
    const std::string doc = "<upvane>ignored<name>X</name><application><name>A</name>"
                            "<APPLICATION><name>B</name></application></upvane>";
    const auto entries = feed::entries(doc);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(field(entries[0], "Name"), "A");
    EXPECT_EQ(field(entries[1], "Name"), "B");
    EXPECT_TRUE(feed::entries("<upvane><name>A</name>").empty());

    const struct {
        const char* entry;
        const char* key;
        const char* value;
    } cases[] = {
        {"<name> Trovala </name>", "Name", " Trovala "},      // not trimmed
        {"<name>A</name><name>B</name>", "Name", "A"},        // the first one
        {"<name>A<name>B</name>", "Name", "A"},               // no close: up to the next open
        {"<name>A & B &amp;</name>", "Name", "A & B &amp;"},  // entities kept as written
        {"<ub_version>2.0</ub_version>", "IntelVersion", ""}, // missing reads empty
        {"<UB_Signature>ABC</ub_signature>", "UBArchiveMD5", "ABC"}, // tags ignore case
        {"<ppc_notification_url>u", "PPCNotificationURL", "u"},      // to the entry's end
    };
    for (const auto& c : cases)
        EXPECT_EQ(field(c.entry, c.key), c.value) << c.entry;
    // Even an empty entry yields the full set of keys, so this number has to follow when a field
    // is added or dropped.
    EXPECT_EQ(feed::applicationInfo("").size(), 25u);
}

TEST(UpdateFeed, VersionsCompareAsNumbers) {
    const feed::Version running{1, 5, 0};
    const struct {
        const char* offered;
        bool newer;
    } cases[] = {
        {"1.5.1", true},      {"1.10", true},      {"2", true},
        {"1.6b2", true},      {"01.05.01", true},  {"1.5.0", false},
        {"1.5", false},       {"1.4.9", false},    {"0.9.9", false},
        {"1.5.0.7", false},   {"", false},         {"v2.0", false},
        {"1.5.0-rc2", false}, {"\n1.5.1\n", true}, {"99999999999999.0", true},
        {"-1.9", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(feed::isNewer(feed::parseVersion(c.offered), running), c.newer) << c.offered;
    // The first part that differs decides: 1 against 2 settles it, however large the later nines
    // are.
    EXPECT_FALSE(feed::isNewer(feed::parseVersion("1.9.9"), {2, 0, 0}));
    const feed::Version big = feed::parseVersion("99999999999999");
    // A part too large for a 32-bit int stops at the largest value and does not wrap to a negative
    // one.
    EXPECT_EQ(big.major, 2147483647);
}

TEST(UpdatePreferenceLines, ReadAndWrite) {
    // An opening bracket inside a value survives, while a closing bracket ends it. A line without
    // tags gives an empty key and value.
    const struct {
        const char* line;
        const char* key;
        const char* value;
    } cases[] = {
        {"<skipped_version>2.2.0</skipped_version>", "skipped_version", "2.2.0"},
        {"  <k>a b</k>", "k", "a b"},
        {"<k>x<y</k>", "k", "x<y"},
        {"<k>x>y</k>", "k", "x"},
        {"<k>x</y", "k", "x"},
        {"garbage", "", ""},
    };
    for (const auto& c : cases) {
        const auto [key, value] = preflines::readLine(c.line);
        EXPECT_EQ(key, c.key) << c.line;
        EXPECT_EQ(value, c.value) << c.line;
    }
    // Three kinds of line end are mixed here. Blank lines add no pair, and the second "a" is kept
    // as a pair of its own, in file order.
    const auto lines = preflines::read("<a>1</a>\r\n<b>2</b>\r<a>3</a>\n\n");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2].second, "3");
    // A value with a line end stays on its one line.
    EXPECT_EQ(preflines::writeLine("skipped_version", "2.0\n</skipped_version>\r"),
              "<skipped_version>2.0 </skipped_version> </skipped_version>\n");
    // Reading back what was written must give one pair, otherwise a value could smuggle a second
    // line into the file.
    EXPECT_EQ(preflines::read(preflines::writeLine("k", "a\nb")).size(), 1u);
}

TEST(UpdateZipListing, RefusesWhatWouldLeaveTheFolder) {
    using zip::Entry;
    // With a/l flagged true, a/l/x below it is refused but a/lx is not, so paths have to be
    // compared by whole components and not by a bare prefix.
    const struct {
        std::vector<Entry> entries;
        bool refused;
    } cases[] = {
        {{{"Trovala/", false}, {"Trovala/bin/trovala", false}, {"Trovala/Resources/l", true}},
         false},
        {{{"/etc/passwd", false}}, true},
        {{{"Trovala/../x", false}}, true},
        {{{"../x", false}}, true},
        {{{"Trovala/./x", false}}, true},
        {{{"Trovala\\..\\x", false}}, true},
        {{{"", false}}, true},
        {{{std::string("a\0b", 3), false}}, true},
        {{{"a/b", false}, {"a/b", false}}, true},
        {{{"a/l", true}, {"a/l/x", false}}, true},
        {{{"a/l", true}, {"a/lx", false}}, false},
    };
    // An empty refusal text means the listing is accepted.
    for (const auto& c : cases)
        EXPECT_EQ(!zip::refusal(c.entries).empty(), c.refused) << c.entries.front().name;
    EXPECT_FALSE(zip::centralDirectory("not a zip"));
    EXPECT_FALSE(zip::centralDirectory(""));
}

TEST(UpdateProgressStatus, MegabytesWithOneDecimal) {
    // A megabyte is 1048576 bytes here: 1572864 / 1048576 = 1.5.
    EXPECT_EQ(UpvaneProgress::statusText(1572864, 10485760), "1.5 MB of 10.0 MB");
    EXPECT_EQ(UpvaneProgress::statusText(0, 0), "0.0 MB of 0.0 MB");
    // Sizes above 32 bits must pass intact, and the unit stays MB: 6 * 1024 = 6144.
    EXPECT_EQ(UpvaneProgress::statusText(6LL << 30, 8LL << 30), "6144.0 MB of 8192.0 MB");
}

TEST(UpdateDownload, DeadlineScalesWithTheAnnouncedSizeAboveAFloor) {
    // services() hands out shared settings that are overwritten below, so a copy is kept for the
    // end. The checks in between are EXPECTs, which let a failing row still reach the restore.
    const Services saved = services();
    services().archiveDeadlineFloorMs = 120000;
    services().archiveBytesPerSecond = 65536;
    services().maxArchiveBytes = qint64(256) << 20;
    // At 65536 bytes a second, 100 seconds' worth falls under the 120 second floor, and the extra
    // 32768 bytes add 500 ms. A size of -1 counts as the 256 MB limit: 268435456 / 65536 = 4096
    // seconds.
    const struct {
        qint64 announced;
        qint64 deadlineMs;
    } cases[] = {
        {0, 120000},
        {65536 * 100, 120000},
        {65536 * 1000, 1000000},
        {65536 * 1000 + 32768, 1000500},
        {-1, 4096000}, // not announced: as large as allowed
    };
    for (const auto& c : cases)
        EXPECT_EQ(archiveDeadlineMs(c.announced), c.deadlineMs) << c.announced;
    services() = saved;
}

TEST(UpdateTexts, EnglishDefaultsWithTheirCarriageReturns) {
    EXPECT_EQ(Upvane::kErrorTitle(), "An error occurred");
    EXPECT_EQ(
        Upvane::kCheckErrorMessage(),
        "An error occurred while checking for updates.\rPlease contact the developer. Thank you.");
    EXPECT_EQ(Upvane::kMoreInformationCaption(), UpvaneDialog::kMoreInformationCaption());
    EXPECT_EQ(UpvaneDialog::kDescriptionPart1(), "is now available--you have version");
    EXPECT_EQ(UpvaneProgress::kTitle(), "");
    EXPECT_EQ(UpvaneProgress::kMBSeparator(), "of");
}
