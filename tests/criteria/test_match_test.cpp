// The match test on real items: name slots 2 to 5, sizes from the walk's stat or our own
// folder walk, inclusive limits, items that vanish, and a run's criteria as its own value.
#include "CriteriaTestSupport.h"
#include "criteria/Criteria.h"
#include "platform/foldersize/ItemStat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace criteria_test;

// Checks GlobalMethods::Filter, which decides whether a candidate matches the name slots and size
// limits and reports the size it used. A test writes the slots in GlobalProperties, then builds a
// FileCandidate by hand or with fromPath on a real item in a temporary folder. It then calls
// Filter with criteria taken from the slots and gets a MatchFound or nothing. The slots, the
// folder preference and quitThread are process-wide, so the fixture sets them again before each
// test.
void writeFile(const QString& path, qint64 size) {
    QFile file(path);
    // An ASSERT in a helper leaves only the helper: the calling test goes on after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    // Sets the length without passing any data, so the 1 GiB file of the folder test needs no
    // buffer of that size.
    ASSERT_TRUE(file.resize(size));
}

// gtest makes a new fixture object for each test, so temp starts empty every time and is removed
// with the object. The global values don't go away like that, which is why SetUp and TearDown
// handle them.
class FilterTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSlots();
        GlobalProperties::PrefScanBigFoldersMirror = false;
        GlobalProperties::quitThread = false;
        ASSERT_TRUE(temp.isValid());
    }
    // The preference outlives the fixture. Putting it back keeps a test that turned it on from
    // changing how later tests in the same process size folders.
    void TearDown() override { GlobalProperties::PrefScanBigFoldersMirror = false; }

    // Returns a value, so it can't use ASSERT, which needs a void function. A path that gives no
    // candidate is recorded as a failure, and the test goes on with a default candidate.
    FileCandidate candidate(const QString& relative) {
        const auto item = FileCandidate::fromPath(temp.filePath(relative));
        EXPECT_TRUE(item) << relative.toStdString();
        return item.value_or(FileCandidate{});
    }
    // The match test with the slots as a launch has just set them.
    static std::optional<GlobalMethods::MatchFound> filter(const FileCandidate& item) {
        // Reads the slots anew on each call, so a slot changed between two calls counts in the
        // second one.
        return GlobalMethods::Filter(item, GlobalMethods::MatchCriteria::fromSlots());
    }

    QTemporaryDir temp;
};

struct NameCase {
    const char16_t* name;
    const char16_t* slotText;
    qint32 op;
    bool accepted;
};

// Only slot 3 is filled, so it alone decides each case. Letter case is ignored beyond ASCII too,
// and an accented letter matches in either stored form. The accent itself still counts: "cafe.txt"
// doesn't contain "café".
TEST_F(FilterTest, NameSlotsIgnoreLetterCaseAndCompareComposedLetters) {
    const NameCase cases[] = {
        {u"Report.txt", u"REP", NameOperator::Contains, true},
        {u"Report.txt", u"xyz", NameOperator::Contains, false},
        {u"Report.txt", u"report.TXT", NameOperator::Is, true},
        {u"Report.txt", u"Report", NameOperator::Is, false},
        {u"Report.txt", u"Report", NameOperator::DoesNotContain, false},
        {u"Report.txt", u"xyz", NameOperator::DoesNotContain, true},
        {u"Report.txt", u"xyz", 9, true}, // an unknown operator tests nothing
        {u"ärger.TXT", u"ÄRGER", NameOperator::Contains, true},
        {u"ΣΟΦΙΑ", u"σοφια", NameOperator::Is, true},
        {u"Cafe\u0301.txt", u"café", NameOperator::Contains, true}, // stored decomposed
        {u"café.txt", u"Cafe\u0301", NameOperator::Contains, true}, // typed decomposed
        {u"cafe.txt", u"café", NameOperator::Contains, false},
    };
    for (const NameCase& c : cases) {
        GlobalProperties::searchstring3 = QString::fromUtf16(c.slotText);
        GlobalProperties::stringoperator3 = c.op;
        FileCandidate item;
        item.path = "/nowhere/" + QString::fromUtf16(c.name);
        item.size = 10; // as the walk stat'ed it: nothing is read from disk
        EXPECT_EQ(filter(item).has_value(), c.accepted)
            << QString::fromUtf16(c.name).toStdString() << " / "
            << QString::fromUtf16(c.slotText).toStdString();
    }
}

// Slot 1 would reject "report.txt", since the name is not "zzz", so the first expected match shows
// that Filter skips it. Slots 3 and 4 are left as resetSlots sets them and must not reject
// anything.
TEST_F(FilterTest, EverySlotFromTwoToFiveMustPassAndSlotOneIsLeftToTheSearch) {
    using namespace GlobalProperties;
    FileCandidate item;
    item.path = "/nowhere/report.txt";
    item.size = 10;
    searchstring1 = "zzz"; // the search's own condition: not tested here
    stringoperator1 = NameOperator::Is;
    searchstring2 = "rep";
    searchstring5 = "txt";
    stringoperator5 = NameOperator::Contains;
    EXPECT_TRUE(filter(item));
    // Slot 2 still passes with "rep". Changing slot 5 alone turns the match into a rejection, so
    // one failing slot is enough.
    stringoperator5 = NameOperator::DoesNotContain;
    EXPECT_FALSE(filter(item));
}

TEST_F(FilterTest, ARejectedOrVanishedItemIsNoHit) {
    ASSERT_TRUE(QDir(temp.path()).mkdir("folder"));
    GlobalProperties::searchstring2 = "nomatch";
    EXPECT_FALSE(filter(candidate("folder")));

    resetSlots();
    FileCandidate gone;
    gone.path = temp.filePath("gone.txt"); // the walk saw it, but it has no stat of it
    EXPECT_FALSE(filter(gone));
    // Built while the folder still exists, so the candidate itself is complete. Filter has to find
    // out at match time that the folder has gone.
    FileCandidate goneFolder = candidate("folder");
    ASSERT_TRUE(QDir(temp.path()).rmdir("folder"));
    EXPECT_FALSE(filter(goneFolder));
}

// One row of the limit table. An upper flag of true makes its limit a maximum, false a minimum,
// and a size has to satisfy both limits.
struct LimitCase {
    const char* what;
    qint64 limit1;
    bool upper1;
    qint64 limit2;
    bool upper2;
    qint64 size;
    bool accepted;
};

// A limit of 0 is switched off, whatever its flag: 5000 bytes pass an upper limit of 0. A negative
// limit is active, so an upper limit of -1 rejects even an empty file.
TEST_F(FilterTest, SizeLimitsAreInclusive) {
    const LimitCase cases[] = {
        {"at an upper limit", 1000, true, 0, false, 1000, true},
        {"a byte above it", 1000, true, 0, false, 1001, false},
        {"at a lower limit", 1000, false, 0, false, 1000, true},
        {"a byte below it", 1000, false, 0, false, 999, false},
        {"no limit", 0, true, 0, false, 5000, true},
        {"a negative upper limit", -1, true, 0, false, 0, false},
        {"a negative lower limit", -1, false, 0, false, 0, true},
        {"the smaller of two upper limits", 2000, true, 1000, true, 1500, false},
        {"inside a range", 1000, false, 2000, true, 2000, true},
        {"a lower limit above the upper one", 2000, false, 1000, true, 1500, false},
    };
    for (const LimitCase& c : cases) {
        // Cases of the same size share a name, such as f1000, and the file is simply written again
        // with the same length.
        const QString name = QString("f%1").arg(c.size);
        writeFile(temp.filePath(name), c.size);
        // The slots are not reset between cases, so all four values are written each time.
        // Otherwise a limit from the case before would still apply.
        GlobalProperties::FileSize1 = c.limit1;
        GlobalProperties::SizeOperator1 = c.upper1;
        GlobalProperties::Filesize2 = c.limit2;
        GlobalProperties::SizeOperator2 = c.upper2;
        const auto found = filter(candidate(name));
        EXPECT_EQ(found.has_value(), c.accepted) << c.what;
        // A rejected item has no MatchFound to read, so the size is compared only for accepted
        // ones.
        if (found) {
            EXPECT_EQ(found->FinalFileSize, c.size) << c.what;
        }
    }
}

TEST_F(FilterTest, AFileIsSizedByTheWalksStatWhereThereIsOne) {
    writeFile(temp.filePath("file"), 1000);
    FileCandidate item;
    item.path = temp.filePath("file");
    // Differs from the 1000 bytes on disk on purpose: the size in the result tells which source
    // was used.
    item.size = 42;
    auto found = filter(item);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FinalFileSize, 42);
    EXPECT_FALSE(found->isFolderBundle);
    EXPECT_FALSE(found->isBundle);

    item.size.reset(); // no stat from the walk: the file is examined now
    found = filter(item);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FinalFileSize, 1000);
}

// The same criteria object serves the first three calls while the preference changes between them.
// The change from 100 to 1100 therefore shows that Filter reads the preference on each call and
// doesn't take it from the criteria.
TEST_F(FilterTest, AFolderIsSizedByThePreferenceReadForEachFolder) {
    ASSERT_TRUE(QDir(temp.path()).mkpath("folder/sub"));
    ASSERT_TRUE(QDir(temp.path()).mkpath("outside"));
    writeFile(temp.filePath("folder/a"), 100);
    writeFile(temp.filePath("folder/sub/b"), 1000);
    writeFile(temp.filePath("outside/huge"), qint64(1) << 30);
    // The target is relative to the link's own folder, so it leads to the outside folder beside
    // it. A walk that followed the link would add 1 GiB to the total.
    ASSERT_TRUE(QFile::link("../outside", temp.filePath("folder/link")));
    FileCandidate folder = candidate("folder");
    const GlobalMethods::MatchCriteria criteria = GlobalMethods::MatchCriteria::fromSlots();

    auto found = GlobalMethods::Filter(folder, criteria);
    ASSERT_TRUE(found);
    // With the preference off only the file directly in the folder counts: a has 100 bytes, and
    // sub/b is left out.
    EXPECT_EQ(found->FinalFileSize, 100);
    EXPECT_TRUE(found->isFolderBundle);
    EXPECT_FALSE(found->isBundle); // nothing is a package here

    GlobalProperties::PrefScanBigFoldersMirror = true; // ticked during the search
    found = GlobalMethods::Filter(folder, criteria);
    ASSERT_TRUE(found);
    // Now the subfolder counts as well: 100 + 1000. Neither the link nor the folders' own entries
    // add anything.
    EXPECT_EQ(found->FinalFileSize, 1100);

    // The size the folder's walk summed stands for its own walk.
    folder.contentSize = 5;
    found = GlobalMethods::Filter(folder, criteria);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FinalFileSize, 5);
    // Without this the last check would compare 5 with the limit, and the folder would pass.
    folder.contentSize.reset();

    // The size limits apply to a folder's computed size.
    GlobalProperties::FileSize1 = 1099;
    GlobalProperties::SizeOperator1 = true;
    // Takes new criteria from the slots, because the object above was made before the limit was
    // set. The preference is still on, so the folder comes to 1100 bytes, one above the limit of
    // 1099.
    EXPECT_FALSE(filter(folder));
}

TEST_F(FilterTest, ALinkIsSizedAsTheLinkItself) {
    ASSERT_TRUE(QDir(temp.path()).mkdir("folder"));
    writeFile(temp.filePath("folder/a"), 100);
    ASSERT_TRUE(QFile::link("folder", temp.filePath("alias")));
    const FileCandidate alias = candidate("alias");
    EXPECT_TRUE(alias.isAlias);
    // The link points to a folder but is not treated as one, so the 100 bytes inside it must not
    // appear in the size.
    EXPECT_FALSE(alias.isFolder);
    const auto found = filter(alias);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->FinalFileSize, 6); // the length of "folder"
    EXPECT_FALSE(found->isFolderBundle);
}

TEST_F(FilterTest, ACandidateCarriesItsTimesAndTheCreationDateFallsBackToModification) {
    writeFile(temp.filePath("file"), 1);
    ASSERT_TRUE(ItemStat::setTimes(temp.filePath("file"), 1700000000, 1600000000));
    FileCandidate item = candidate("file");
    EXPECT_EQ(item.modificationTime, 1600000000);
    // Not every file system reports a birth time, so this part is checked only where there is one.
    if (item.birthTime) {
        EXPECT_EQ(item.creationTime(), item.birthTime);
    }
    item.birthTime.reset(); // a file system that keeps no birth time
    EXPECT_EQ(item.creationTime(), 1600000000);
}

} // namespace
