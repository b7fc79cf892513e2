// The main window's opening step: first values of the shared state, today's date in every row,
// the rows laid out, the preferences loaded, and a silent update check when asked for.
#include "mainwindow/mainwindow.h"

#include "app/GlobalProperties.h"
#include "app/UpdateCheck.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"
#include "controls/hud/HUDTextField.h"
#include "platform/datetime/DateValue.h"
#include "preferences/PrefWindow.h"
#include "preferences/Preferences.h"
#include "rows/ShortDate.h"

#include <QCheckBox>

#include <memory>

namespace {

constexpr int kValueLeft = 300;
constexpr int kSizeUnitLeft = 390;
constexpr int kPeriodUnitLeft = 360;
constexpr int kStripTops[5] = {42, 70, 101, 130, 159};
constexpr int kStripWidth = 140;

void moveLeft(QWidget* w, int left) {
    w->move(left, w->y());
}

} // namespace

mainwindow::UpdateCheck& mainwindow::updateCheck() {
    static UpdateCheck check = &app::checkForUpdate;
    return check;
}

void mainwindow::Event_Open() {
    // Hiding the runtime's files from the file browser has no counterpart here: the step is
    // left out rather than emulated by renaming, which would break the program's own files.

    // Results columns: name, size, kind, creation date, modification date, path.
    GlobalProperties::showColumn.resize(7);
    const qint32 columns[6] = {-1, 70, 130, 120, 120, 0};
    for (int i = 0; i < 6; ++i)
        GlobalProperties::showColumn[i] = columns[i];

    ::PrefWindow* prefs = win::PrefWindow();
    if (prefs && prefs->PrefShowWarning) prefs->PrefShowWarning->setChecked(true);

    GlobalProperties::setposTop = 60;
    GlobalProperties::setposLeft = 30;
    GlobalProperties::setWindowWidth = 840;
    GlobalProperties::setWindowHeight = 366;

    // Each write runs the row's kind switch, also for an unchanged kind.
    Filter1_1->setListIndex(0);
    Filter1_2->setListIndex(1);
    Filter1_3->setListIndex(1);
    Filter1_4->setListIndex(2);
    Filter1_5->setListIndex(2);

    // One moment for all five rows.
    const auto now = std::make_shared<const DateValue>(DateValue::now());
    GlobalProperties::ToSearchDateSeconds.resize(5);
    const QString today = shortDateText(*now);
    for (int n = 0; n < 5; ++n) {
        GlobalProperties::ToSearchDateSeconds[n] = now;
        dateFields()[n]->setText(today);
    }

    // The kind switches showed them; rows 2 to 5 are absent until added.
    ToSearchDate2->setVisible(false);
    ToSearchDate3->setVisible(false);
    ToSearchDate4->setVisible(false);
    ToSearchDate5->setVisible(false);

    // The value fields of a row lie on top of each other; its kind decides which one shows.
    for (HUDTextField* f : nameFields())
        moveLeft(f, kValueLeft);
    for (HUDTextField* f : dateFields())
        moveLeft(f, kValueLeft);
    for (HUDTextField* f : sizeFields())
        moveLeft(f, kValueLeft);
    for (HUDPopupMenu* p : sizeUnitPopups())
        moveLeft(p, kSizeUnitLeft);
    for (int n = 0; n < 5; ++n) {
        moveLeft(periodFields()[n], kValueLeft);
        moveLeft(periodUnitPopups()[n], kPeriodUnitLeft);
    }

    for (int n = 0; n < 5; ++n) {
        HUDBackground* strip = backgroundStrips()[n];
        strip->move(strip->x(), kStripTops[n]);
        strip->move(kValueLeft, strip->y());
        strip->resize(kStripWidth, strip->height());
    }

    // Search takes the Stop button's place; only one of the two shows at a time.
    moveLeft(runButton, 355);

    // Rows 2 to 5 back to fully opaque; only the values change, nothing is redrawn.
    const std::array<HUDButton*, 5> rowButtons = {nullptr, HUDButton2, HUDButton3, HUDButton4,
                                                  nullptr};
    for (int n = 1; n < 5; ++n) {
        kindPopups()[n]->Transparency = 0;
        operatorPopups()[n]->Transparency = 0;
        backgroundStrips()[n]->transparency = 0;
        periodUnitPopups()[n]->Transparency = 0;
        sizeFields()[n]->setAlphaValue(1.0);
        sizeUnitPopups()[n]->Transparency = 0;
        dateFields()[n]->setAlphaValue(1.0);
        nameFields()[n]->setAlphaValue(1.0);
        if (rowButtons[n]) rowButtons[n]->transparency = 0;
    }

    Volumesselector2->Transparency = 0;

    GlobalMethods::Load_Preferences();

    prefs = win::PrefWindow();
    if (prefs && prefs->PrefUpdate && prefs->PrefUpdate->isChecked()) updateCheck()(false);

    // The window style reads "always on top" now that the saved preferences are in, so the
    // saved choice counts at every start.
    applyPanelStyle();
}
