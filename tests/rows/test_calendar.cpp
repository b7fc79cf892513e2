// The calendar: its month grid, month and year browsing, and the pick into a criteria row.
#include "RowsTestSupport.h"

#include "app/GlobalProperties.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenu1.h"
#include "platform/datetime/Clock.h"
#include "platform/fw/Menu.h"
#include "platform/fw/Shared.h"
#include "rows/Calendar.h"
#include "rows/ShortDate.h"

#include <QDateTime>
#include <QTest>

namespace {

// Drives the calendar through its own buttons and popups, and through clicks on the date fields of
// the criteria rows, with the clock pinned to 10 February 2024, 14:30 UTC. Opening it from a row
// shows the clock's month; browsing changes the month on view, and pressing a day writes the date
// to the row it was last opened for and closes it. The calendar is one shared object, so tests
// reuse it while it is open, and TearDown() deletes it before the clock and the main window go.
qint64 utcSecs(int y, int m, int d, int h, int min) {
    return QDateTime(QDate(y, m, d), QTime(h, min), QTimeZone::utc()).toSecsSinceEpoch();
}

bool calendarOpen() {
    // A closed calendar may still be waiting for its deferred deletion; delivering those events
    // first keeps it from being taken for an open one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !fw::sharedSlot<Calendar>().isNull();
}

// Finds the button by its caption, skipping hidden ones, and returns null if the month on view has
// no such day.
HUDButton* dayButton(Calendar* cal, int day) {
    for (int i = 0; i < Calendar::kDayButtons; ++i) {
        HUDButton* b = cal->BevelButton1At(i);
        if (Rows::isShown(b) && b->Caption() == QString::number(day)) return b;
    }
    return nullptr;
}

class RowsCalendar : public RowsTest {
protected:
    void SetUp() override {
        RowsTest::SetUp();
        clock = std::make_unique<Clock::Pinned>(utcSecs(2024, 2, 10, 14, 30), QTimeZone::utc());
    }
    void TearDown() override {
        // Deletes a calendar that a test left open, so that the next test starts with a new one;
        // deleting null does nothing.
        delete fw::sharedSlot<Calendar>().data();
        clock.reset();
        RowsTest::TearDown();
    }
    void expectShown(Calendar* cal, int year, int month) {
        EXPECT_EQ(cal->PopupYear()->Text(), QString::number(year));
        EXPECT_EQ(cal->PopupMonth()->ListIndex(), month - 1);
        // The assertion guards the dereferences below. It leaves this helper alone, so the calling
        // test carries on after a failure.
        ASSERT_TRUE(cal->whichDate);
        EXPECT_EQ(cal->whichDate->year(), year);
        EXPECT_EQ(cal->whichDate->month(), month);
    }
    std::unique_ptr<Clock::Pinned> clock;
};

struct MonthCase {
    int year, month;
    int firstButton; // the button of day 1: its weekday, Sunday 0
    int days;
};

} // namespace

TEST_F(RowsCalendar, GridPutsDayOneUnderItsWeekdayAndHidesTheRest) {
    const MonthCase cases[] = {
        {2024, 2, 4, 29},                                     // leap February
        {2013, 2, 5, 28}, {2000, 2, 2, 29}, {2024, 9, 0, 30}, // begins on a Sunday
        {2025, 3, 6, 31}, // begins on a Saturday: day 31 on the last button
        {2100, 2, 1, 28}, // no leap year, and past the popup's last year
    };
    for (const MonthCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month);
        Calendar* cal = win::Calendar();
        // The calendar stays the same object through the loop, so each month must also hide
        // buttons the previous one had shown.
        cal->GetDate(DateValue(c.year, c.month, 20, 9, 15), 0);
        expectShown(cal, c.year, c.month);
        // The 20th was passed in: the date is moved to the first of the month while its time of
        // day is kept.
        EXPECT_EQ(cal->whichDate->day(), 1);
        EXPECT_EQ(cal->whichDate->hour(), 9);
        for (int i = 0; i < Calendar::kDayButtons; ++i) {
            // For February 2024 day 1 sits on button 4, so button 32 is day 29, and button 33
            // would be day 30 and must be hidden.
            const int day = i - c.firstButton + 1;
            const bool inMonth = day >= 1 && day <= c.days;
            HUDButton* b = cal->BevelButton1At(i);
            EXPECT_EQ(Rows::isShown(b), inMonth) << "button " << i;
            if (inMonth) {
                EXPECT_EQ(b->Caption(), QString::number(day)) << "button " << i;
            }
        }
    }
}

TEST_F(RowsCalendar, ArrowsStepMonthsAcrossYearsAndStopAtTheYearList) {
    struct Step {
        int year, month;
        int button; // 1 "<", 2 ">"
        int toYear, toMonth;
    };
    // The last two steps start at the ends of the year list, January 1980 and December 2034, where
    // the arrow must leave the month unchanged.
    const Step steps[] = {
        {1990, 1, 1, 1989, 12}, {1990, 12, 2, 1991, 1},  {1990, 6, 1, 1990, 5},
        {1980, 1, 1, 1980, 1},  {2034, 12, 2, 2034, 12},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.year << "-" << s.month << " button " << s.button);
        Calendar* cal = win::Calendar();
        cal->GetDate(DateValue(s.year, s.month, 1), 0);
        // emit expands to nothing, so the parentheses simply pick the button whose signal is
        // raised.
        emit(s.button == 1 ? cal->HUDButton1() : cal->HUDButton2())->Action();
        expectShown(cal, s.toYear, s.toMonth);
    }
    // Choosing a month keeps the year; choosing a year keeps the month.
    Calendar* cal = win::Calendar();
    cal->GetDate(DateValue(2001, 3, 1), 0);
    cal->PopupMonth()->setListIndex(10);
    expectShown(cal, 2001, 11);
    // The popup's index counts from its first year, 1980, so 2012 is index 32.
    cal->PopupYear()->setListIndex(2012 - 1980);
    expectShown(cal, 2012, 11);
    EXPECT_EQ(cal->BevelButton1At(4)->Caption(), "1"); // 1 November 2012 was a Thursday
    // "-" comes back to the current month.
    emit cal->HUDButton3()->Action();
    expectShown(cal, 2024, 2);
}

TEST_F(RowsCalendar, PickedDayGoesIntoTheRowItWasOpenedForAndClosesIt) {
    showRows(3);
    const auto startDate = GlobalProperties::ToSearchDateSeconds[0];
    for (int n : {2, 3})
        row(n).Filter1->setListIndex(1);
    // Opened for row 2, then row 3's field is clicked: the pick goes to row 3 only.
    QTest::mouseClick(row(2).ToSearchDate, Qt::LeftButton);
    ASSERT_TRUE(calendarOpen());
    Calendar* cal = win::Calendar();
    EXPECT_TRUE(cal->isVisible());
    // positie is the row number less one, the same index the stored dates use.
    EXPECT_EQ(cal->positie, 1);
    emit cal->HUDButton1()->Action(); // browse to January
    QTest::mouseClick(row(3).ToSearchDate, Qt::LeftButton);
    EXPECT_EQ(win::Calendar(), cal);
    EXPECT_EQ(cal->positie, 2);
    // Opening for another row drops the browsing: the calendar was on January and is back on the
    // clock's month.
    expectShown(cal, 2024, 2);

    clock->set(utcSecs(2024, 2, 10, 16, 0)); // the pick keeps the opening's time of day
    emit dayButton(cal, 15)->Action();
    EXPECT_FALSE(calendarOpen());
    EXPECT_EQ(row(3).ToSearchDate->text(), shortDateText(DateValue(2024, 2, 15)));
    // The time is 14:30, when the calendar was opened, although the clock had moved on to 16:00
    // before the pick.
    EXPECT_EQ(*GlobalProperties::ToSearchDateSeconds[2], DateValue(2024, 2, 15, 14, 30));
    // This compares pointers, not dates: row 2 must still hold the very object that row 1 started
    // with.
    EXPECT_EQ(GlobalProperties::ToSearchDateSeconds[1], startDate);
    EXPECT_NE(row(2).ToSearchDate->text(), row(3).ToSearchDate->text());

    // A new calendar starts from its first settings until it is opened for a row.
    Calendar* fresh = win::Calendar();
    EXPECT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->whichDate);
    EXPECT_EQ(fresh->PopupMonth()->Text(), "January");
    EXPECT_EQ(fresh->PopupYear()->Text(), "1990");
    // The years 1980 to 2034, both included, make 55 rows.
    EXPECT_EQ(fresh->PopupYear()->rowCount(), 55);
    EXPECT_EQ(fresh->BevelButton1At(0)->Caption(), "");
    for (int c = 0; c < 7; ++c) {
        EXPECT_EQ(fresh->Label1At(c)->text(), QString(QStringLiteral("SMTWTFS").at(c))) << c;
        EXPECT_EQ(fresh->Label1At(c)->x(), 13 + 27 * c) << c;
    }
}

TEST_F(RowsCalendar, EscapeClosesItAndLeavesTheDateAsItWas) {
    showRows(2);
    row(2).Filter1->setListIndex(1);
    const QString before = row(2).ToSearchDate->text();
    QTest::mouseClick(row(2).ToSearchDate, Qt::LeftButton);
    ASSERT_TRUE(calendarOpen());
    Calendar* cal = win::Calendar();
    // Browsing before the Escape shows that moving to another month does not write to the row.
    emit cal->HUDButton2()->Action(); // browse to March
    QTest::keyClick(cal, Qt::Key_Escape);
    EXPECT_FALSE(calendarOpen());
    EXPECT_EQ(row(2).ToSearchDate->text(), before);
}

TEST_F(RowsCalendar, YearListTakesInAClockOutsideItsYears) {
    struct Case {
        qint64 now;
        int first, last, year, month;
    };
    // The list stretches to take in the clock's year and keeps its other end: 1980 to 2040 is 61
    // rows, 1975 to 2034 is 60.
    const Case cases[] = {
        {utcSecs(2040, 6, 5, 8, 0), 1980, 2040, 2040, 6},
        {utcSecs(1975, 3, 9, 8, 0), 1975, 2034, 1975, 3},
    };
    row(1).Filter1->setListIndex(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // The clock is set before the click because the opening reads it. In the second case row 1
        // already holds the 2040 date just picked, yet the calendar must open on March 1975.
        clock->set(c.now);
        QTest::mouseClick(row(1).ToSearchDate, Qt::LeftButton);
        Calendar* cal = win::Calendar();
        EXPECT_EQ(cal->firstYear(), c.first);
        EXPECT_EQ(cal->lastYear(), c.last);
        EXPECT_EQ(cal->PopupYear()->rowCount(), c.last - c.first + 1);
        expectShown(cal, c.year, c.month);
        emit dayButton(cal, 5)->Action();
        EXPECT_EQ(*GlobalProperties::ToSearchDateSeconds[0], DateValue(c.year, c.month, 5, 8, 0));
    }
}

TEST_F(RowsCalendar, MonthAndYearMenusOpenBesideTheCalendar) {
    Calendar* cal = win::Calendar();
    cal->GetDate(DateValue(2024, 2, 1), 0);
    QList<QPoint> at;
    // The driver stands in for the real menu: it notes the position asked for and returns null, so
    // nothing is chosen.
    fw::setMenuDriver([&at](const fw::MenuItem&, QPoint p) -> const fw::MenuItem* {
        at << p;
        return nullptr;
    });
    QTest::mouseClick(cal->PopupMonth(), Qt::LeftButton);
    QTest::mouseClick(cal->PopupYear(), Qt::LeftButton);
    // The driver refers to the local list, so it is removed before that list goes out of scope.
    fw::setMenuDriver({});
    EXPECT_EQ(at, (QList<QPoint>{QPoint(cal->Left() + 15, cal->Top() + 19),
                                 QPoint(cal->Left() + 121, cal->Top() + 19)}));
}
