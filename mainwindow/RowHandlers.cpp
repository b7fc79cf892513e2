// The criteria rows' controls as the main window hands them to the rows.
#include "mainwindow/mainwindow.h"

Rows::RowControls mainwindow::rowControls() {
    Rows::RowControls c;
    c.window = this;
    for (int i = 0; i < 5; ++i) {
        // The window's lists count from 0 but the rows from 1: i = 0 fills row[1], i = 4 fills
        // row[5].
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
    // The leading nullptr makes the index match the number in the control's name, so button[1] is
    // HUDButton1.
    c.button = {nullptr, HUDButton1, HUDButton2, HUDButton3, HUDButton4};
    c.up = {nullptr, faderRow1Up, faderRow2Up, faderRow3Up, faderRow4Up};
    c.down = {nullptr, faderRow1Down, faderRow2Down, faderRow3Down, faderRow4Down};
    // Index 1 is null here as well, so code using down1 must allow for that.
    c.down1 = {nullptr, nullptr, faderRow2Down1, faderRow3Down1, faderRow4Down1};
    return c;
}
