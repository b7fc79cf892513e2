// Calendar fields with carries, conversion to instants around daylight-saving changes, and the
// clock that tests pin.
#include "platform/datetime/Clock.h"
#include "platform/datetime/DateValue.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// GoogleTest looks this up through the namespace of DateValue, so it has to stay outside the
// unnamed namespace below. Without it, a failed comparison would not show the date as readable
// text.
void PrintTo(const DateValue& d, std::ostream* os) {
    *os << d.toString().toStdString();
}

namespace {

const QTimeZone berlin("Europe/Berlin");

// One row of the table: `set` changes a copy of `start`, which must then equal `expected`.
struct CarryCase {
    const char* what;
    DateValue start;
    std::function<void(DateValue&)> set;
    DateValue expected;
};

TEST(DateValue, SettingAFieldCarriesLikeACalendar) {
    // Being a compile-time constant, this can be read by value in a lambda that captures nothing.
    const qint32 max = std::numeric_limits<qint32>::max();
    const qint32 min = std::numeric_limits<qint32>::min();
    // A set field replaces the old value, then the excess carries over: second 3600 on 00:00:05
    // gives 01:00:00, and 31 February 2026 runs three days past the 28th to 3 March. The
    // constructor case combines carries: month 14 is February 2027, day 0 steps back to 31
    // January, and hour 25 moves on to 1 February 01:00. The smallest qint32 in minutes reaches
    // back over 4000 years, past year 1, so the result stops there.
    const CarryCase cases[] = {
        {"minute -70 at 10:00",
         {2026, 5, 6, 10, 0, 0},
         [](DateValue& d) { d.setMinute(-70); },
         {2026, 5, 6, 8, 50, 0}},
        {"day 0 in a common year",
         {2026, 3, 10, 7, 8, 9},
         [](DateValue& d) { d.setDay(0); },
         {2026, 2, 28, 7, 8, 9}},
        {"day 0 in a leap year", {2024, 3, 10}, [](DateValue& d) { d.setDay(0); }, {2024, 2, 29}},
        {"month 0",
         {2026, 3, 15, 1, 2, 3},
         [](DateValue& d) { d.setMonth(0); },
         {2025, 12, 15, 1, 2, 3}},
        {"month 13", {2026, 3, 15}, [](DateValue& d) { d.setMonth(13); }, {2027, 1, 15}},
        {"month -13", {2026, 3, 15}, [](DateValue& d) { d.setMonth(-13); }, {2024, 11, 15}},
        {"day past the year's end",
         {2026, 12, 31, 23, 0, 0},
         [](DateValue& d) { d.setDay(32); },
         {2027, 1, 1, 23, 0, 0}},
        {"hour -2 on New Year's Day",
         {2026, 1, 1, 1, 30, 0},
         [](DateValue& d) { d.setHour(-2); },
         {2025, 12, 31, 22, 30, 0}},
        {"second 3600",
         {2026, 1, 1, 0, 0, 5},
         [](DateValue& d) { d.setSecond(3600); },
         {2026, 1, 1, 1, 0, 0}},
        {"31 March to February carries",
         {2026, 3, 31, 10, 20, 30},
         [](DateValue& d) { d.setMonth(2); },
         {2026, 3, 3, 10, 20, 30}},
        {"29 February to a common year",
         {2024, 2, 29},
         [](DateValue& d) { d.setYear(2023); },
         {2023, 3, 1}},
        {"constructor carries too",
         {2026, 14, 0, 25, 0, 0},
         [](DateValue&) {},
         {2027, 2, 1, 1, 0, 0}},
        {"year beyond the range is held at its end",
         {2026, 1, 1},
         [](DateValue& d) { d.setYear(max); },
         {9999, 12, 31, 23, 59, 59}},
        {"minute far below the range is held at its start",
         {2026, 1, 1},
         [=](DateValue& d) { d.setMinute(min); },
         {1, 1, 1, 0, 0, 0}},
    };
    for (const CarryCase& c : cases) {
        DateValue d = c.start;
        // Does nothing in the constructor case, whose carry was already done when `start` was
        // built.
        c.set(d);
        EXPECT_EQ(d, c.expected) << c.what;
    }
}

TEST(DateValue, FieldsReadBackAsSet) {
    const DateValue d(1904, 1, 1, 23, 59, 58);
    EXPECT_EQ(d.year(), 1904);
    EXPECT_EQ(d.month(), 1);
    EXPECT_EQ(d.day(), 1);
    EXPECT_EQ(d.hour(), 23);
    EXPECT_EQ(d.minute(), 59);
    EXPECT_EQ(d.second(), 58);
    EXPECT_EQ(d.toString(), "1904-01-01 23:59:58");
}

struct InstantCase {
    const char* what;
    DateValue local;
    qint64 utcSecs;
};

// The skipped 02:30 is taken at the winter offset, giving 01:30Z, which Berlin's clocks show as
// 03:30. The repeated 02:30 is taken at the summer offset, giving 00:30Z. From there to 03:00 is
// 5400 seconds, because the hour runs twice.
TEST(DateValue, ConvertsToTheInstantItNamesAroundDaylightSavingChanges) {
    ASSERT_TRUE(berlin.isValid());
    // 2026-03-29 01:00Z Berlin goes from +01:00 to +02:00; 2026-10-25 01:00Z back to +01:00.
    const InstantCase cases[] = {
        {"winter", {2026, 1, 15, 12, 0, 0}, 1768474800}, // 11:00Z
        {"summer", {2026, 7, 15, 12, 0, 0}, 1784109600}, // 10:00Z
        {"before the jump", {2026, 3, 29, 1, 59, 59}, 1774745999},
        {"inside the skipped hour", {2026, 3, 29, 2, 30, 0}, 1774747800}, // read as 03:30
        {"after the jump", {2026, 3, 29, 3, 0, 0}, 1774746000},
        {"repeated hour, first time", {2026, 10, 25, 2, 30, 0}, 1792888200},
        {"after the repeated hour", {2026, 10, 25, 3, 0, 0}, 1792893600},
    };
    for (const InstantCase& c : cases)
        EXPECT_EQ(c.local.toSecsSinceEpoch(berlin), c.utcSecs) << c.what;

    // Both passes through the repeated hour read as the same wall-clock time.
    EXPECT_EQ(DateValue::fromSecsSinceEpoch(1792888200, berlin), DateValue(2026, 10, 25, 2, 30));
    // An hour after the first pass, yet the same fields, so converting this value back yields the
    // earlier instant, 1792888200.
    EXPECT_EQ(DateValue::fromSecsSinceEpoch(1792891800, berlin), DateValue(2026, 10, 25, 2, 30));
}

TEST(DateValue, FieldArithmeticIgnoresDaylightSaving) {
    // One calendar day back across the spring change is 23 hours of real time.
    DateValue d(2026, 3, 29, 12, 0, 0);
    // Must be taken before setDay, which changes `d` in place.
    const qint64 after = d.toSecsSinceEpoch(berlin);
    d.setDay(d.day() - 1);
    EXPECT_EQ(d, DateValue(2026, 3, 28, 12, 0, 0));
    // Noon is 10:00Z on the 29th but 11:00Z on the 28th.
    EXPECT_EQ(after - d.toSecsSinceEpoch(berlin), 23 * 3600);
}

TEST(Clock, PinnedClockGivesNowInItsZone) {
    {
        // The pin lasts as long as this object, so the inner block must close before the real
        // clock is compared.
        Clock::Pinned clock(1774747800, berlin); // 2026-03-29 01:30Z
        EXPECT_EQ(DateValue::now(), DateValue(2026, 3, 29, 3, 30, 0));
        EXPECT_EQ(DateValue::now().toSecsSinceEpoch(), 1774747800);
        // Moves the time but keeps the zone; with no offset change in between, a day later shows
        // the same 03:30.
        clock.set(1774747800 + 86400);
        EXPECT_EQ(DateValue::now(), DateValue(2026, 3, 30, 3, 30, 0));
    }
    const qint64 real = QDateTime::currentSecsSinceEpoch();
    // The two clocks are read one after the other, so a few seconds' difference is allowed.
    EXPECT_NEAR(double(Clock::currentSecsSinceEpoch()), double(real), 5.0);
}

} // namespace
