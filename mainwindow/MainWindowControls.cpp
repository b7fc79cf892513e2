// The main window's 77 controls, made from one table in a fixed order: each is made and
// named, gets its first value, then its settings, and only once all are made their handlers, so
// that no setting runs a handler. Later controls lie above earlier ones.
#include "mainwindow/mainwindow.h"

#include "app/Translations.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"
#include "controls/hud/HUDTextField.h"
#include "mainwindow/ProgressWheel.h"
#include "platform/fw/TextField.h"
#include "rows/RowHandlers.h"
#include "search/SearchThreads.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStringList>

#include <optional>
#include <type_traits>
#include <variant>

namespace {

// Joins the rows of a popup into its one InitialValue string. sizeUnitRows() has the same
// character inside its literal, so a change here has to be made there too.
const QString kRowSeparator = QStringLiteral("\r");

// Text sizes are 72-dpi points: as pixels they fit the 20-pixel skins everywhere.
QFont pixelFont(int pixels) {
    QFont f;
    f.setPixelSize(pixels);
    return f;
}

// First values: a field's text, a button's caption or a popup's rows, looked up when the window
// is made.
using Text = QString (*)();

// The order is that of CriterionKind, because the criteria read the selected index and not the
// translated text. Name must stay at 0 and Folder at 5; a new kind needs its row and its constant
// at the same position.
QString kindRows() {
    using namespace Translations;
    return QStringList{tr_Name(), tr_ModificationData(), tr_CreationDate(),
                       tr_Size(), tr_IsAlias(),          tr_IsFolders()}
        .join(kRowSeparator);
}

// Follows NameOperator: 0 Contains, 1 Is, 2 Does not contain. These are the first rows of an
// operator popup because each criteria row starts with kind 0, Name.
QString nameOperatorRows() {
    using namespace Translations;
    return QStringList{tr_Contains(), tr_Is(), tr_DoesNotContain()}.join(kRowSeparator);
}

// Follows PeriodUnit, whose index chooses the field that SetStartDate() lowers. With Day and Week
// exchanged, "within last 3 days" would take off 21 days.
QString periodUnitRows() {
    using namespace Translations;
    return QStringList{tr_Minutes(), tr_Hours(), tr_Day(), tr_Week(), tr_Month(), tr_Year()}.join(
        kRowSeparator);
}

// Follows SizeUnit, whose index chooses the multiplier: row 2, "MB", makes a typed 3 a limit of 3
// * 1,048,576 = 3,145,728 bytes.
QString sizeUnitRows() {
    return QStringLiteral("K\rKB\rMB\rGB");
}

// Text for the field only. The criteria take a row's date from
// GlobalProperties::ToSearchDateSeconds, so changing this string changes no search range.
QString firstDate() {
    return QStringLiteral("01/01/2011");
}

// Gives the count and size fields a number from the start. With the first size unit, "K", a size
// of 1 is a limit of one byte.
QString one() {
    return QStringLiteral("1");
}

QString plus() {
    return QStringLiteral("+");
}

// The table keeps the function and not its result, because the table is set up at program start
// while the caption has to be in the language in force when the window is made.
QString searchCaption() {
    return Translations::tr_Search();
}

QString stopCaption() {
    return Translations::tr_Stop();
}

QString checklistTitle() {
    return Translations::tr_SelectVolumes();
}

// The member a control is kept in; its type is the control's class.
template <class T> using Member = T* mainwindow::*;
using Slot = std::variant<Member<HUDBackground>, Member<ProgressWheel>, Member<QLabel>,
                          Member<HUDButton>, Member<HUDTextField>, Member<HUDPopupMenu>,
                          Member<HUDPopupMenuNew>, Member<fw::TextField>, Member<fw::Timer>,
                          Member<ThreadSearch>, Member<ThreadSearch1>, Member<ThreadSearchVolumes>>;

// Bits that combine: On | ReadOnly is 1 + 2 + 4 = 7. Off means out of sight yet enabled, so such a
// control needs only to be shown to work, whereas one marked Hidden must be enabled as well.
// Timers and threads do not read these bits.
enum Flags : unsigned {
    Hidden = 0,
    Shown = 1,
    Enabled = 2,
    ReadOnly = 4, // a date field: no frame, typed into by the calendar only
    On = Shown | Enabled,
    Off = Enabled,
};

// One line of the table. The type of the member in slot decides which class is made and which
// setUp() overload runs, so a new kind of control needs an entry in Slot and an overload, but no
// change to the loop in CreateControls().
struct ControlSpec {
    // Becomes the control's object name; it is a string literal, so the pointer stays valid for
    // the whole run.
    const char* name;
    Slot slot;
    int left, top, width, height; // timers: the period in width
    // Null for a control that starts without text; firstValue() turns that into an empty string.
    Text first;
    unsigned flags;
};

// clang-format off
const ControlSpec kControls[] = {
    {"HUDBackground5",           &mainwindow::HUDBackground5,           845, 159,  33,  20, nullptr,                  Off},
    {"HUDBackground4",           &mainwindow::HUDBackground4,           845, 130,  33,  20, nullptr,                  Off},
    {"HUDBackground3",           &mainwindow::HUDBackground3,           845, 101,  33,  20, nullptr,                  Off},
    {"HUDBackground2",           &mainwindow::HUDBackground2,           845,  70,  33,  20, nullptr,                  Off},
    {"HUDBackground1",           &mainwindow::HUDBackground1,           845,  42,  33,  20, nullptr,                  On},
    {"ProgressWheel1",           &mainwindow::ProgressWheel1,          -168, 473,  32,  32, nullptr,                  Hidden},
    {"CountLabel",               &mainwindow::CountLabel,               182, 233, 115,  20, nullptr,                  On},
    {"runButton",                &mainwindow::runButton,                256,  11,  85,  19, &searchCaption,    On},
    {"ToSearchText1",            &mainwindow::ToSearchText1,            298,  42, 140,  20, nullptr,                  On},
    {"Filter2_1",                &mainwindow::Filter2_1,                172,  42, 114,  20, &nameOperatorRows,        On},
    {"Filter1_1",                &mainwindow::Filter1_1,                 46,  42, 114,  20, &kindRows,                On},
    {"Filter2_2",                &mainwindow::Filter2_2,                172,  71, 114,  20, &nameOperatorRows,        Off},
    {"Filter1_2",                &mainwindow::Filter1_2,                 46,  71, 114,  20, &kindRows,                Off},
    {"DisplayTimer",             &mainwindow::DisplayTimer,               0,   0, 250,   0, nullptr,                  Hidden},
    {"ToSearchText3",            &mainwindow::ToSearchText3,            298, 101, 140,  20, nullptr,                  Off},
    {"Filter2_3",                &mainwindow::Filter2_3,                172, 101, 114,  20, &nameOperatorRows,        Off},
    {"Filter1_3",                &mainwindow::Filter1_3,                 46, 101, 114,  20, &kindRows,                Off},
    {"ToSearchText4",            &mainwindow::ToSearchText4,            298, 130, 140,  20, nullptr,                  Off},
    {"Filter2_4",                &mainwindow::Filter2_4,                172, 130, 114,  20, &nameOperatorRows,        Off},
    {"Filter1_4",                &mainwindow::Filter1_4,                 46, 130, 114,  20, &kindRows,                Off},
    {"ToSearchText5",            &mainwindow::ToSearchText5,            298, 160, 140,  20, nullptr,                  Off},
    {"Filter2_5",                &mainwindow::Filter2_5,                172, 160, 114,  20, &nameOperatorRows,        Off},
    {"Filter1_5",                &mainwindow::Filter1_5,                 46, 160, 114,  20, &kindRows,                Off},
    {"ToSearchText2",            &mainwindow::ToSearchText2,            298,  70, 140,  20, nullptr,                  Off},
    {"ToSearchDate5",            &mainwindow::ToSearchDate5,            454, 160, 140,  20, &firstDate,               Off | ReadOnly},
    {"ToSearchDate4",            &mainwindow::ToSearchDate4,            454, 130, 140,  20, &firstDate,               Off | ReadOnly},
    {"ToSearchDate3",            &mainwindow::ToSearchDate3,            454, 101, 140,  20, &firstDate,               Off | ReadOnly},
    {"ToSearchDate2",            &mainwindow::ToSearchDate2,            454,  70, 140,  20, &firstDate,               Off | ReadOnly},
    {"ToSearchDate1",            &mainwindow::ToSearchDate1,            454,  42, 140,  20, &firstDate,               On | ReadOnly},
    {"ToSearchPeriod5",          &mainwindow::ToSearchPeriod5,          693, 160,  48,  20, &one,                     Off},
    {"ToSearchPeriod4",          &mainwindow::ToSearchPeriod4,          693, 130,  48,  20, &one,                     Off},
    {"ToSearchPeriod3",          &mainwindow::ToSearchPeriod3,          693, 101,  48,  20, &one,                     Off},
    {"ToSearchPeriod2",          &mainwindow::ToSearchPeriod2,          693,  70,  48,  20, &one,                     Off},
    {"ToSearchPeriod1",          &mainwindow::ToSearchPeriod1,          693,  42,  48,  20, &one,                     On},
    {"ToSearchFileSize1",        &mainwindow::ToSearchFileSize1,        606,  42,  80,  20, &one,                     On},
    {"ToSearchFileSize2",        &mainwindow::ToSearchFileSize2,        606,  70,  80,  20, &one,                     Off},
    {"ToSearchFileSize5",        &mainwindow::ToSearchFileSize5,        606, 160,  80,  20, &one,                     Off},
    {"ToSearchFileSize3",        &mainwindow::ToSearchFileSize3,        606, 101,  80,  20, &one,                     Off},
    {"ToSearchFileSize4",        &mainwindow::ToSearchFileSize4,        606, 130,  80,  20, &one,                     Off},
    {"ToSearchPeriodSetting1",   &mainwindow::ToSearchPeriodSetting1,   753,  42,  80,  20, &periodUnitRows,          On},
    {"ToSearchPeriodSetting2",   &mainwindow::ToSearchPeriodSetting2,   753,  70,  80,  20, &periodUnitRows,          Off},
    {"ToSearchPeriodSetting3",   &mainwindow::ToSearchPeriodSetting3,   753, 101,  80,  20, &periodUnitRows,          Off},
    {"ToSearchPeriodSetting4",   &mainwindow::ToSearchPeriodSetting4,   753, 130,  80,  20, &periodUnitRows,          Off},
    {"ToSearchPeriodSetting5",   &mainwindow::ToSearchPeriodSetting5,   753, 160,  80,  20, &periodUnitRows,          Off},
    {"HUDButton1",               &mainwindow::HUDButton1,                16,  71,  24,  21, &plus,                    On},
    {"HUDButton2",               &mainwindow::HUDButton2,                16, 101,  24,  21, &plus,                    Off},
    {"HUDButton3",               &mainwindow::HUDButton3,                16, 130,  24,  21, &plus,                    Off},
    {"HUDButton4",               &mainwindow::HUDButton4,                16, 160,  24,  21, &plus,                    Off},
    {"Volumeselector",           &mainwindow::Volumeselector,            47,  11, 113,  20, nullptr,                  On},
    {"Runner",                   &mainwindow::Runner,                     0,   0,   0,   0, nullptr,                  Hidden},
    {"stopButton",               &mainwindow::stopButton,               355,  11,  85,  19, &stopCaption,     Hidden},
    {"faderRow1Up",              &mainwindow::faderRow1Up,                0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow1Down",            &mainwindow::faderRow1Down,              0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow2Up",              &mainwindow::faderRow2Up,                0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow2Down",            &mainwindow::faderRow2Down,              0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow3Up",              &mainwindow::faderRow3Up,                0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow3Down",            &mainwindow::faderRow3Down,              0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow4Up",              &mainwindow::faderRow4Up,                0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow4Down",            &mainwindow::faderRow4Down,              0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow2Down1",           &mainwindow::faderRow2Down1,             0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow3Down1",           &mainwindow::faderRow3Down1,             0,   0,  35,   0, nullptr,                  Hidden},
    {"faderRow4Down1",           &mainwindow::faderRow4Down1,             0,   0,  35,   0, nullptr,                  Hidden},
    {"RunnerSlow",               &mainwindow::RunnerSlow,                 0,   0,   0,   0, nullptr,                  Hidden},
    {"DisplayTimerSlow",         &mainwindow::DisplayTimerSlow,           0,   0, 250,   0, nullptr,                  Hidden},
    {"StopDelayTimer",           &mainwindow::StopDelayTimer,             0,   0, 1000,  0, nullptr,                  Hidden},
    {"ProgressWheel2",           &mainwindow::ProgressWheel2,           319,   7,  28,  28, nullptr,                  Hidden},
    {"ToSearchSizeSetting1",     &mainwindow::ToSearchSizeSetting1,     901,  42,  50,  20, &sizeUnitRows,            Off},
    {"ToSearchSizeSetting2",     &mainwindow::ToSearchSizeSetting2,     901,  70,  50,  20, &sizeUnitRows,            Off},
    {"ToSearchSizeSetting3",     &mainwindow::ToSearchSizeSetting3,     901, 101,  50,  20, &sizeUnitRows,            Off},
    {"ToSearchSizeSetting4",     &mainwindow::ToSearchSizeSetting4,     901, 130,  50,  20, &sizeUnitRows,            Off},
    {"ToSearchSizeSetting5",     &mainwindow::ToSearchSizeSetting5,     901, 160,  50,  20, &sizeUnitRows,            Off},
    // Takes the keyboard focus away from the value fields when a search starts; it stands
    // outside the window, so nobody sees it.
    {"BugFixField",              &mainwindow::BugFixField,              554, 325,  87,  19, nullptr,                  On},
    {"RunnerVolumes",            &mainwindow::RunnerVolumes,              0,   0,   0,   0, nullptr,                  Hidden},
    {"DisplayTimerVolumes",      &mainwindow::DisplayTimerVolumes,        0,   0, 250,   0, nullptr,                  Hidden},
    {"Volumesselector2",         &mainwindow::Volumesselector2,         172,  11, 114,  20, &checklistTitle, Off},
    {"faderVolumesSelectorUp",   &mainwindow::faderVolumesSelectorUp,     0,   0,  35,   0, nullptr,                  Hidden},
    {"faderVolumesSelectorDown", &mainwindow::faderVolumesSelectorDown,   0,   0,  35,   0, nullptr,                  Hidden},
};
// clang-format on

QString firstValue(const ControlSpec& c) {
    return c.first ? c.first() : QString();
}

// The settings every visual control gets: place, size, shown and enabled.
void place(QWidget* w, const ControlSpec& c) {
    w->setGeometry(c.left, c.top, c.width, c.height);
    // Set in both directions on purpose. A child that was never hidden explicitly would appear
    // together with its window, and LiveCriteriaRows::visibleRows() counts rows by this state: at
    // the start only Filter1_1 of the kind popups is shown, so the count is 1.
    w->setVisible(c.flags & Shown);
    w->setEnabled(c.flags & Enabled);
}

void setColours(QWidget* w, QPalette::ColorRole role, Qt::GlobalColor colour,
                std::optional<Qt::GlobalColor> base = std::nullopt) {
    // Starts from the widget's present palette so that the other roles keep their colours.
    // setColor() without a group covers the active, inactive and disabled states alike, so a
    // disabled control keeps the same text colour.
    QPalette pal = w->palette();
    pal.setColor(role, colour);
    if (base) pal.setColor(QPalette::Base, *base);
    w->setPalette(pal);
}

void setUp(HUDBackground* strip, const ControlSpec& c) {
    place(strip, c);
    strip->transparency = 0;
}

void setUp(ProgressWheel* wheel, const ControlSpec& c) {
    place(wheel, c);
}

void setUp(QLabel* label, const ControlSpec& c) {
    label->setText(firstValue(c));
    place(label, c);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Keeps the text on one line, as the label is only 20 pixels high.
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    setColours(label, QPalette::WindowText, Qt::white);
}

void setUp(HUDButton* button, const ControlSpec& c) {
    button->setCaption(firstValue(c));
    place(button, c);
    button->Pushed = false;
    button->transparency = 0;
}

void setUp(HUDTextField* field, const ControlSpec& c) {
    field->setFont(pixelFont(12));
    place(field, c);
    setColours(field, QPalette::Text, Qt::white, Qt::white);
    field->setAlignment(Qt::AlignCenter);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Of the fields made here, the date fields carry ReadOnly: they lose the frame and refuse
    // typing, while the others keep both.
    field->setFrame(!(c.flags & ReadOnly));
    field->setReadOnly(c.flags & ReadOnly);
    // Read-only stops the user's typing but not setText(), so a date field still receives its
    // first text after the line above.
    field->setText(firstValue(c));
}

// A template because the two popup classes are set up through the same member names. It writes
// those members directly, so renaming one in either class breaks the build here and not at run
// time.
template <class Popup> void setUpPopup(Popup* popup, const ControlSpec& c) {
    popup->InitialValue = firstValue(c);
    place(popup, c);
    popup->Pushed = false;
    popup->ListCount = 0;
    popup->IsActionEvent = false;
    popup->Transparency = 0;
    // Comes last, when the row text is already in InitialValue. Index 0 is what the criteria read
    // until the user chooses something: Name, Contains, Minutes or "K".
    popup->setListIndex(0);
}

// This overload and the next only forward to the template. They keep setUp() callable by pointer
// type alone, which is how CreateControls() finds the right settings for each class.
void setUp(HUDPopupMenu* popup, const ControlSpec& c) {
    setUpPopup(popup, c);
}

void setUp(HUDPopupMenuNew* checklist, const ControlSpec& c) {
    setUpPopup(checklist, c);
}

void setUp(fw::TextField* field, const ControlSpec& c) {
    place(field, c);
    setColours(field, QPalette::Text, Qt::black, Qt::white);
    field->setFrame(true);
    field->setText(firstValue(c));
}

// The table's width column carries the period: 250 for the display timers, 35 for the fades, 1000
// for StopDelayTimer. The mode is off, so no timer fires before other code switches it on.
void setUp(fw::Timer* timer, const ControlSpec& c) {
    timer->setPeriod(c.width);
    timer->setMode(fw::Timer::ModeOff);
}

// Takes the base class so that the three search thread types all end up here. They need no
// settings, but without this overload the visit in CreateControls() would not compile for them. No
// thread is started.
void setUp(fw::Thread*, const ControlSpec&) {}

// The three overloads name the signal that counts for a class: Action for buttons and timers,
// Change for popups. The window is the context object, so Qt drops the connection when the window
// goes and no handler runs on a destroyed one.
template <class T> void bind(mainwindow* w, HUDButton* b, T handler) {
    QObject::connect(b, &HUDButton::Action, w, handler);
}
template <class T> void bind(mainwindow* w, HUDPopupMenu* p, T handler) {
    QObject::connect(p, &HUDPopupMenu::Change, w, handler);
}
template <class T> void bind(mainwindow* w, fw::Timer* t, T handler) {
    QObject::connect(t, &fw::Timer::Action, w, handler);
}

} // namespace

// To be called once, before anything reads a control member. A second call would make another full
// set of controls on top of the first and point the members at the new ones.
void mainwindow::CreateControls() {
    for (const ControlSpec& c : kControls) {
        // The lambda is compiled once for each type in Slot. this->*member is a reference to a
        // pointer, so taking off the reference and then the pointer leaves the class to make, for
        // example HUDButton for runButton.
        std::visit(
            [&](auto member) {
                using Control =
                    std::remove_pointer_t<std::remove_reference_t<decltype(this->*member)>>;
                // Timers and threads belong to the window, the visual controls to its content.
                Control* made;
                // The test is made at compile time, so each class needs only the constructor of
                // its own branch: a timer never has to accept content() as its parent. Either way
                // the parent owns the object and deletes it.
                if constexpr (std::is_base_of_v<QWidget, Control>)
                    made = new Control(content());
                else
                    made = new Control(this);
                made->setObjectName(QLatin1String(c.name));
                // The overload is chosen by the static type of made, which is why the pointer is
                // not held as a QWidget or QObject here.
                setUp(made, c);
                // Stored after setUp(), so code that a setting might run must not expect to find
                // the new control through its member.
                this->*member = made;
            },
            c.slot);
    }

    // The handlers capture the window and read the member when they run, so each gets the control
    // that the member holds at that moment.
    bind(this, runButton, [this] { runButton_Action(runButton); });
    bind(this, stopButton, [this] { stopButton_Action(stopButton); });
    // Connected only now, after setUpPopup() has set index 0; otherwise making the window would
    // already count as a choice of volume.
    bind(this, Volumeselector, [this] { Volumeselector_Change(Volumeselector); });
    bind(this, DisplayTimer, [this] { DisplayTimer_Action(DisplayTimer); });
    bind(this, DisplayTimerSlow, [this] { DisplayTimerSlow_Action(DisplayTimerSlow); });
    bind(this, DisplayTimerVolumes, [this] { DisplayTimerVolumes_Action(DisplayTimerVolumes); });
    bind(this, StopDelayTimer, [this] { StopDelayTimer_Action(StopDelayTimer); });
    bind(this, faderVolumesSelectorUp,
         [this] { faderVolumesSelectorUp_Action(faderVolumesSelectorUp); });
    bind(this, faderVolumesSelectorDown,
         [this] { faderVolumesSelectorDown_Action(faderVolumesSelectorDown); });

    // The five criteria rows, row n (1 to 5) at index n-1.
    const Rows::RowControls rows = rowControls();
    // The row number is captured by value, since the loop variable is long gone when a handler
    // runs. KeyDown, MouseDown and MouseUp are callable members and not signals: each holds one
    // handler, and assigning another replaces it. The KeyDown handler keeps a plain pointer to its
    // field, which is sound because it is stored in that same field.
    for (int n = 1; n <= 5; ++n) {
        const Rows::CriteriaRow& r = rows.row[n];
        bind(this, r.Filter1, [this, n] { Rows::Filter1_Change(this, n); });
        bind(this, r.Filter2, [this, n] { Rows::Filter2_Change(this, n); });
        // Return and Enter in a value field start a search; every key goes into the field.
        for (HUDTextField* f : {r.ToSearchText, r.ToSearchPeriod, r.ToSearchFileSize})
            f->KeyDown = [f](const QString& key) { return Rows::ValueField_KeyDown(f, key); };
        // A press on a date field is claimed, and its release opens the calendar for the row.
        r.ToSearchDate->MouseDown = [n](int x, int y) {
            // The result goes back to the field and has to be passed on: it is what claims the
            // press.
            return Rows::ToSearchDate_MouseDown(n, x, y);
        };
        r.ToSearchDate->MouseUp = [n](int x, int y) { Rows::ToSearchDate_MouseUp(n, x, y); };
    }
    // Row button k and the fades of row k+1 (k = 1 to 4).
    for (int k = 1; k <= 4; ++k) {
        // Button k acts on the row below row k: HUDButton1 stands at top 71, beside the popups of
        // row 2, and HUDButton4 at top 160, beside row 5.
        bind(this, rows.button[k], [this, k] { Rows::HUDButton_Action(this, k); });
        bind(this, rows.up[k], [this, k] { Rows::faderRowUp_Action(this, k); });
        bind(this, rows.down[k], [this, k] { Rows::faderRowDown_Action(this, k); });
        // The table has a second downward fade for 2, 3 and 4 but none for 1, so this pointer can
        // be null, and connecting a null sender would only produce a warning from Qt.
        if (rows.down1[k])
            bind(this, rows.down1[k], [this, k] { Rows::faderRowDown1_Action(this, k); });
    }

    // Tab goes through the name fields, the date fields, the size fields, the count fields and
    // then the focus sink; the popups and buttons take no focus.
    QList<QWidget*> chain;
    // Tab therefore moves down a column before it moves across: from the name field of row 1 to
    // that of row 2, not to the date field of row 1. Four families of five fields give 20 entries.
    // Qt skips fields that are hidden when the user presses Tab.
    for (const auto& family : {nameFields(), dateFields(), sizeFields(), periodFields()})
        for (HUDTextField* f : family)
            chain.append(f);
    chain.append(BugFixField);
    // Starts at 1 because each step links an entry to the one before it: 21 entries make 20 links.
    // The links are made from front to back, as each call places the second widget right after the
    // first. All the widgets share content() as parent, and setTabOrder() needs them in one
    // window.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Row n is at index n-1 in this and the following lists, an order that LiveCriteriaRows relies on.
// The pointers are copies of the members, so they are usable only after CreateControls().
std::array<HUDPopupMenu*, 5> mainwindow::kindPopups() const {
    return {Filter1_1, Filter1_2, Filter1_3, Filter1_4, Filter1_5};
}
// What an index means depends on the kind of the same row: 1 is "Is" for a name, "is greater than"
// for a size and "on or after" for a date. Read it together with kindPopups().
std::array<HUDPopupMenu*, 5> mainwindow::operatorPopups() const {
    return {Filter2_1, Filter2_2, Filter2_3, Filter2_4, Filter2_5};
}
// The order is written out because the table makes these fields in another one: ToSearchText2
// comes after ToSearchText5 there.
std::array<HUDTextField*, 5> mainwindow::nameFields() const {
    return {ToSearchText1, ToSearchText2, ToSearchText3, ToSearchText4, ToSearchText5};
}
// Serves the tab order above; the dates that a search uses are not read from these fields.
std::array<HUDTextField*, 5> mainwindow::dateFields() const {
    return {ToSearchDate1, ToSearchDate2, ToSearchDate3, ToSearchDate4, ToSearchDate5};
}
// The texts are numbers without a unit; the limit in bytes comes from multiplying by the unit that
// sizeUnitPopups() gives for the same row.
std::array<HUDTextField*, 5> mainwindow::sizeFields() const {
    return {ToSearchFileSize1, ToSearchFileSize2, ToSearchFileSize3, ToSearchFileSize4,
            ToSearchFileSize5};
}
std::array<HUDPopupMenu*, 5> mainwindow::sizeUnitPopups() const {
    return {ToSearchSizeSetting1, ToSearchSizeSetting2, ToSearchSizeSetting3, ToSearchSizeSetting4,
            ToSearchSizeSetting5};
}
// Holds the counts of "Within last" rows, which mean nothing without the unit at the same index of
// periodUnitPopups().
std::array<HUDTextField*, 5> mainwindow::periodFields() const {
    return {ToSearchPeriod1, ToSearchPeriod2, ToSearchPeriod3, ToSearchPeriod4, ToSearchPeriod5};
}
// The index goes through PeriodUnit in SetStartDate(), where a value outside 0 to 5 leaves the
// start at now.
std::array<HUDPopupMenu*, 5> mainwindow::periodUnitPopups() const {
    return {ToSearchPeriodSetting1, ToSearchPeriodSetting2, ToSearchPeriodSetting3,
            ToSearchPeriodSetting4, ToSearchPeriodSetting5};
}
// Turns the table's order round: the strips are made from 5 down to 1 but listed from row 1 to row
// 5, so that one row number fits all these lists.
std::array<HUDBackground*, 5> mainwindow::backgroundStrips() const {
    return {HUDBackground1, HUDBackground2, HUDBackground3, HUDBackground4, HUDBackground5};
}
