/*
 * Lets the user pick a day for one criteria row. GetDate stores a date as the first of its month
 * in whichDate, and update derives the popups and the day grid from it. The "<" and ">" buttons
 * move only the popups, while the popups' Change handlers write the month or year into whichDate
 * and call update again. A click on a day completes whichDate, hands the result to the row
 * numbered by positie and to GlobalProperties, and closes the window. Until whichDate has a value,
 * the popup and day handlers return without doing anything.
 */
#include "rows/Calendar.h"

#include "app/GlobalProperties.h"
#include "app/MenuBar1.h"
#include "app/Translations.h"
#include "controls/hud/HUDMenuAnchors.h"
#include "controls/hud/HUDPopupMenu1.h"
#include "controls/hud/HUDTextField.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextFit.h"
#include "rows/RowControls.h"
#include "rows/ShortDate.h"

#include <QDate>
#include <QKeyEvent>
#include <QPainter>

#include <memory>

namespace {

constexpr int kWidth = 212;
constexpr int kHeight = 229;
constexpr int kColumnStep = 27;
constexpr int kRowStep = 23;
constexpr int kGridLeft = 13;
constexpr int kGridTop = 61;
constexpr int kFirstYear = 1980;
constexpr int kLastYear = 2034;
constexpr int kFirstShownYear = 1990;

const QColor kPanel{28, 28, 30};
const QColor kBottomBorder{16, 16, 18};

// The order matters: a name's place in the list is the month number less 1, and both update and
// PopupMonth_Change convert by that offset.
QStringList monthNames() {
    return {"January", "February", "March",     "April",   "May",      "June",
            "July",    "August",   "September", "October", "November", "December"};
}

QString joinRows(const QStringList& rows) {
    return rows.join(QChar('\r'));
}

// The shared instance's origin on the screen, for the popups' menus; none while no calendar is
// open (the popups then place their menus from themselves).
void registerMenuAnchor() {
    // The lambda captures no calendar and looks the shared slot up at each call, so it still gives
    // a valid answer after the window that registered it has gone.
    HUDMenuAnchors::setCalendarOrigin([]() -> std::optional<QPoint> {
        QPointer<fw::Window>& slot = fw::sharedSlot<Calendar>();
        if (!slot) return std::nullopt;
        return QPoint(slot->Left(), slot->Top());
    });
}

// The calendar floats over the main window, the window that holds the rows.
fw::Window* sharedRowsWindow() {
    // With no rows window the result is nullptr; the calendar then has no parent and
    // CreateControls skips the centring.
    Rows::RowsWindow* w = Rows::sharedWindow();
    return w ? w->rowControls().window : nullptr;
}

} // namespace

Calendar::Label1::Label1(qint32 index, QWidget* parent) : QLabel(parent), m_index(index) {}

Calendar::BevelButton1::BevelButton1(qint32 index, QWidget* parent)
    : HUDButton(parent), m_index(index) {}

Calendar::Calendar() : fw::Window(sharedRowsWindow()) {
    registerMenuAnchor();
    // A titled floating panel over the main window: no close box, not resizable.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    Layout();
    CreateControls();
    // GetDate fills and shows it, in the same event that asked for it.
    setVisibleAtOpen(false);
    win::MenuBar1()->installWindowKeys(this);
}

Calendar::~Calendar() = default;

void Calendar::Layout() {
    setWindowTitle(Translations::tr_Cal_ChooseDate(QString()));
    setWidth(kWidth);
    setHeight(kHeight);
    setResizeable(false);
}

void Calendar::CreateControls() {
    tr_CreateControls0();
    tr_CreateControls1();
    // A month name wider than its popup at the user's font takes the gap beside it.
    const QSize growth = fw::fitTexts(content(), QSize(kWidth, kHeight));
    // Must come before the centring below, which reads Width() and Height() and so needs the grown
    // size.
    setWidth(kWidth + growth.width());
    setHeight(kHeight + growth.height());
    if (QWidget* over = parentWidget()) {
        const QRect p = over->frameGeometry();
        // Half of the spare width goes on each side: over a parent at x 100 and 460 wide, a 212
        // wide calendar starts at 100 + (460 - 212) / 2 = 224.
        setLeft(p.x() + (p.width() - Width()) / 2);
        setTop(p.y() + (p.height() - Height()) / 2);
    }
}

void Calendar::tr_CreateControls0() {
    static const char* const letters[7] = {"S", "M", "T", "W", "T", "F", "S"};
    QFont font(QStringLiteral("Geneva"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(10);
    font.setBold(true);
    for (int c = 0; c < 7; ++c) {
        auto* label = new Label1(c, content());
        label->setObjectName(QStringLiteral("Label1"));
        label->setFont(font);
        label->setText(QString::fromLatin1(letters[c]));
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: #ffffff; background: transparent;"));
        label->setGeometry(kGridLeft + kColumnStep * c, 41, 24, 16);
        m_labels[c] = label;
    }
    for (int i = 0; i <= 22; ++i)
        createDayButton(i);
}

void Calendar::tr_CreateControls1() {
    for (int i = 23; i < kDayButtons; ++i)
        createDayButton(i);

    m_popupMonth = new HUDPopupMenu1(content());
    m_popupMonth->setObjectName(QStringLiteral("PopupMonth"));
    m_popupMonth->setGeometry(13, 13, 80, 20);
    m_popupMonth->InitialValue = joinRows(monthNames());
    m_popupMonth->setListIndex(0);
    connect(m_popupMonth, &HUDPopupMenu1::Change, this, &Calendar::PopupMonth_Change);

    m_popupYear = new HUDPopupMenu1(content());
    m_popupYear->setObjectName(QStringLiteral("PopupYear"));
    m_popupYear->setGeometry(119, 13, 80, 20);
    setYearRows(kFirstYear, kLastYear);
    // Row 10 of the list, as 1990 - 1980 = 10. It is a placeholder until update selects the year
    // of whichDate.
    m_popupYear->setListIndex(kFirstShownYear - kFirstYear);
    connect(m_popupYear, &HUDPopupMenu1::Change, this, &Calendar::PopupYear_Change);

    auto navButton = [this](const char* name, int left, const char* caption) {
        auto* b = new HUDButton(content());
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(left, 200, 30, 20);
        b->setCaption(QString::fromLatin1(caption));
        return b;
    };
    m_previous = navButton("HUDButton1", 61, "<");
    connect(m_previous, &HUDButton::Action, this, &Calendar::HUDButton1_Action);
    m_next = navButton("HUDButton2", 121, ">");
    connect(m_next, &HUDButton::Action, this, &Calendar::HUDButton2_Action);
    m_current = navButton("HUDButton3", 91, "-");
    connect(m_current, &HUDButton::Action, this, &Calendar::HUDButton3_Action);
}

// Places button i in a grid of seven columns, filled row by row. The last one, 36, has column 1
// and row 5, so it sits at x 13 + 27 = 40 and y 61 + 115 = 176 and ends just above the "<", "-"
// and ">" buttons at y 200. The caption stays empty until update gives the button a day.
void Calendar::createDayButton(qint32 i) {
    const int c = i % 7;
    const int r = i / 7;
    auto* b = new BevelButton1(i, content());
    b->setObjectName(QStringLiteral("BevelButton1"));
    b->setGeometry(c == 0 ? 14 : kGridLeft + kColumnStep * c, kGridTop + kRowStep * r, 24, 21);
    b->setCaption(QString());
    connect(b, &HUDButton::Action, this, [this, b] { BevelButton1_Action(b); });
    m_days[i] = b;
}

QLabel* Calendar::Label1At(qint32 index) const {
    return index >= 0 && index < 7 ? m_labels[index] : nullptr;
}

HUDButton* Calendar::BevelButton1At(qint32 index) const {
    return index >= 0 && index < kDayButtons ? m_days[index] : nullptr;
}

void Calendar::Event_Open() {}

void Calendar::Event_Paint(QPainter& g) {
    // The dark panel with its thicker bottom border.
    g.fillRect(content()->rect(), kPanel);
    g.fillRect(QRect(0, content()->height() - 4, content()->width(), 4), kBottomBorder);
}

void Calendar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    fw::Window::keyPressEvent(event);
}

// Changes the rows and the stored range together, because a row number is read as the year minus
// m_firstYear. The popup must already exist, and the caller selects a row afterwards, since the
// old row number may now mean another year.
void Calendar::setYearRows(int first, int last) {
    QStringList years;
    for (int y = first; y <= last; ++y)
        years << QString::number(y);
    m_firstYear = first;
    m_lastYear = last;
    m_popupYear->InitialValue = joinRows(years);
    m_popupYear->ListCount = m_popupYear->rowCount();
}

// The range only grows: 2040 makes it 1980 to 2040, and a later 1975 makes it 1975 to 2040.
void Calendar::takeInYear(int year) {
    // A clock outside the popup's years would leave the popup without a row for the shown
    // year, and a pick would then write year 0.
    if (year < m_firstYear || year > m_lastYear)
        setYearRows(qMin(year, m_firstYear), qMax(year, m_lastYear));
}

// Gives 0 when the popup's text is not a number, as toInt does on failure.
int Calendar::shownYear() const {
    return m_popupYear->Text().toInt();
}

double Calendar::GetDate(const DateValue& date, qint32 index) {
    whichDate = date;
    // Day 1 is needed before update, which takes the weekday of whichDate as that of the month's
    // first day. It also keeps browsing valid: day 31 would not exist after a move from January to
    // February.
    whichDate->setDay(1);
    update();
    positie = index;
    show();
    raise();
    // Takes the keys, so Escape reaches it without a click first.
    activateWindow();
    return double(whichDate->toSecsSinceEpoch());
}

// Hides QWidget::update, so calling it on a Calendar lays out the month instead of just asking for
// a repaint.
void Calendar::update() {
    if (!whichDate) return;
    m_popupMonth->setListIndex(whichDate->month() - 1);
    // Has to run before the row is worked out, because it can lower m_firstYear: for 1975 the row
    // is 0 only once the list starts at 1975.
    takeInYear(whichDate->year());
    m_popupYear->setListIndex(whichDate->year() - m_firstYear);
    const int days = Rows::daysInMonth(whichDate->year(), whichDate->month());
    const int w = Rows::dayOfWeek(*whichDate);
    for (int i = 0; i < kDayButtons; ++i) {
        // Day number under button i, where w is 1 for Sunday to 7 for Saturday. If the month
        // starts on a Wednesday, w is 4 and button 3 gets 3 + 2 - 4 = 1. The widest case, 31 days
        // from a Saturday, ends at button 36 with 36 + 2 - 7 = 31, which is why 37 buttons are
        // enough.
        const int d = i + 2 - w;
        if (d >= 1 && d <= days) {
            m_days[i]->setCaption(QString::number(d));
            m_days[i]->setVisible(true);
        } else {
            m_days[i]->setVisible(false);
        }
    }
    for (BevelButton1* b : m_days)
        b->QWidget::update();
}

void Calendar::PopupMonth_Change() {
    if (!whichDate) return;
    whichDate->setMonth(m_popupMonth->ListIndex() + 1);
    update();
}

void Calendar::PopupYear_Change() {
    if (!whichDate) return;
    bool ok = false;
    const int year = m_popupYear->Text().toInt(&ok);
    // Leaves whichDate alone when the text is no number, so year 0 is not written.
    if (!ok) return;
    whichDate->setYear(year);
    update();
}

void Calendar::HUDButton1_Action() {
    const int m = m_popupMonth->ListIndex();
    const int y = shownYear();
    // From January the step goes to December of the year before, so January 2024 becomes December
    // 2023. In January of the first year offered neither branch applies and the month stays.
    if (m == 0 && y > m_firstYear) {
        m_popupYear->setListIndex(m_popupYear->ListIndex() - 1);
        m_popupMonth->setListIndex(11);
    } else if (m > 0) {
        m_popupMonth->setListIndex(m - 1);
    }
}

void Calendar::HUDButton2_Action() {
    const int m = m_popupMonth->ListIndex();
    const int y = shownYear();
    // The mirror case: December 2023 becomes January 2024, and December of the last year offered
    // stays put.
    if (m == 11 && y < m_lastYear) {
        m_popupYear->setListIndex(m_popupYear->ListIndex() + 1);
        m_popupMonth->setListIndex(0);
    } else if (m < 11) {
        m_popupMonth->setListIndex(m + 1);
    }
}

void Calendar::HUDButton3_Action() {
    whichDate = DateValue::now();
    whichDate->setDay(1);
    update();
}

void Calendar::BevelButton1_Action(HUDButton* button) {
    bool ok = false;
    // The day is read back from the caption that update wrote, so a button that never got a day
    // fails here and picks nothing.
    const int day = button->Caption().toInt(&ok);
    if (!ok || !whichDate) return;
    whichDate->setDay(day);
    // The controls count rows from 1 while positie counts from 0, hence the + 1. The check on the
    // shared window comes first because the rows may be gone while the calendar is open.
    if (Rows::sharedWindow() && positie >= 0 && positie < 5)
        Rows::controls().row[positie + 1].ToSearchDate->setText(shortDateText(*whichDate));
    auto& dates = GlobalProperties::ToSearchDateSeconds;
    // Stores a separate copy, so later browsing in whichDate cannot alter the date already picked.
    // Here positie is used as it is, since this list starts at 0.
    if (positie >= 0 && positie < dates.size())
        dates[positie] = std::make_shared<const DateValue>(*whichDate);
    close();
}

namespace win {

::Calendar* Calendar() {
    // The leading :: is required, as inside win the plain name Calendar means this function.
    return fw::Shared<::Calendar>();
}

} // namespace win

namespace Rows {

int daysInMonth(int year, int month) {
    // An invalid year or month gives 0, and update then hides every day button.
    return QDate(year, month, 1).daysInMonth();
}

int dayOfWeek(const DateValue& date) {
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0, so Sunday becomes
    // 1, Monday 2 and Saturday 7.
    return QDate(date.year(), date.month(), date.day()).dayOfWeek() % 7 + 1;
}

} // namespace Rows
