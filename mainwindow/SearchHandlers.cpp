// The main window's side of a search: the Search and Stop buttons, the stop delay and the
// display timers. They do their work once the search engine is in place.
#include "mainwindow/mainwindow.h"

void mainwindow::runButton_Action(HUDButton*) {}

void mainwindow::stopButton_Action(HUDButton*) {}

void mainwindow::StopDelayTimer_Action(fw::Timer*) {}

void mainwindow::DisplayTimer_Action(fw::Timer*) {}

void mainwindow::DisplayTimerSlow_Action(fw::Timer*) {}

void mainwindow::DisplayTimerVolumes_Action(fw::Timer*) {}
