// Adding and removing criteria rows, the slides, and the row count.
#include "rows/GlobalMethodsRows.h"

#include "app/GlobalProperties.h"
#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"
#include "platform/fw/Timer.h"
#include "rows/Fades.h"
#include "rows/Opacity.h"
#include "rows/RowControls.h"
#include "rows/RowHandlers.h"
#include "rows/SmoothResize.h"

namespace {

using Rows::CriteriaRow;
using Rows::RowControls;

constexpr int kWindowWidth = 460;
const QString kPlus = QStringLiteral("+");
const QString kMinus = QStringLiteral("-");

// Window height once row k+1 has been added (k = 1..3).
int heightWithRow(int k) {
    return 100 + 30 * k;
}

void addRow(const RowControls& c, int k) {
    const int n = k + 1;
    const CriteriaRow& r = c.row[n];
    HUDButton* below = c.buttonBelow(n);

    r.Filter1->setListIndex(1);
    r.ToSearchPeriod->setVisible(false);
    r.ToSearchPeriodSetting->setVisible(false);
    Rows::setTransparency(r.Filter1, 100);
    Rows::setTransparency(r.Filter2, 100);
    Rows::setTransparency(r.Background, 100);
    if (below) Rows::setTransparency(below, 100);
    Rows::setAlpha(r.ToSearchDate, 0.0);
    Rows::setAlpha(r.ToSearchText, 0.0);
    if (k <= 3) Rows::SmoothResize(c.window, kWindowWidth, heightWithRow(k));
    r.Filter1->setVisible(true);
    r.Filter2->setVisible(true);
    r.Background->setVisible(true);
    if (below) below->setVisible(true);
    Rows::startRowFade(c, n, c.up[k]);
    // Lay the row out again now that it is shown; a new row 5 takes row 4's kind.
    r.Filter1->setListIndex(n == 5 ? c.row[4].Filter1->ListIndex() : r.Filter1->ListIndex());
    c.button[k]->setCaption(kMinus);
    r.ToSearchText->setText(QString());
}

void removeRowInPlace(const RowControls& c, int k) {
    const int n = k + 1;
    const CriteriaRow& r = c.row[n];
    HUDButton* below = c.buttonBelow(n);

    Rows::setTransparency(r.Filter1, 0);
    Rows::setTransparency(r.Filter2, 0);
    Rows::setTransparency(r.Background, 0);
    Rows::setTransparency(r.ToSearchPeriodSetting, 0);
    Rows::setAlpha(r.ToSearchFileSize, 1.0);
    r.ToSearchFileSize->setText(QString());
    Rows::setAlpha(r.ToSearchDate, 1.0);
    Rows::setAlpha(r.ToSearchText, 1.0);
    if (k == 1) c.row[2].ToSearchText->setText(QString());
    if (below) Rows::setTransparency(below, 0);
    Rows::startRowFade(c, n, c.down[k]);
    if (k == 2 || k == 3) below->setVisible(false);
    c.button[k]->setCaption(kPlus);
    if (k <= 3) Rows::SmoothResize(c.window, kWindowWidth, heightWithRow(k) - 30);
}

// Moves the nine values of row `lower` into the row above it. The kind goes first, so that
// the operator written after it survives the kind switch.
void moveRowUp(const RowControls& c, int lower) {
    const CriteriaRow& from = c.row[lower];
    const CriteriaRow& to = c.row[lower - 1];
    to.Filter1->setListIndex(from.Filter1->ListIndex());
    to.Filter2->setListIndex(from.Filter2->ListIndex());
    to.ToSearchText->setText(from.ToSearchText->text());
    to.ToSearchDate->setText(from.ToSearchDate->text());
    to.ToSearchFileSize->setText(from.ToSearchFileSize->text());
    to.ToSearchSizeSetting->setListIndex(from.ToSearchSizeSetting->ListIndex());
    to.ToSearchPeriod->setText(from.ToSearchPeriod->text());
    to.ToSearchPeriodSetting->setListIndex(from.ToSearchPeriodSetting->ListIndex());
    auto& dates = GlobalProperties::ToSearchDateSeconds;
    if (dates.size() >= lower) dates[lower - 2] = dates[lower - 1];
}

void slide2(const RowControls& c) {
    moveRowUp(c, 5);
}

void slide3(const RowControls& c) {
    moveRowUp(c, 4);
    moveRowUp(c, 5);
}

void slide4(const RowControls& c) {
    const CriteriaRow& row4 = c.row[4];
    moveRowUp(c, 3);
    moveRowUp(c, 4);
    const bool row4Absent = !Rows::isShown(row4.Filter1);
    if (row4Absent) {
        Rows::setAlpha(row4.ToSearchDate, 0.0);
        Rows::setAlpha(row4.ToSearchText, 0.0);
        Rows::setAlpha(row4.ToSearchPeriod, 0.0);
        Rows::setTransparency(row4.ToSearchPeriodSetting, 0);
    }
    moveRowUp(c, 5);
    if (row4Absent) {
        // The move laid out the absent row 4 for its new kind; keep its size and period
        // controls, which the veil does not cover, off the line that may be in view.
        row4.ToSearchFileSize->setVisible(false);
        row4.ToSearchSizeSetting->setVisible(false);
        row4.ToSearchPeriod->setVisible(false);
        row4.ToSearchPeriodSetting->setVisible(false);
    }
}

void removeLastRow(const RowControls& c) {
    int last = 0;
    for (int n = 5; n >= 3 && !last; --n)
        if (Rows::isShown(c.row[n].Filter1)) last = n;
    if (!last) return;
    c.button[last - 1]->setCaption(kPlus);
    Rows::startRowFade(c, last, c.down1[last - 1]);
}

void removeRowBySliding(const RowControls& c, int k) {
    if (k == 1) slide4(c);
    if (k == 2) slide3(c);
    if (k == 3) slide2(c);
    removeLastRow(c);
}

void rowButton(const RowControls& c, int k) {
    if (k < 1 || k > 4) return;
    // A press while a removed row still fades out acts on the rows as they will stand once it
    // has gone, so the removed row is neither counted nor moved back into view.
    Rows::settleRowFadeOuts(c);
    if (c.button[k]->Caption() == kPlus)
        addRow(c, k);
    else if (k <= 3 && Rows::isShown(c.row[k + 2].Filter1))
        removeRowBySliding(c, k);
    else
        removeRowInPlace(c, k);
}

} // namespace

namespace Rows {

void HUDButton_Action(RowsWindow* w, int k) {
    rowButton(controlsOf(w), k);
}

} // namespace Rows

namespace GlobalMethods {

bool Row(qint32 n) {
    if (n >= 1 && n <= 4) rowButton(Rows::controls(), n);
    return true;
}

bool Slide2() {
    slide2(Rows::controls());
    return true;
}

bool Slide3() {
    slide3(Rows::controls());
    return true;
}

bool Slide4() {
    slide4(Rows::controls());
    return true;
}

bool RemoveLastRow() {
    removeLastRow(Rows::controls());
    return true;
}

qint32 CountRows() {
    if (!Rows::sharedWindow()) return 0;
    const RowControls c = Rows::controls();
    for (int n = 5; n >= 1; --n)
        if (Rows::isShown(c.row[n].Filter1)) return n;
    return 0;
}

} // namespace GlobalMethods
