// The main window's 77 controls, made one after the other in a fixed order: each is made and
// named, gets its looked-up texts, then its settings, and only then its handlers, so that no
// setting runs a handler. Later controls lie above earlier ones.
#include "mainwindow/mainwindow.h"

#include "app/Translations.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"
#include "controls/hud/HUDTextField.h"
#include "mainwindow/ProgressWheel.h"
#include "search/SearchThreads.h"
#include "platform/fw/TextField.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QStringList>

namespace {

const QString kRowSeparator = QStringLiteral("\r");

// The Parts' text sizes are 72-dpi points: as pixels they fit the 20-pixel skins everywhere.
QFont pixelFont(int pixels) {
    QFont f;
    f.setPixelSize(pixels);
    return f;
}

QString kindRows() {
    using namespace Translations;
    return QStringList{tr_Name(), tr_ModificationData(), tr_CreationDate(),
                       tr_Size(), tr_IsAlias(),          tr_IsFolders()}
        .join(kRowSeparator);
}

QString nameOperatorRows() {
    using namespace Translations;
    return QStringList{tr_Contains(), tr_Is(), tr_DoesNotContain()}.join(kRowSeparator);
}

QString periodUnitRows() {
    using namespace Translations;
    return QStringList{tr_Minutes(), tr_Hours(), tr_Day(), tr_Week(), tr_Month(), tr_Year()}
        .join(kRowSeparator);
}

const QString kSizeUnitRows = QStringLiteral("K\rKB\rMB\rGB");

// The settings every visual control gets: place, size, shown and enabled.
void place(QWidget* w, const char* name, int left, int top, int width, int height, bool visible,
           bool enabled) {
    w->setObjectName(QLatin1String(name));
    w->setGeometry(left, top, width, height);
    w->setVisible(visible);
    w->setEnabled(enabled);
}

enum class FieldKind { Name, Date, Period, Size };

} // namespace

// Creation helpers: each makes one control in the order of the table and stores it in its
// member. Handlers are bound by the caller afterwards.
namespace {

struct Maker {
    mainwindow* w;
    QWidget* parent;

    HUDBackground* strip(HUDBackground*& slot, const char* name, int top, bool visible) {
        slot = new HUDBackground(parent);
        place(slot, name, 845, top, 33, 20, visible, true);
        slot->transparency = 0;
        return slot;
    }

    HUDTextField* field(HUDTextField*& slot, const char* name, FieldKind kind, int left, int top,
                        int width, bool visible) {
        slot = new HUDTextField(parent);
        slot->setFont(pixelFont(12));
        place(slot, name, left, top, width, 20, visible, true);
        QPalette pal = slot->palette();
        pal.setColor(QPalette::Text, Qt::white);
        pal.setColor(QPalette::Base, Qt::white);
        slot->setPalette(pal);
        slot->setAlignment(Qt::AlignCenter);
        slot->setAttribute(Qt::WA_MacShowFocusRect, false);
        slot->setFrame(kind != FieldKind::Date);
        slot->setReadOnly(kind == FieldKind::Date);
        switch (kind) {
        case FieldKind::Name: slot->setText(QString()); break;
        case FieldKind::Date: slot->setText(QStringLiteral("01/01/2011")); break;
        case FieldKind::Period:
        case FieldKind::Size: slot->setText(QStringLiteral("1")); break;
        }
        return slot;
    }

    HUDPopupMenu* popup(HUDPopupMenu*& slot, const char* name, const QString& rows, int left,
                        int top, int width, bool visible) {
        slot = new HUDPopupMenu(parent);
        slot->InitialValue = rows;
        place(slot, name, left, top, width, 20, visible, true);
        slot->Pushed = false;
        slot->ListCount = 0;
        slot->IsActionEvent = false;
        slot->Transparency = 0;
        slot->setListIndex(0);
        return slot;
    }

    HUDButton* button(HUDButton*& slot, const char* name, const QString& caption, int left, int top,
                      int width, int height, bool visible, bool enabled) {
        slot = new HUDButton(parent);
        slot->setCaption(caption);
        place(slot, name, left, top, width, height, visible, enabled);
        slot->Pushed = false;
        slot->transparency = 0;
        return slot;
    }

    ProgressWheel* wheel(ProgressWheel*& slot, const char* name, int left, int top, int side) {
        slot = new ProgressWheel(parent);
        place(slot, name, left, top, side, side, false, false);
        return slot;
    }

    fw::Timer* timer(fw::Timer*& slot, const char* name, int period) {
        slot = new fw::Timer(w);
        slot->setObjectName(QLatin1String(name));
        slot->setPeriod(period);
        slot->setMode(fw::Timer::ModeOff);
        return slot;
    }

    template <class T> T* thread(T*& slot, const char* name) {
        slot = new T(w);
        slot->setObjectName(QLatin1String(name));
        return slot;
    }
};

void bind(mainwindow* w, HUDButton* b, void (mainwindow::*h)(HUDButton*)) {
    QObject::connect(b, &HUDButton::Action, w, [w, b, h] { (w->*h)(b); });
}

void bind(mainwindow* w, HUDPopupMenu* p, void (mainwindow::*h)(HUDPopupMenu*)) {
    QObject::connect(p, &HUDPopupMenu::Change, w, [w, p, h] { (w->*h)(p); });
}

void bind(mainwindow* w, fw::Timer* t, void (mainwindow::*h)(fw::Timer*)) {
    QObject::connect(t, &fw::Timer::Action, w, [w, t, h] { (w->*h)(t); });
}

void bindKeyDown(mainwindow* w, HUDTextField* f,
                 bool (mainwindow::*h)(HUDTextField*, const QString&)) {
    f->KeyDown = [w, f, h](const QString& key) { return (w->*h)(f, key); };
}

void bindMouse(mainwindow* w, HUDTextField* f, bool (mainwindow::*down)(HUDTextField*, int, int),
               void (mainwindow::*up)(HUDTextField*, int, int)) {
    f->MouseDown = [w, f, down](int x, int y) { return (w->*down)(f, x, y); };
    f->MouseUp = [w, f, up](int x, int y) { (w->*up)(f, x, y); };
}

} // namespace

void mainwindow::CreateControls_0() {
    using FK = FieldKind;
    Maker m{this, content()};
    m.strip(HUDBackground5, "HUDBackground5", 159, false);
    m.strip(HUDBackground4, "HUDBackground4", 130, false);
    m.strip(HUDBackground3, "HUDBackground3", 101, false);
    m.strip(HUDBackground2, "HUDBackground2", 70, false);
    m.strip(HUDBackground1, "HUDBackground1", 42, true);
    m.wheel(ProgressWheel1, "ProgressWheel1", -168, 473, 32);

    CountLabel = new QLabel(content());
    CountLabel->setText(QString());
    place(CountLabel, "CountLabel", 182, 233, 115, 20, true, true);
    CountLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    CountLabel->setWordWrap(false);
    CountLabel->setTextInteractionFlags(Qt::NoTextInteraction);
    {
        QPalette pal = CountLabel->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        CountLabel->setPalette(pal);
    }

    m.button(runButton, "runButton", Translations::tr_Search(), 256, 11, 85, 19, true, true);
    bind(this, runButton, &mainwindow::runButton_Action);
    bindKeyDown(this, m.field(ToSearchText1, "ToSearchText1", FK::Name, 298, 42, 140, true),
                &mainwindow::ToSearchText1_KeyDown);
    bind(this, m.popup(Filter2_1, "Filter2_1", nameOperatorRows(), 172, 42, 114, true),
         &mainwindow::Filter2_1_Change);
    bind(this, m.popup(Filter1_1, "Filter1_1", kindRows(), 46, 42, 114, true),
         &mainwindow::Filter1_1_Change);
    bind(this, m.popup(Filter2_2, "Filter2_2", nameOperatorRows(), 172, 71, 114, false),
         &mainwindow::Filter2_2_Change);
    bind(this, m.popup(Filter1_2, "Filter1_2", kindRows(), 46, 71, 114, false),
         &mainwindow::Filter1_2_Change);
    bind(this, m.timer(DisplayTimer, "DisplayTimer", 250), &mainwindow::DisplayTimer_Action);
    bindKeyDown(this, m.field(ToSearchText3, "ToSearchText3", FK::Name, 298, 101, 140, false),
                &mainwindow::ToSearchText3_KeyDown);
    bind(this, m.popup(Filter2_3, "Filter2_3", nameOperatorRows(), 172, 101, 114, false),
         &mainwindow::Filter2_3_Change);
    bind(this, m.popup(Filter1_3, "Filter1_3", kindRows(), 46, 101, 114, false),
         &mainwindow::Filter1_3_Change);
    bindKeyDown(this, m.field(ToSearchText4, "ToSearchText4", FK::Name, 298, 130, 140, false),
                &mainwindow::ToSearchText4_KeyDown);
    bind(this, m.popup(Filter2_4, "Filter2_4", nameOperatorRows(), 172, 130, 114, false),
         &mainwindow::Filter2_4_Change);
    bind(this, m.popup(Filter1_4, "Filter1_4", kindRows(), 46, 130, 114, false),
         &mainwindow::Filter1_4_Change);
    bindKeyDown(this, m.field(ToSearchText5, "ToSearchText5", FK::Name, 298, 160, 140, false),
                &mainwindow::ToSearchText5_KeyDown);
    bind(this, m.popup(Filter2_5, "Filter2_5", nameOperatorRows(), 172, 160, 114, false),
         &mainwindow::Filter2_5_Change);
    bind(this, m.popup(Filter1_5, "Filter1_5", kindRows(), 46, 160, 114, false),
         &mainwindow::Filter1_5_Change);
    bindKeyDown(this, m.field(ToSearchText2, "ToSearchText2", FK::Name, 298, 70, 140, false),
                &mainwindow::ToSearchText2_KeyDown);
    bindMouse(this, m.field(ToSearchDate5, "ToSearchDate5", FK::Date, 454, 160, 140, false),
              &mainwindow::ToSearchDate5_MouseDown, &mainwindow::ToSearchDate5_MouseUp);
    bindMouse(this, m.field(ToSearchDate4, "ToSearchDate4", FK::Date, 454, 130, 140, false),
              &mainwindow::ToSearchDate4_MouseDown, &mainwindow::ToSearchDate4_MouseUp);
    bindMouse(this, m.field(ToSearchDate3, "ToSearchDate3", FK::Date, 454, 101, 140, false),
              &mainwindow::ToSearchDate3_MouseDown, &mainwindow::ToSearchDate3_MouseUp);
    bindMouse(this, m.field(ToSearchDate2, "ToSearchDate2", FK::Date, 454, 70, 140, false),
              &mainwindow::ToSearchDate2_MouseDown, &mainwindow::ToSearchDate2_MouseUp);
    bindMouse(this, m.field(ToSearchDate1, "ToSearchDate1", FK::Date, 454, 42, 140, true),
              &mainwindow::ToSearchDate1_MouseDown, &mainwindow::ToSearchDate1_MouseUp);
    bindKeyDown(this, m.field(ToSearchPeriod5, "ToSearchPeriod5", FK::Period, 693, 160, 48, false),
                &mainwindow::ToSearchPeriod5_KeyDown);
}

void mainwindow::CreateControls_1() {
    using FK = FieldKind;
    Maker m{this, content()};
    bindKeyDown(this, m.field(ToSearchPeriod4, "ToSearchPeriod4", FK::Period, 693, 130, 48, false),
                &mainwindow::ToSearchPeriod4_KeyDown);
    bindKeyDown(this, m.field(ToSearchPeriod3, "ToSearchPeriod3", FK::Period, 693, 101, 48, false),
                &mainwindow::ToSearchPeriod3_KeyDown);
    bindKeyDown(this, m.field(ToSearchPeriod2, "ToSearchPeriod2", FK::Period, 693, 70, 48, false),
                &mainwindow::ToSearchPeriod2_KeyDown);
    bindKeyDown(this, m.field(ToSearchPeriod1, "ToSearchPeriod1", FK::Period, 693, 42, 48, true),
                &mainwindow::ToSearchPeriod1_KeyDown);
    bindKeyDown(this,
                m.field(ToSearchFileSize1, "ToSearchFileSize1", FK::Size, 606, 42, 80, true),
                &mainwindow::ToSearchFileSize1_KeyDown);
    bindKeyDown(this,
                m.field(ToSearchFileSize2, "ToSearchFileSize2", FK::Size, 606, 70, 80, false),
                &mainwindow::ToSearchFileSize2_KeyDown);
    bindKeyDown(this,
                m.field(ToSearchFileSize5, "ToSearchFileSize5", FK::Size, 606, 160, 80, false),
                &mainwindow::ToSearchFileSize5_KeyDown);
    bindKeyDown(this,
                m.field(ToSearchFileSize3, "ToSearchFileSize3", FK::Size, 606, 101, 80, false),
                &mainwindow::ToSearchFileSize3_KeyDown);
    bindKeyDown(this,
                m.field(ToSearchFileSize4, "ToSearchFileSize4", FK::Size, 606, 130, 80, false),
                &mainwindow::ToSearchFileSize4_KeyDown);
    m.popup(ToSearchPeriodSetting1, "ToSearchPeriodSetting1", periodUnitRows(), 753, 42, 80, true);
    m.popup(ToSearchPeriodSetting2, "ToSearchPeriodSetting2", periodUnitRows(), 753, 70, 80, false);
    m.popup(ToSearchPeriodSetting3, "ToSearchPeriodSetting3", periodUnitRows(), 753, 101, 80,
            false);
    m.popup(ToSearchPeriodSetting4, "ToSearchPeriodSetting4", periodUnitRows(), 753, 130, 80,
            false);
    m.popup(ToSearchPeriodSetting5, "ToSearchPeriodSetting5", periodUnitRows(), 753, 160, 80,
            false);
    const QString plus = QStringLiteral("+");
    bind(this, m.button(HUDButton1, "HUDButton1", plus, 16, 71, 24, 21, true, true),
         &mainwindow::HUDButton1_Action);
    bind(this, m.button(HUDButton2, "HUDButton2", plus, 16, 101, 24, 21, false, true),
         &mainwindow::HUDButton2_Action);
    bind(this, m.button(HUDButton3, "HUDButton3", plus, 16, 130, 24, 21, false, true),
         &mainwindow::HUDButton3_Action);
    bind(this, m.button(HUDButton4, "HUDButton4", plus, 16, 160, 24, 21, false, true),
         &mainwindow::HUDButton4_Action);
    bind(this, m.popup(Volumeselector, "Volumeselector", QString(), 47, 11, 113, true),
         &mainwindow::Volumeselector_Change);
    m.thread(Runner, "Runner");
    bind(this, m.button(stopButton, "stopButton", Translations::tr_Stop(), 355, 11, 85, 19, false,
                        false),
         &mainwindow::stopButton_Action);
    bind(this, m.timer(faderRow1Up, "faderRow1Up", 35), &mainwindow::faderRow1Up_Action);
    bind(this, m.timer(faderRow1Down, "faderRow1Down", 35), &mainwindow::faderRow1Down_Action);
    bind(this, m.timer(faderRow2Up, "faderRow2Up", 35), &mainwindow::faderRow2Up_Action);
    bind(this, m.timer(faderRow2Down, "faderRow2Down", 35), &mainwindow::faderRow2Down_Action);
    bind(this, m.timer(faderRow3Up, "faderRow3Up", 35), &mainwindow::faderRow3Up_Action);
    bind(this, m.timer(faderRow3Down, "faderRow3Down", 35), &mainwindow::faderRow3Down_Action);
    bind(this, m.timer(faderRow4Up, "faderRow4Up", 35), &mainwindow::faderRow4Up_Action);
    bind(this, m.timer(faderRow4Down, "faderRow4Down", 35), &mainwindow::faderRow4Down_Action);
    bind(this, m.timer(faderRow2Down1, "faderRow2Down1", 35), &mainwindow::faderRow2Down1_Action);
}

void mainwindow::CreateControls_2() {
    Maker m{this, content()};
    bind(this, m.timer(faderRow3Down1, "faderRow3Down1", 35), &mainwindow::faderRow3Down1_Action);
    bind(this, m.timer(faderRow4Down1, "faderRow4Down1", 35), &mainwindow::faderRow4Down1_Action);
    m.thread(RunnerSlow, "RunnerSlow");
    bind(this, m.timer(DisplayTimerSlow, "DisplayTimerSlow", 250),
         &mainwindow::DisplayTimerSlow_Action);
    bind(this, m.timer(StopDelayTimer, "StopDelayTimer", 1000),
         &mainwindow::StopDelayTimer_Action);
    m.wheel(ProgressWheel2, "ProgressWheel2", 319, 7, 28);
    m.popup(ToSearchSizeSetting1, "ToSearchSizeSetting1", kSizeUnitRows, 901, 42, 50, false);
    m.popup(ToSearchSizeSetting2, "ToSearchSizeSetting2", kSizeUnitRows, 901, 70, 50, false);
    m.popup(ToSearchSizeSetting3, "ToSearchSizeSetting3", kSizeUnitRows, 901, 101, 50, false);
    m.popup(ToSearchSizeSetting4, "ToSearchSizeSetting4", kSizeUnitRows, 901, 130, 50, false);
    m.popup(ToSearchSizeSetting5, "ToSearchSizeSetting5", kSizeUnitRows, 901, 160, 50, false);

    // Takes the keyboard focus away from the value fields when a search starts; it stands
    // outside the window, so nobody sees it.
    BugFixField = new fw::TextField(content());
    place(BugFixField, "BugFixField", 554, 325, 87, 19, true, true);
    {
        QPalette pal = BugFixField->palette();
        pal.setColor(QPalette::Text, Qt::black);
        pal.setColor(QPalette::Base, Qt::white);
        BugFixField->setPalette(pal);
    }
    BugFixField->setFrame(true);
    BugFixField->setText(QString());

    m.thread(RunnerVolumes, "RunnerVolumes");
    bind(this, m.timer(DisplayTimerVolumes, "DisplayTimerVolumes", 250),
         &mainwindow::DisplayTimerVolumes_Action);

    Volumesselector2 = new HUDPopupMenuNew(content());
    Volumesselector2->InitialValue = Translations::tr_SelectVolumes();
    place(Volumesselector2, "Volumesselector2", 172, 11, 114, 20, false, true);
    Volumesselector2->Pushed = false;
    Volumesselector2->ListCount = 0;
    Volumesselector2->IsActionEvent = false;
    Volumesselector2->Transparency = 0;
    Volumesselector2->setListIndex(0);

    bind(this, m.timer(faderVolumesSelectorUp, "faderVolumesSelectorUp", 35),
         &mainwindow::faderVolumesSelectorUp_Action);
    bind(this, m.timer(faderVolumesSelectorDown, "faderVolumesSelectorDown", 35),
         &mainwindow::faderVolumesSelectorDown_Action);

    // Tab goes through the name fields, the date fields, the size fields, the count fields and
    // then the focus sink; the popups and buttons take no focus.
    QList<QWidget*> chain;
    for (const auto& family : {nameFields(), dateFields(), sizeFields(), periodFields()})
        for (HUDTextField* f : family)
            chain.append(f);
    chain.append(BugFixField);
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

std::array<HUDPopupMenu*, 5> mainwindow::kindPopups() const {
    return {Filter1_1, Filter1_2, Filter1_3, Filter1_4, Filter1_5};
}
std::array<HUDPopupMenu*, 5> mainwindow::operatorPopups() const {
    return {Filter2_1, Filter2_2, Filter2_3, Filter2_4, Filter2_5};
}
std::array<HUDTextField*, 5> mainwindow::nameFields() const {
    return {ToSearchText1, ToSearchText2, ToSearchText3, ToSearchText4, ToSearchText5};
}
std::array<HUDTextField*, 5> mainwindow::dateFields() const {
    return {ToSearchDate1, ToSearchDate2, ToSearchDate3, ToSearchDate4, ToSearchDate5};
}
std::array<HUDTextField*, 5> mainwindow::sizeFields() const {
    return {ToSearchFileSize1, ToSearchFileSize2, ToSearchFileSize3, ToSearchFileSize4,
            ToSearchFileSize5};
}
std::array<HUDPopupMenu*, 5> mainwindow::sizeUnitPopups() const {
    return {ToSearchSizeSetting1, ToSearchSizeSetting2, ToSearchSizeSetting3, ToSearchSizeSetting4,
            ToSearchSizeSetting5};
}
std::array<HUDTextField*, 5> mainwindow::periodFields() const {
    return {ToSearchPeriod1, ToSearchPeriod2, ToSearchPeriod3, ToSearchPeriod4, ToSearchPeriod5};
}
std::array<HUDPopupMenu*, 5> mainwindow::periodUnitPopups() const {
    return {ToSearchPeriodSetting1, ToSearchPeriodSetting2, ToSearchPeriodSetting3,
            ToSearchPeriodSetting4, ToSearchPeriodSetting5};
}
std::array<HUDBackground*, 5> mainwindow::backgroundStrips() const {
    return {HUDBackground1, HUDBackground2, HUDBackground3, HUDBackground4, HUDBackground5};
}
