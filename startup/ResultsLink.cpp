/*
 * Connects the results windows to the search side at startup. wireResults() completes the default
 * results services with a main-window adapter, a view factory and, if needed, window actions, then
 * tells the search how to open a results window for its hits. The adapter looks the window up anew
 * on each call and keeps no pointer to it.
 */
#include "startup/ResultsLink.h"

#include "controls/hud/HUDButton.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "results/WindowResults.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultViewsFactory.h"
#include "search/Launch.h"
#include "search/SearchWindow.h"

namespace startup {

namespace {

// The main window as the results windows use it; nothing happens while it is not open.
class MainWindowForResults final : public results::ResultsMainWindow {
public:
    void setRunButton(bool on) override {
        if (search::SearchWindow* w = search::window()) w->setRunButton(on);
    }
    void setStopButton(bool on) override {
        if (search::SearchWindow* w = search::window()) w->setStopButton(on);
    }
    void setProgressWheel(bool on) override {
        if (search::SearchWindow* w = search::window()) w->setProgressWheel(on);
    }
    void setTitle(const QString& title) override {
        if (search::SearchWindow* w = search::window()) w->setTitle(title);
    }
    void setStopButtonEnabled(bool on) override {
        if (::mainwindow* w = openMainWindow()) w->stopButton->setEnabled(on);
    }
    void setFocus() override {
        if (::mainwindow* w = openMainWindow()) w->setFocus();
    }

private:
    // May be null, which the callers test for.
    static ::mainwindow* openMainWindow() {
        return static_cast<::mainwindow*>(fw::sharedSlot<::mainwindow>().data());
    }
};

} // namespace

void wireResults() {
    // Static, because the services hand out its address long after this function has returned.
    static MainWindowForResults mainWindow;
    // Starts from the current defaults, so services not set below are kept.
    results::ResultsServices services = results::defaultServices();
    services.mainWindow = [] { return &mainWindow; };
    services.views = std::make_shared<resultviews::ResultViewsFactory>();
    // Actions that are already installed take precedence.
    if (!services.actions) services.actions = WindowActions::factory();
    // Stored before the opener is installed, so no results window can open through it without
    // these services.
    results::setDefaultServices(std::move(services));
    search::setResultsOpener(
        [](const GlobalProperties::HitArrays& hits) { results::openResultsWindow(hits); });
}

} // namespace startup
