// The main window's three search threads, with the finished flags its display timers watch.
// Their runs are empty until the search engine gives them their work.
#pragma once

#include "platform/fw/Thread.h"

#include <atomic>

// One volume searched through its catalog search.
class ThreadSearch : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearch(QObject* parent = nullptr);

    // Cleared when a run is started, set when it ends, however it ends.
    std::atomic<bool> finishedSearchingfast{false};

protected:
    void Event_Run() override;
};

// A chosen folder, or one volume without catalog search.
class ThreadSearch1 : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearch1(QObject* parent = nullptr);

    std::atomic<bool> finishedSearchingSlow{false};

protected:
    void Event_Run() override;
};

// Every volume ticked in the volume checklist.
class ThreadSearchVolumes : public fw::Thread {
    Q_OBJECT
public:
    explicit ThreadSearchVolumes(QObject* parent = nullptr);

    std::atomic<bool> finishedSearchingfast{false};

protected:
    void Event_Run() override;
};
