/*
 * Ties each of the three search threads to its finished flag and to one search route: a run takes
 * the inputs handed over for this very thread object and passes them straight to the route
 * function, so the hand-over must come before the start.
 */
#include "search/SearchThreads.h"

#include "search/Routes.h"

// Stack size 0 is the system's default; the threads run at the normal priority they inherit.

ThreadSearch::ThreadSearch(QObject* parent) : fw::Thread(parent) {
    setFinishedFlag(&finishedSearchingfast);
    setStackSize(0);
}

void ThreadSearch::Event_Run() {
    search::runVolumeSearch(search::takeRunInputs(*this));
}

ThreadSearch1::ThreadSearch1(QObject* parent) : fw::Thread(parent) {
    setFinishedFlag(&finishedSearchingSlow);
    setStackSize(0);
}

void ThreadSearch1::Event_Run() {
    search::runFolderSearch(search::takeRunInputs(*this));
}

ThreadSearchVolumes::ThreadSearchVolumes(QObject* parent) : fw::Thread(parent) {
    setFinishedFlag(&finishedSearchingfast);
    setStackSize(0);
}

void ThreadSearchVolumes::Event_Run() {
    search::runAllVolumesSearch(search::takeRunInputs(*this));
}
