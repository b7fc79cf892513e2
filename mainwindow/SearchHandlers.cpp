// The main window's side of a search: the Search and Stop buttons, the stop delay and the
// display timers, carried out by the search engine on this window.
#include "mainwindow/mainwindow.h"
#include "search/SearchProgress.h"

void mainwindow::runButton_Action(HUDButton*) {
    search::runButton_Action();
}

void mainwindow::stopButton_Action(HUDButton*) {
    search::stopButton_Action();
}

void mainwindow::StopDelayTimer_Action(fw::Timer*) {
    search::StopDelayTimer_Action();
}

void mainwindow::DisplayTimer_Action(fw::Timer*) {
    search::DisplayTimer_Action();
}

void mainwindow::DisplayTimerSlow_Action(fw::Timer*) {
    search::DisplayTimerSlow_Action();
}

void mainwindow::DisplayTimerVolumes_Action(fw::Timer*) {
    search::DisplayTimerVolumes_Action();
}
