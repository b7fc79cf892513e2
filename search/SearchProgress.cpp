#include "search/SearchProgress.h"

#include "app/GlobalProperties.h"
#include "app/Translations.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Timer.h"
#include "search/Launch.h"
#include "search/SearchWindow.h"

namespace search {

namespace {

const QString kProductName = QStringLiteral("Trovala");

void restoreButtons(SearchWindow* w) {
    if (!w) return;
    w->setRunButton(true);
    w->setStopButton(false);
}

// More than the hits shown without asking: whether the user wants them shown all the same.
bool showAllAnyway(qsizetype count, bool titled) {
    using namespace Translations;
    fw::MessageDialog d;
    d.IconKind = fw::MessageDialog::Caution;
    d.ActionButton.Caption = tr_Yes();
    d.AlternateActionButton.Visible = true;
    d.AlternateActionButton.Caption = tr_No();
    d.AlternateActionButton.Default = false;
    // Escape answers No.
    d.AlternateActionButton.Cancel = true;
    d.Message = tr_Found() + u' ' + QString::number(count) + u' ' + tr_Files() + u'.' + u'\n' +
                tr_SearchingMoreFiles();
    d.Explanation = tr_ShowAllFiles();
    if (titled) d.Title = kProductName;
    return d.ShowModal() == &d.ActionButton;
}

// One tick of a display timer: the running count, or the end of the search once its thread
// has set its finished flag.
void displayTick(fw::Timer& timer, bool finished, bool titledQuestion) {
    using namespace GlobalProperties;
    SearchWindow* w = window();
    if (!w) return;
    if (!finished) {
        const qsizetype n = Hits.count();
        w->setTitle(n > 0 ? Translations::tr_SearchingFound() + u' ' + QString::number(n) + u' ' +
                                Translations::_hits()
                          : QStringLiteral("Searching ..."));
        return;
    }

    timer.setMode(fw::Timer::ModeOff);
    IsSearching = false;
    w->setTitle(kProductName);
    // The hits as the run left them: from here on a new search may empty the list at any time.
    const HitArrays hits = Hits.snapshot();
    const qsizetype n = hits.count();
    if (n == 0) {
        fw::MsgBox(Translations::tr_NoMatchesFound());
        restoreButtons(window());
    } else if (n <= kHitsShownWithoutAsking || showAllAnyway(n, titledQuestion)) {
        GlobalMethods::ShowResultsWindow(hits);
    } else {
        restoreButtons(window());
    }
}

} // namespace

void runButton_Action() {
    GlobalMethods::Start();
}

void stopButton_Action() {
    SearchWindow* w = window();
    if (w && w->StopDelay() && GlobalProperties::IsSearching)
        GlobalProperties::quitThread.store(true, std::memory_order_release);
}

void StopDelayTimer_Action() {
    if (SearchWindow* w = window()) w->setStopDelay(true);
}

void DisplayTimer_Action() {
    if (SearchWindow* w = window()) {
        const bool finished = w->Runner().finishedSearchingfast.load(std::memory_order_acquire);
        displayTick(w->DisplayTimer(), finished, false);
    }
}

void DisplayTimerSlow_Action() {
    if (SearchWindow* w = window()) {
        const bool finished = w->RunnerSlow().finishedSearchingSlow.load(std::memory_order_acquire);
        displayTick(w->DisplayTimerSlow(), finished, true);
    }
}

void DisplayTimerVolumes_Action() {
    if (SearchWindow* w = window()) {
        const bool finished =
            w->RunnerVolumes().finishedSearchingfast.load(std::memory_order_acquire);
        displayTick(w->DisplayTimerVolumes(), finished, false);
    }
}

} // namespace search
