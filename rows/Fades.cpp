// The fade ticks of criteria rows 2 to 5.
#include "rows/Fades.h"

#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"
#include "platform/fw/Timer.h"
#include "rows/Opacity.h"
#include "rows/RowControls.h"
#include "rows/RowHandlers.h"
#include "rows/SmoothResize.h"

namespace Rows {

namespace {

constexpr int kStep = 20;
constexpr int kWindowWidth = 460;

bool running(const fw::Timer* t) {
    return t && t->Enabled() && t->Mode() != fw::Timer::ModeOff;
}

// Sets both properties because running() asks for both; stop() clears only Enabled, which is
// enough to make running() false. Unlike stop(), this needs a timer that is not null.
void start(fw::Timer* t) {
    t->setEnabled(true);
    t->setMode(fw::Timer::ModeMultiple);
}

void stop(fw::Timer* t) {
    if (t) t->setEnabled(false);
}

// Turns a transparency in percent into an opacity from 0 to 1: 40 gives 0.6.
double opacityFor(int t) {
    return (100.0 - double(t)) / 100.0;
}

// One step of either fade-out: raise the transparencies, derive the fields' opacities and run
// the size unit one step ahead of the button below (in-place fade of rows 2 to 4) or of the
// strip (otherwise).
void fadeOutStep(const CriteriaRow& r, HUDButton* below, bool unitFollowsButton) {
    setTransparency(r.Filter1, transparency(r.Filter1) + kStep);
    setTransparency(r.Filter2, transparency(r.Filter2) + kStep);
    setTransparency(r.Background, transparency(r.Background) + kStep);
    setTransparency(r.ToSearchPeriodSetting, transparency(r.ToSearchPeriodSetting) + kStep);
    if (below) setTransparency(below, transparency(below) + kStep);
    // Read after Filter1 was raised, so the fields match this tick's value. Filter1 sets the pace
    // of the whole row: the tick handlers also test it to decide when a fade is over.
    const double a = opacityFor(transparency(r.Filter1));
    setAlpha(r.ToSearchDate, a);
    setAlpha(r.ToSearchText, a);
    setAlpha(r.ToSearchPeriod, a);
    setAlpha(r.ToSearchFileSize, a);
    // The value read here already includes this tick's step, so adding kStep puts the unit ahead:
    // when the button below has just reached 40, the unit goes to 60.
    const int lead =
        (unitFollowsButton && below) ? transparency(below) : transparency(r.Background);
    setTransparency(r.ToSearchSizeSetting, lead + kStep);
    for (QWidget* w :
         {static_cast<QWidget*>(r.Filter1), static_cast<QWidget*>(r.Filter2),
          static_cast<QWidget*>(r.Background), static_cast<QWidget*>(r.ToSearchPeriodSetting),
          static_cast<QWidget*>(r.ToSearchFileSize), static_cast<QWidget*>(r.ToSearchSizeSetting),
          static_cast<QWidget*>(r.ToSearchText)})
        repaint(w);
    if (below) repaint(below);
}

// End values shared by both fade-outs: everything but the name, date and size fields goes out
// of view; those stay visible at opacity 0, where they take no input.
void fadeOutEnd(const CriteriaRow& r) {
    // The controls are left at 1 and not 0 because faderRowUp_Action treats 0 as finished, and its
    // finishing branch does not make the filters visible. From 1 it takes at least one step, which
    // shows them.
    setTransparency(r.Filter1, 1);
    setTransparency(r.Filter2, 1);
    setTransparency(r.Background, 1);
    setTransparency(r.ToSearchPeriodSetting, 1);
    setAlpha(r.ToSearchPeriod, 0.0);
    setAlpha(r.ToSearchDate, 0.0);
    setAlpha(r.ToSearchText, 0.0);
    setAlpha(r.ToSearchFileSize, 0.0);
    setTransparency(r.ToSearchSizeSetting, 1);
    r.Filter1->setVisible(false);
    r.Filter2->setVisible(false);
    r.Background->setVisible(false);
    r.ToSearchPeriodSetting->setVisible(false);
    r.ToSearchPeriod->setVisible(false);
    r.ToSearchSizeSetting->setVisible(false);
}

// Jumps straight to the end state, whatever step the fade had reached, so it serves both the last
// tick and settleRowFadeOuts. Timer k belongs to row k + 1.
void endRowFadeOut(const RowControls& c, int k) {
    const int n = k + 1;
    const CriteriaRow& r = c.row[n];
    HUDButton* below = c.buttonBelow(n);
    stop(c.down[k]);
    fadeOutEnd(r);
    if (below) setTransparency(below, 1);
}

void endLastRowFadeOut(const RowControls& c, int k) {
    const int n = k + 1;
    const CriteriaRow& r = c.row[n];
    HUDButton* below = c.buttonBelow(n);
    stop(c.down1[k]);
    // Here n is the row that is going: row 3 shrinks the window to height 130 and row 4 to 160.
    // For other rows this function leaves the size alone.
    if (n == 3) SmoothResize(c.window, kWindowWidth, 130);
    if (n == 4) SmoothResize(c.window, kWindowWidth, 160);
    fadeOutEnd(r);
    if (below) {
        setTransparency(below, 1);
        below->setVisible(false);
    }
}

} // namespace

// Stops the row's other fades first, as a fade-in and a fade-out running together would pull the
// same transparencies in opposite directions. The row is counted from 1 and its timers sit at row
// - 1, so row must be 2 to 5. A requested timer that is already running is not stopped.
void startRowFade(const RowControls& c, int row, fw::Timer* timer) {
    const int k = row - 1;
    for (fw::Timer* t : {c.up[k], c.down[k], c.down1[k]})
        if (t && t != timer) stop(t);
    start(timer);
}

void settleRowFadeOuts(const RowControls& c) {
    for (int k = 1; k <= 4; ++k) {
        // Uses the same end functions as the ticks, so a fade cut short leaves the same state as
        // one that ran out. Fade-ins are not touched.
        if (running(c.down[k])) endRowFadeOut(c, k);
        if (running(c.down1[k])) endLastRowFadeOut(c, k);
    }
}

void faderRowUp_Action(RowsWindow* w, int k) {
    if (k < 1 || k > 4) return;
    const RowControls c = controlsOf(w);
    const int n = k + 1;
    const CriteriaRow& r = c.row[n];
    HUDButton* below = c.buttonBelow(n);
    // Tested before stepping, so the end comes on a tick of its own: from 100, five ticks reach 0
    // and the sixth stops the timer. Writing exact end values also corrects a start that was no
    // multiple of 20.
    if (transparency(r.Filter1) <= 0) {
        stop(c.up[k]);
        setTransparency(r.Filter1, 0);
        setTransparency(r.Filter2, 0);
        setTransparency(r.Background, 0);
        setAlpha(r.ToSearchDate, 1.0);
        setAlpha(r.ToSearchText, 1.0);
        if (below) setTransparency(below, 0);
        repaint(r.Filter1);
        repaint(r.Filter2);
        repaint(r.ToSearchText);
        if (below) repaint(below);
        return;
    }
    // Needed at each step because a finished fade-out hides both filters, and changing their
    // transparency alone would not bring them back.
    r.Filter1->setVisible(true);
    r.Filter2->setVisible(true);
    setTransparency(r.Filter1, transparency(r.Filter1) - kStep);
    setTransparency(r.Filter2, transparency(r.Filter2) - kStep);
    setTransparency(r.Background, transparency(r.Background) - kStep);
    if (below) setTransparency(below, transparency(below) - kStep);
    const double a = opacityFor(transparency(r.Filter1));
    setAlpha(r.ToSearchDate, a);
    setAlpha(r.ToSearchText, a);
    // A new row 5 may be a size row (it takes row 4's kind), so its size field fades in too.
    if (n == 5) setAlpha(r.ToSearchFileSize, a);
    repaint(r.Filter1);
    repaint(r.Filter2);
    repaint(r.Background);
    repaint(r.ToSearchText);
    if (below) repaint(below);
}

void faderRowDown_Action(RowsWindow* w, int k) {
    if (k < 1 || k > 4) return;
    const RowControls c = controlsOf(w);
    const CriteriaRow& r = c.row[k + 1];
    // Strictly above 100, so a row standing at exactly 100 still gets another step before the end
    // values are set.
    if (transparency(r.Filter1) > 100) {
        endRowFadeOut(c, k);
        return;
    }
    fadeOutStep(r, c.buttonBelow(k + 1), true);
}

void faderRowDown1_Action(RowsWindow* w, int k) {
    // Starts at 2, so this fade-out serves rows 3 to 5, while faderRowDown_Action also takes row
    // 2.
    if (k < 2 || k > 4) return;
    const RowControls c = controlsOf(w);
    const CriteriaRow& r = c.row[k + 1];
    if (transparency(r.Filter1) > 100) {
        endLastRowFadeOut(c, k);
        return;
    }
    fadeOutStep(r, c.buttonBelow(k + 1), false);
}

} // namespace Rows
