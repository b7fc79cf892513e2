// The criteria rows' handlers on the main window: each hands its event to the criteria rows
// with its row, button or timer number.
#include "mainwindow/mainwindow.h"

#include "rows/RowHandlers.h"

void mainwindow::kindChanged(int n) {
    Rows::Filter1_Change(this, n);
}

void mainwindow::operatorChanged(int n) {
    Rows::Filter2_Change(this, n);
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

// Value-field keys: Return and Enter start a search; every key goes into the field.
bool mainwindow::ToSearchText1_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchText2_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchText3_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchText4_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchText5_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchPeriod1_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchPeriod2_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchPeriod3_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchPeriod4_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchPeriod5_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchFileSize1_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchFileSize2_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchFileSize3_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchFileSize4_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}
bool mainwindow::ToSearchFileSize5_KeyDown(HUDTextField* field, const QString& key) {
    return Rows::ValueField_KeyDown(field, key);
}

// Date fields: a press is claimed, and its release opens the calendar for the row.
bool mainwindow::ToSearchDate1_MouseDown(HUDTextField*, int x, int y) {
    return Rows::ToSearchDate_MouseDown(1, x, y);
}
bool mainwindow::ToSearchDate2_MouseDown(HUDTextField*, int x, int y) {
    return Rows::ToSearchDate_MouseDown(2, x, y);
}
bool mainwindow::ToSearchDate3_MouseDown(HUDTextField*, int x, int y) {
    return Rows::ToSearchDate_MouseDown(3, x, y);
}
bool mainwindow::ToSearchDate4_MouseDown(HUDTextField*, int x, int y) {
    return Rows::ToSearchDate_MouseDown(4, x, y);
}
bool mainwindow::ToSearchDate5_MouseDown(HUDTextField*, int x, int y) {
    return Rows::ToSearchDate_MouseDown(5, x, y);
}
void mainwindow::ToSearchDate1_MouseUp(HUDTextField*, int x, int y) {
    Rows::ToSearchDate_MouseUp(1, x, y);
}
void mainwindow::ToSearchDate2_MouseUp(HUDTextField*, int x, int y) {
    Rows::ToSearchDate_MouseUp(2, x, y);
}
void mainwindow::ToSearchDate3_MouseUp(HUDTextField*, int x, int y) {
    Rows::ToSearchDate_MouseUp(3, x, y);
}
void mainwindow::ToSearchDate4_MouseUp(HUDTextField*, int x, int y) {
    Rows::ToSearchDate_MouseUp(4, x, y);
}
void mainwindow::ToSearchDate5_MouseUp(HUDTextField*, int x, int y) {
    Rows::ToSearchDate_MouseUp(5, x, y);
}

// Row buttons and row fades.
void mainwindow::HUDButton1_Action(HUDButton*) {
    Rows::HUDButton_Action(this, 1);
}
void mainwindow::HUDButton2_Action(HUDButton*) {
    Rows::HUDButton_Action(this, 2);
}
void mainwindow::HUDButton3_Action(HUDButton*) {
    Rows::HUDButton_Action(this, 3);
}
void mainwindow::HUDButton4_Action(HUDButton*) {
    Rows::HUDButton_Action(this, 4);
}
void mainwindow::faderRow1Up_Action(fw::Timer*) {
    Rows::faderRowUp_Action(this, 1);
}
void mainwindow::faderRow1Down_Action(fw::Timer*) {
    Rows::faderRowDown_Action(this, 1);
}
void mainwindow::faderRow2Up_Action(fw::Timer*) {
    Rows::faderRowUp_Action(this, 2);
}
void mainwindow::faderRow2Down_Action(fw::Timer*) {
    Rows::faderRowDown_Action(this, 2);
}
void mainwindow::faderRow3Up_Action(fw::Timer*) {
    Rows::faderRowUp_Action(this, 3);
}
void mainwindow::faderRow3Down_Action(fw::Timer*) {
    Rows::faderRowDown_Action(this, 3);
}
void mainwindow::faderRow4Up_Action(fw::Timer*) {
    Rows::faderRowUp_Action(this, 4);
}
void mainwindow::faderRow4Down_Action(fw::Timer*) {
    Rows::faderRowDown_Action(this, 4);
}
void mainwindow::faderRow2Down1_Action(fw::Timer*) {
    Rows::faderRowDown1_Action(this, 2);
}
void mainwindow::faderRow3Down1_Action(fw::Timer*) {
    Rows::faderRowDown1_Action(this, 3);
}
void mainwindow::faderRow4Down1_Action(fw::Timer*) {
    Rows::faderRowDown1_Action(this, 4);
}

Rows::RowControls mainwindow::rowControls() {
    Rows::RowControls c;
    c.window = this;
    for (int i = 0; i < 5; ++i) {
        Rows::CriteriaRow& r = c.row[i + 1];
        r.Filter1 = kindPopups()[i];
        r.Filter2 = operatorPopups()[i];
        r.ToSearchText = nameFields()[i];
        r.ToSearchDate = dateFields()[i];
        r.ToSearchFileSize = sizeFields()[i];
        r.ToSearchSizeSetting = sizeUnitPopups()[i];
        r.ToSearchPeriod = periodFields()[i];
        r.ToSearchPeriodSetting = periodUnitPopups()[i];
        r.Background = backgroundStrips()[i];
    }
    c.button = {nullptr, HUDButton1, HUDButton2, HUDButton3, HUDButton4};
    c.up = {nullptr, faderRow1Up, faderRow2Up, faderRow3Up, faderRow4Up};
    c.down = {nullptr, faderRow1Down, faderRow2Down, faderRow3Down, faderRow4Down};
    c.down1 = {nullptr, nullptr, faderRow2Down1, faderRow3Down1, faderRow4Down1};
    return c;
}
