#include "rows/RowControls.h"

#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "rows/ValueKeys.h"

#include <stdexcept>

namespace Rows {

namespace {

bool complete(const RowControls& c) {
    for (int n = 1; n <= 5; ++n) {
        const CriteriaRow& r = c.row[n];
        if (!r.Filter1 || !r.Filter2 || !r.ToSearchText || !r.ToSearchDate || !r.ToSearchFileSize ||
            !r.ToSearchSizeSetting || !r.ToSearchPeriod || !r.ToSearchPeriodSetting ||
            !r.Background)
            return false;
    }
    for (int k = 1; k <= 4; ++k)
        if (!c.button[k] || !c.up[k] || !c.down[k] || (k >= 2 && !c.down1[k])) return false;
    return true;
}

const char* const kKeysWatched = "rowsKeysWatched";

} // namespace

RowControls controlsOf(mainwindow* w) {
    if (!w) throw std::logic_error("criteria rows: there is no main window");
    RowControls c;
    c.window = w;
    for (int i = 0; i < 5; ++i) {
        CriteriaRow& r = c.row[i + 1];
        r.Filter1 = w->kindPopups()[i];
        r.Filter2 = w->operatorPopups()[i];
        r.ToSearchText = w->nameFields()[i];
        r.ToSearchDate = w->dateFields()[i];
        r.ToSearchFileSize = w->sizeFields()[i];
        r.ToSearchSizeSetting = w->sizeUnitPopups()[i];
        r.ToSearchPeriod = w->periodFields()[i];
        r.ToSearchPeriodSetting = w->periodUnitPopups()[i];
        r.Background = w->backgroundStrips()[i];
    }
    c.button = {nullptr, w->HUDButton1, w->HUDButton2, w->HUDButton3, w->HUDButton4};
    c.up = {nullptr, w->faderRow1Up, w->faderRow2Up, w->faderRow3Up, w->faderRow4Up};
    c.down = {nullptr, w->faderRow1Down, w->faderRow2Down, w->faderRow3Down, w->faderRow4Down};
    c.down1 = {nullptr, nullptr, w->faderRow2Down1, w->faderRow3Down1, w->faderRow4Down1};
    if (!complete(c))
        throw std::logic_error("criteria rows: the main window has not made its rows yet");
    if (!w->property(kKeysWatched).toBool()) {
        // Return and Enter are told apart from look-alike keys by their key codes.
        w->setProperty(kKeysWatched, true);
        for (int n = 1; n <= 5; ++n) {
            watchKeys(c.row[n].ToSearchText);
            watchKeys(c.row[n].ToSearchPeriod);
            watchKeys(c.row[n].ToSearchFileSize);
        }
    }
    return c;
}

RowControls controls() {
    return controlsOf(static_cast<mainwindow*>(fw::sharedSlot<mainwindow>().data()));
}

bool isShown(const QWidget* w) {
    if (!w) return false;
    const QWidget* parent = w->parentWidget();
    return parent ? w->isVisibleTo(parent) : !w->isHidden();
}

} // namespace Rows
