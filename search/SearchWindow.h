// What the search launch, the progress display and the results hand-over use of the main
// search window, behind one interface: the main window answers it, tests give their own.
#pragma once

#include "criteria/CriteriaRows.h"
#include "search/SearchRun.h"
#include "search/SearchThreads.h"

#include <QString>

#include <functional>
#include <memory>

namespace fw {
class Timer;
}

namespace search {

class SearchWindow {
public:
    virtual ~SearchWindow() = default;

    // The criteria rows as the window shows them; read on the event loop only.
    virtual const CriteriaRows& criteriaRows() const = 0;
    // The selected row of the scope popup Volumeselector.
    virtual int scopeIndex() const = 0;
    // The volume checklist Volumesselector2's ticks, safe to read from a search thread.
    virtual std::shared_ptr<const VolumeTicks> volumeTicks() const = 0;

    // Gives the keyboard focus to the off-screen BugFixField.
    virtual void focusBugFixField() = 0;
    // Enables and shows (true) or disables and hides (false) runButton, stopButton and the
    // spinner ProgressWheel2.
    virtual void setRunButton(bool on) = 0;
    virtual void setStopButton(bool on) = 0;
    virtual void setProgressWheel(bool on) = 0;
    virtual void setTitle(const QString& title) = 0;

    // Whether a Stop click is honoured yet.
    virtual bool StopDelay() const = 0;
    virtual void setStopDelay(bool on) = 0;

    virtual fw::Timer& StopDelayTimer() = 0;
    virtual fw::Timer& DisplayTimer() = 0;
    virtual fw::Timer& DisplayTimerSlow() = 0;
    virtual fw::Timer& DisplayTimerVolumes() = 0;
    virtual ThreadSearch& Runner() = 0;
    virtual ThreadSearch1& RunnerSlow() = 0;
    virtual ThreadSearchVolumes& RunnerVolumes() = 0;
};

// The window a search is launched from and reported to: the one set with setWindow, else the
// main window while it is open (none otherwise; this never creates one).
SearchWindow* window();
// Where the main window is found as a search window (nullptr while it is not open); the wiring
// at the top hands it over.
void setMainWindowLink(std::function<SearchWindow*()> link);
// Makes `w` the search window; nullptr goes back to the main window. For tests.
void setWindow(SearchWindow* w);

} // namespace search
