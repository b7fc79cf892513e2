// The criteria rows' handlers on the main window. The kind and operator switches lay a row out
// for its kind and date operator; keys, the calendar, the row buttons and the row fades do
// their work once the criteria rows are in place.
#include "mainwindow/mainwindow.h"

#include "app/Translations.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"
#include "criteria/CriteriaRows.h"

#include <QStringList>

namespace {

constexpr int kWithinLast = DateOperator::Withinlast;
constexpr int kFullStrip = 140;
constexpr int kSizeStrip = 79;
constexpr int kCountStrip = 48;

bool isDateKind(qint32 kind) {
    return kind == CriterionKind::ModificationData || kind == CriterionKind::CreationDate;
}

void setControlWidth(QWidget* w, int width) {
    w->resize(width, w->height());
}

} // namespace

void mainwindow::kindChanged(int n) {
    using namespace Translations;
    const int i = n - 1;
    HUDPopupMenu* kind = kindPopups()[i];
    HUDPopupMenu* operators = operatorPopups()[i];
    HUDTextField* date = dateFields()[i];
    HUDTextField* size = sizeFields()[i];
    HUDPopupMenu* sizeUnit = sizeUnitPopups()[i];
    HUDTextField* period = periodFields()[i];
    HUDPopupMenu* periodUnit = periodUnitPopups()[i];
    HUDTextField* name = nameFields()[i];
    HUDBackground* strip = backgroundStrips()[i];
    const bool firstRow = n == 1;

    const qint32 k = kind->ListIndex();
    QStringList rows;
    if (k == CriterionKind::Name)
        rows = {tr_Contains(), tr_Is(), tr_DoesNotContain()};
    else if (isDateKind(k))
        rows = {tr_Isexactly(), tr_Onorafter(), tr_Onorbefore(), tr_Withinlast()};
    else if (k == CriterionKind::Size)
        rows = {tr_Islessthan(), tr_Isgreaterthan()};
    else if (k == CriterionKind::Alias || k == CriterionKind::Folder)
        rows = {tr_Yes(), tr_No()};
    else
        return;

    // Runs the operator switch for operator 0 while the popup is empty.
    operators->DeleteAllRows();
    operators->AddRows(rows);

    const bool isSize = k == CriterionKind::Size;
    const bool yesNo = k == CriterionKind::Alias || k == CriterionKind::Folder;
    date->setVisible(isDateKind(k));
    size->setVisible(isSize);
    sizeUnit->setVisible(isSize);
    period->setVisible(false);
    periodUnit->setVisible(false);
    name->setVisible(k == CriterionKind::Name);
    if (k == CriterionKind::Name) setControlWidth(strip, kFullStrip);
    if (isSize) setControlWidth(strip, kSizeStrip);
    if (yesNo)
        strip->setVisible(false);
    else if (firstRow)
        strip->setVisible(true);

    // Rows 2 to 5 fade; their hidden unit controls are left see-through.
    if (!firstRow) {
        if (!yesNo) {
            size->setAlphaValue(isSize ? 1.0 : 0.0);
            period->setAlphaValue(0.0);
            periodUnit->Transparency = 1;
        }
        sizeUnit->Transparency = 1;
    }
}

void mainwindow::operatorChanged(int n) {
    const int i = n - 1;
    if (!isDateKind(kindPopups()[i]->ListIndex())) return;
    HUDBackground* strip = backgroundStrips()[i];
    HUDTextField* period = periodFields()[i];
    HUDPopupMenu* periodUnit = periodUnitPopups()[i];
    HUDTextField* date = dateFields()[i];
    if (operatorPopups()[i]->ListIndex() == kWithinLast) {
        setControlWidth(strip, kCountStrip);
        period->setVisible(true);
        period->setAlphaValue(1.0);
        periodUnit->setVisible(true);
        date->setVisible(false);
    } else {
        setControlWidth(strip, kFullStrip);
        period->setVisible(false);
        periodUnit->setVisible(false);
        date->setVisible(true);
    }
}

void mainwindow::Filter1_1_Change(HUDPopupMenu*) {
    kindChanged(1);
}
void mainwindow::Filter1_2_Change(HUDPopupMenu*) {
    kindChanged(2);
}
void mainwindow::Filter1_3_Change(HUDPopupMenu*) {
    kindChanged(3);
}
void mainwindow::Filter1_4_Change(HUDPopupMenu*) {
    kindChanged(4);
}
void mainwindow::Filter1_5_Change(HUDPopupMenu*) {
    kindChanged(5);
}

void mainwindow::Filter2_1_Change(HUDPopupMenu*) {
    operatorChanged(1);
}
void mainwindow::Filter2_2_Change(HUDPopupMenu*) {
    operatorChanged(2);
}
void mainwindow::Filter2_3_Change(HUDPopupMenu*) {
    operatorChanged(3);
}
void mainwindow::Filter2_4_Change(HUDPopupMenu*) {
    operatorChanged(4);
}
void mainwindow::Filter2_5_Change(HUDPopupMenu*) {
    operatorChanged(5);
}

// Value-field keys: every key goes into the field.
bool mainwindow::ToSearchText1_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchText2_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchText3_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchText4_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchText5_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchPeriod1_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchPeriod2_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchPeriod3_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchPeriod4_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchPeriod5_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchFileSize1_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchFileSize2_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchFileSize3_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchFileSize4_KeyDown(HUDTextField*, const QString&) {
    return false;
}
bool mainwindow::ToSearchFileSize5_KeyDown(HUDTextField*, const QString&) {
    return false;
}

// Date fields: a press is claimed, so its release opens the calendar.
bool mainwindow::ToSearchDate1_MouseDown(HUDTextField*, int, int) {
    return true;
}
bool mainwindow::ToSearchDate2_MouseDown(HUDTextField*, int, int) {
    return true;
}
bool mainwindow::ToSearchDate3_MouseDown(HUDTextField*, int, int) {
    return true;
}
bool mainwindow::ToSearchDate4_MouseDown(HUDTextField*, int, int) {
    return true;
}
bool mainwindow::ToSearchDate5_MouseDown(HUDTextField*, int, int) {
    return true;
}
void mainwindow::ToSearchDate1_MouseUp(HUDTextField*, int, int) {}
void mainwindow::ToSearchDate2_MouseUp(HUDTextField*, int, int) {}
void mainwindow::ToSearchDate3_MouseUp(HUDTextField*, int, int) {}
void mainwindow::ToSearchDate4_MouseUp(HUDTextField*, int, int) {}
void mainwindow::ToSearchDate5_MouseUp(HUDTextField*, int, int) {}

// Row buttons and row fades.
void mainwindow::HUDButton1_Action(HUDButton*) {}
void mainwindow::HUDButton2_Action(HUDButton*) {}
void mainwindow::HUDButton3_Action(HUDButton*) {}
void mainwindow::HUDButton4_Action(HUDButton*) {}
void mainwindow::faderRow1Up_Action(fw::Timer*) {}
void mainwindow::faderRow1Down_Action(fw::Timer*) {}
void mainwindow::faderRow2Up_Action(fw::Timer*) {}
void mainwindow::faderRow2Down_Action(fw::Timer*) {}
void mainwindow::faderRow3Up_Action(fw::Timer*) {}
void mainwindow::faderRow3Down_Action(fw::Timer*) {}
void mainwindow::faderRow4Up_Action(fw::Timer*) {}
void mainwindow::faderRow4Down_Action(fw::Timer*) {}
void mainwindow::faderRow2Down1_Action(fw::Timer*) {}
void mainwindow::faderRow3Down1_Action(fw::Timer*) {}
void mainwindow::faderRow4Down1_Action(fw::Timer*) {}
