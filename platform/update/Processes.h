// The programs the updater runs: one it waits for while the event loop goes on, and the
// detached waiter that starts the program again once this process has ended.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform::update {

struct RunResult {
    bool started = false;  // the program could be started
    bool finished = false; // it ended on its own (not killed at the time bound)
    int exitCode = -1;
    QByteArray output; // its standard output
};

// Runs `program` with `arguments` (an argument vector; no shell reads them) in `workingFolder`
// and waits for it; between polls `yield` runs (the event loop, once). A program still running
// after `timeoutMs` is killed.
RunResult runWaiting(const QString& program, const QStringList& arguments,
                     const QString& workingFolder, int timeoutMs,
                     const std::function<void()>& yield);

// The running program's executable file (read from /proc/self/exe), "" when it cannot be read.
QString runningExecutable();

// Starts, detached from this process, a waiter that starts `executable` once the process `pid`
// has ended. The values cross as arguments of a fixed script; true when the waiter started.
bool startRelaunchWaiter(qint64 pid, const QString& executable);

} // namespace platform::update
