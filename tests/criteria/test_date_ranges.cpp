// Date ranges as calendar days, the "Within last" period with its carries, and how both meet
// real file times around a daylight-saving change.
#include "CriteriaTestSupport.h"
#include "criteria/Criteria.h"
#include "platform/datetime/Clock.h"
#include "platform/foldersize/ItemStat.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace criteria_test;
constexpr qint32 Modified = CriterionKind::ModificationData;
constexpr qint32 Created = CriterionKind::CreationDate;

// A fixed zone keeps the expected times independent of the machine the tests run on.
const QTimeZone berlin("Europe/Berlin");

// Pins the clock at a local time in Berlin, where daylight saving changes in March and October.
class PinnedAt {
public:
    // The zone is used twice: to turn the local time into seconds, and to tell the clock how to
    // show them. Both must be the same, or the clock would read back a different local time than
    // the one given.
    explicit PinnedAt(const DateValue& local) : m_pin(local.toSecsSinceEpoch(berlin), berlin) {}

private:
    Clock::Pinned m_pin;
};

// One "Within last" row and the start it must give. The count is text, as it is in a row, so empty
// and non-numeric input can be tried too.
struct PeriodCase {
    const char* what;
    DateValue now;
    QString count;
    qint32 unit;
    DateValue start;
};

// The count comes off a single field of the local time, and a field left out of range carries into
// the next. 31 March less a month is 31 February, which in 2026 runs on to 3 March; 29 February
// 2024 less a year becomes 1 March 2023.
TEST(SetStartDate, TakesTheCountOffOneFieldWithCarries) {
    // In the "1.5" hours case the fraction is dropped after the subtraction, not before: 10 - 1.5
    // = 8.5 gives 08:00, whereas cutting the count to 1 first would give 09:00. The day across the
    // spring change is only 23 hours long, so taking off 86400 seconds would give 11:00 instead of
    // 12:00. Counts that are empty, 0 or no number, and an unknown unit, leave the start at now.
    const PeriodCase cases[] = {
        {"90 minutes", {2026, 5, 6, 10, 20, 0}, "90", PeriodUnit::Minutes, {2026, 5, 6, 8, 50, 0}},
        {"minutes across New Year",
         {2026, 1, 1, 0, 10, 0},
         "15",
         PeriodUnit::Minutes,
         {2025, 12, 31, 23, 55, 0}},
        {"3 hours", {2026, 5, 6, 1, 30, 0}, "3", PeriodUnit::Hours, {2026, 5, 5, 22, 30, 0}},
        {"2 days keep the time of day",
         {2026, 5, 6, 13, 14, 15},
         "2",
         PeriodUnit::Day,
         {2026, 5, 4, 13, 14, 15}},
        {"40 days, common year",
         {2026, 3, 10, 9, 0, 0},
         "40",
         PeriodUnit::Day,
         {2026, 1, 29, 9, 0, 0}},
        {"40 days, leap year",
         {2024, 3, 10, 9, 0, 0},
         "40",
         PeriodUnit::Day,
         {2024, 1, 30, 9, 0, 0}},
        {"2 weeks", {2026, 3, 20, 1, 30, 0}, "2", PeriodUnit::Week, {2026, 3, 6, 1, 30, 0}},
        {"1 month", {2026, 3, 15, 8, 0, 0}, "1", PeriodUnit::Month, {2026, 2, 15, 8, 0, 0}},
        {"a month across New Year", {2026, 1, 15}, "1", PeriodUnit::Month, {2025, 12, 15}},
        {"a month from a day February lacks carries",
         {2026, 3, 31},
         "1",
         PeriodUnit::Month,
         {2026, 3, 3}},
        {"2 years", {2026, 3, 15, 8, 0, 0}, "2", PeriodUnit::Year, {2024, 3, 15, 8, 0, 0}},
        {"a year from a leap day", {2024, 2, 29}, "1", PeriodUnit::Year, {2023, 3, 1}},
        {"a day across the spring change is a calendar day",
         {2026, 3, 29, 12, 0, 0},
         "1",
         PeriodUnit::Day,
         {2026, 3, 28, 12, 0, 0}},
        {"a fraction is dropped",
         {2026, 5, 6, 10, 0, 0},
         "1.5",
         PeriodUnit::Hours,
         {2026, 5, 6, 8, 0, 0}},
        {"a negative count reaches past now", {2026, 5, 6}, "-2", PeriodUnit::Day, {2026, 5, 8}},
        {"an empty count", {2026, 5, 6}, "", PeriodUnit::Day, {2026, 5, 6}},
        {"a count of 0", {2026, 5, 6}, "0", PeriodUnit::Year, {2026, 5, 6}},
        {"a count that is no number", {2026, 5, 6}, "abc", PeriodUnit::Day, {2026, 5, 6}},
        {"an unknown unit", {2026, 5, 6}, "5", 9, {2026, 5, 6}},
        {"a count beyond every range", {2026, 5, 6}, "1e400", PeriodUnit::Year, {1, 1, 1}},
    };
    for (const PeriodCase& c : cases) {
        // Each case has its own present moment, and the pin lasts until the end of this pass of
        // the loop.
        PinnedAt clock(c.now);
        // The row carries no date, since "Within last" works from the count and the unit alone.
        const auto rows =
            makeRows({dateRow(Modified, DateOperator::Withinlast, {}, c.count, c.unit)});
        EXPECT_EQ(GlobalMethods::SetStartDate(rows, Modified), c.start) << c.what;
        // The end takes no rows: such a period ends at the present moment.
        EXPECT_EQ(GlobalMethods::SetEndDate(), c.now) << c.what;
    }
}

// Looks for a shown row with both the wanted kind and the "Within last" operator, passing over
// rows that fail either test. Without one, the start is now.
TEST(SetStartDate, ReadsOnlyAShownWithinLastRowOfTheSameKind) {
    const DateValue now(2026, 5, 6, 12, 0, 0);
    PinnedAt clock(now);
    const Row modifiedTwoDays =
        dateRow(Modified, DateOperator::Withinlast, {}, "2", PeriodUnit::Day);
    const Row createdFiveHours =
        dateRow(Created, DateOperator::Withinlast, {}, "5", PeriodUnit::Hours);
    // Carries a count of 1 minute, as a row with another operator still may. Were it read, the
    // start would be 11:59.
    const Row modifiedBefore =
        dateRow(Modified, DateOperator::Onorbefore, now, "1", PeriodUnit::Minutes);

    // Each kind finds its own row: two days back is 4 May at 12:00, five hours back is 07:00 on
    // the same day.
    const auto both = makeRows({modifiedTwoDays, createdFiveHours});
    EXPECT_EQ(GlobalMethods::SetStartDate(both, Modified), DateValue(2026, 5, 4, 12, 0, 0));
    EXPECT_EQ(GlobalMethods::SetStartDate(both, Created), DateValue(2026, 5, 6, 7, 0, 0));

    // Another operator's hidden count is never read.
    const auto afterOther = makeRows({modifiedBefore, createdFiveHours});
    EXPECT_EQ(GlobalMethods::SetCreationStartDate(afterOther), DateValue(2026, 5, 6, 7, 0, 0));
    const Row createdBefore =
        dateRow(Created, DateOperator::Onorbefore, now, "1", PeriodUnit::Minutes);
    // SetStartDate goes past the "on or before" row to the second row of the same kind.
    // SetCreationStartDate and its siblings differ: there the first row with a known operator
    // decides, as the range cases below show.
    const auto sameKindFirst = makeRows({createdBefore, createdFiveHours});
    EXPECT_EQ(GlobalMethods::SetStartDate(sameKindFirst, Created), DateValue(2026, 5, 6, 7, 0, 0));

    // A removed row is never read; without a row the start is now.
    const auto removed = makeRows({nameRow("x"), createdFiveHours}, 1);
    // Only row 1 is shown, so the creation row in second place is ignored and the start falls back
    // to now.
    EXPECT_EQ(GlobalMethods::SetStartDate(removed, Created), now);
    EXPECT_EQ(GlobalMethods::SetStartDate(makeRows({nameRow("x")}), Modified), now);
}

// The expected range for each of the two kinds. An absent value means the rows set no range for
// that kind, which is different from a range that is open to the past.
struct RangeCase {
    const char* what;
    CriteriaSnapshot rows;
    std::optional<DateValue> modifiedStart, modifiedEnd, createdStart, createdEnd;
};

// A picked date stands for its whole day, from 00:00:00 to 23:59:59. "On or after" ends at the
// present moment, not at the end of today, and "on or before" starts in 1904.
TEST(DateRanges, RowsBecomeCalendarDayRanges) {
    const DateValue now(2026, 3, 10, 9, 15, 10);
    PinnedAt clock(now);
    const DateValue d(2026, 3, 3, 14, 30, 0); // a picked day keeps the time it was picked at
    const DateValue dayStart(2026, 3, 3, 0, 0, 0);
    const DateValue dayEnd(2026, 3, 3, 23, 59, 59);
    const DateValue earliest(1904, 1, 1, 0, 0, 0);
    // A DateValue given without a time is midnight, so this also serves as the start of today's
    // range.
    const DateValue today(2026, 3, 10);
    const std::nullopt_t none = std::nullopt;
    using namespace DateOperator;

    // Visibility and order matter as much as the operator. With two rows shown, a date in row 3 is
    // ignored, while row 1 counts even when the visible count is 0. Of two rows of one kind the
    // first wins, unless its operator is unknown, as with 7, in which case the next one is used.
    const RangeCase cases[] = {
        {"no date row", makeRows({nameRow("x")}), none, none, none, none},
        {"is exactly", makeRows({dateRow(Created, Isexactly, d)}), none, none, dayStart, dayEnd},
        {"on or after", makeRows({dateRow(Created, Onorafter, d)}), none, none, dayStart, now},
        {"on or before reaches back to 1904", makeRows({dateRow(Modified, Onorbefore, d)}),
         earliest, dayEnd, none, none},
        {"within last", makeRows({dateRow(Modified, Withinlast, d, "2", PeriodUnit::Day)}),
         DateValue(2026, 3, 8, 9, 15, 10), now, none, none},
        {"is exactly on the last day of the year",
         makeRows({dateRow(Modified, Isexactly, DateValue(2025, 12, 31, 18, 0, 0))}),
         DateValue(2025, 12, 31), DateValue(2025, 12, 31, 23, 59, 59), none, none},
        {"is exactly on a leap day",
         makeRows({dateRow(Modified, Isexactly, DateValue(2024, 2, 29, 1, 0, 0))}),
         DateValue(2024, 2, 29), DateValue(2024, 2, 29, 23, 59, 59), none, none},
        {"a row never picked stands for today", makeRows({dateRow(Modified, Isexactly)}), today,
         DateValue(2026, 3, 10, 23, 59, 59), none, none},
        {"a removed row counts for nothing",
         makeRows({nameRow("x"), otherRow(), dateRow(Created, Isexactly, d)}, 2), none, none, none,
         none},
        {"row 1 counts with no row shown", makeRows({dateRow(Created, Onorafter, d)}, 0), none,
         none, dayStart, now},
        {"the first row of a kind decides",
         makeRows({dateRow(Created, Onorafter, d), dateRow(Created, Isexactly, today)}), none, none,
         dayStart, now},
        {"each kind from its own row",
         makeRows({dateRow(Modified, Isexactly, today), dateRow(Created, Onorbefore, d)}), today,
         DateValue(2026, 3, 10, 23, 59, 59), earliest, dayEnd},
        {"a row with an unknown operator is passed over",
         makeRows({dateRow(Created, 7, today), dateRow(Created, Isexactly, d)}), none, none,
         dayStart, dayEnd},
    };
    // For each kind the availability check, the start and the end must agree: all present or all
    // absent.
    for (const RangeCase& c : cases) {
        EXPECT_EQ(GlobalMethods::IsModificationDateAvailable(c.rows), c.modifiedStart.has_value())
            << c.what;
        EXPECT_EQ(GlobalMethods::SetModificationStartDate(c.rows), c.modifiedStart) << c.what;
        EXPECT_EQ(GlobalMethods::SetModificationEndDate(c.rows), c.modifiedEnd) << c.what;
        EXPECT_EQ(GlobalMethods::IsCreationDateAvailable(c.rows), c.createdStart.has_value())
            << c.what;
        EXPECT_EQ(GlobalMethods::SetCreationStartDate(c.rows), c.createdStart) << c.what;
        EXPECT_EQ(GlobalMethods::SetCreationEndDate(c.rows), c.createdEnd) << c.what;
    }
}

// Whether a real file's modification time lies inside the range the rows give.
bool inRange(const CriteriaSnapshot& rows, const QString& path) {
    // Reads the time back from the file system, so the comparison uses what was really stored for
    // the file.
    const auto item = FileCandidate::fromPath(path);
    const auto start = GlobalMethods::SetModificationStartDate(rows);
    const auto end = GlobalMethods::SetModificationEndDate(rows);
    // An unreadable item, a missing file time or rows without a modification range all count as
    // outside, and the values below are only read once they are known to exist.
    if (!item || !item->modificationTime || !start || !end) return false;
    // Both ends are inclusive. The bounds are turned into seconds by the same call, without a zone
    // argument, that the test uses for the file's time, so the two sides stay comparable.
    return start->toSecsSinceEpoch() <= *item->modificationTime &&
           *item->modificationTime <= end->toSecsSinceEpoch();
}

struct FileTimeCase {
    const char* what;
    qint32 op;
    DateValue day;
    DateValue fileTime;
    bool inside;
};

// The range's ends must be worked out as calendar times, not as a start plus 86400 seconds. On the
// 23-hour day that sum would run an hour into 30 March and let its first second in; on the 25-hour
// day it would stop an hour early and shut out 23:59:59.
TEST(DateRanges, MatchRealFileTimesAcrossDaylightSavingChanges) {
    // The present lies after both changes of 2026. "On or after" ends at now, so an earlier clock
    // could cut off the October file times.
    PinnedAt clock(DateValue(2026, 11, 2, 12, 0, 0));
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString path = temp.filePath("file");
    // The file stays empty, since only its times matter; each case sets them anew.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const DateValue spring(2026, 3, 29, 15, 0, 0);  // a day of 23 hours in Berlin
    const DateValue autumn(2026, 10, 25, 15, 0, 0); // a day of 25 hours
    using namespace DateOperator;
    // Rows are picked at 15:00, yet a file from 00:00:01 that day is still "on or after" and one
    // from 23:00 still "on or before". The epoch case is 01:00 in Berlin, which is 0 seconds: a
    // file time of zero must count as a real time and not as a missing one.
    const FileTimeCase cases[] = {
        {"start of a short day", Isexactly, spring, {2026, 3, 29, 0, 0, 0}, true},
        {"end of a short day", Isexactly, spring, {2026, 3, 29, 23, 59, 59}, true},
        {"the second before it", Isexactly, spring, {2026, 3, 28, 23, 59, 59}, false},
        {"the second after it", Isexactly, spring, {2026, 3, 30, 0, 0, 0}, false},
        {"end of a long day", Isexactly, autumn, {2026, 10, 25, 23, 59, 59}, true},
        {"the second after a long day", Isexactly, autumn, {2026, 10, 26, 0, 0, 0}, false},
        {"on or after, earlier the same day", Onorafter, autumn, {2026, 10, 25, 0, 0, 1}, true},
        {"on or after, the day before", Onorafter, autumn, {2026, 10, 24, 23, 59, 59}, false},
        {"on or before, later the same day", Onorbefore, spring, {2026, 3, 29, 23, 0, 0}, true},
        {"on or before, the day after", Onorbefore, spring, {2026, 3, 30, 0, 0, 0}, false},
        {"on or before, 1979", Onorbefore, spring, {1979, 6, 1}, true},
        {"on or before, the epoch", Onorbefore, spring, {1970, 1, 1, 1, 0, 0}, true},
    };
    for (const FileTimeCase& c : cases) {
        const qint64 fileSecs = c.fileTime.toSecsSinceEpoch();
        // Stops the test if the times cannot be set, because the file would otherwise keep the
        // previous case's time and the check would say nothing about this one.
        ASSERT_TRUE(ItemStat::setTimes(path, fileSecs, fileSecs)) << c.what;
        const auto rows = makeRows({dateRow(Modified, c.op, c.day)});
        EXPECT_EQ(inRange(rows, path), c.inside) << c.what;
    }
}

} // namespace
