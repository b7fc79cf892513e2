// The date picker: a small floating window with a month grid of day buttons under a month and
// a year popup, and "<", "-", ">" buttons for the previous, current and next month. A click in
// a criteria row's date field opens it for that row; a picked day goes into the row and the
// window closes.
#pragma once

#include "controls/hud/HUDButton.h"
#include "platform/datetime/DateValue.h"
#include "platform/fw/Window.h"

#include <QLabel>

#include <array>
#include <optional>

class HUDPopupMenu1;

class Calendar : public fw::Window {
    Q_OBJECT
public:
    // A weekday letter above a grid column, with its column as index.
    class Label1 : public QLabel {
    public:
        Label1(qint32 index, QWidget* parent);
        qint32 Index() const { return m_index; }

    private:
        qint32 m_index;
    };

    // A day button of the grid, with its place in the grid as index.
    class BevelButton1 : public HUDButton {
    public:
        BevelButton1(qint32 index, QWidget* parent);
        qint32 Index() const { return m_index; }

    private:
        qint32 m_index;
    };

    static constexpr int kDayButtons = 37;

    Calendar();
    ~Calendar() override;

    // The month on display (its first day while browsing) and, after a pick, the picked date.
    // Absent until GetDate.
    std::optional<DateValue> whichDate;
    // The criteria row (0..4) whose date field gets the pick.
    qint32 positie = 0;

    // Control accessors, by name (and index for the arrays).
    QLabel* Label1At(qint32 index) const;
    HUDButton* BevelButton1At(qint32 index) const;
    HUDPopupMenu1* PopupMonth() const { return m_popupMonth; }
    HUDPopupMenu1* PopupYear() const { return m_popupYear; }
    HUDButton* HUDButton1() const { return m_previous; }
    HUDButton* HUDButton2() const { return m_next; }
    HUDButton* HUDButton3() const { return m_current; }

    // Opens the calendar for row index+1 on the month of `date` (its time of day kept) and
    // shows it; returns the instant of the shown month's first day, in seconds since 1970.
    double GetDate(const DateValue& date, qint32 index);

    // Sets both popups from whichDate and lays out the day buttons of its month.
    void update();

    // The first and last year the year popup offers: 1980 and 2034, widened to take in any
    // year the calendar is asked to show.
    int firstYear() const { return m_firstYear; }
    int lastYear() const { return m_lastYear; }

    // Handlers.
    void BevelButton1_Action(HUDButton* button);
    void PopupMonth_Change();
    void PopupYear_Change();
    void HUDButton1_Action();
    void HUDButton2_Action();
    void HUDButton3_Action();

protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;
    // Escape closes it and leaves the row's date as it was: the window has no close box.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void tr_CreateControls0();
    void tr_CreateControls1();
    void createDayButton(qint32 index);
    void setYearRows(int first, int last);
    void takeInYear(int year);
    int shownYear() const;

    std::array<Label1*, 7> m_labels{};
    std::array<BevelButton1*, kDayButtons> m_days{};
    HUDPopupMenu1* m_popupMonth = nullptr;
    HUDPopupMenu1* m_popupYear = nullptr;
    HUDButton* m_previous = nullptr;
    HUDButton* m_next = nullptr;
    HUDButton* m_current = nullptr;
    int m_firstYear = 1980;
    int m_lastYear = 2034;
};

namespace win {
// The open calendar, or a new one when none is open.
::Calendar* Calendar();
} // namespace win

namespace Rows {

// Number of days in a month of a year (the Gregorian calendar).
int daysInMonth(int year, int month);

// Weekday of a date: 1 Sunday .. 7 Saturday.
int dayOfWeek(const DateValue& date);

} // namespace Rows
