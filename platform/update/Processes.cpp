#include "platform/update/Processes.h"

#include "platform/paths/PathBytes.h"
#include "platform/process/ChildProcess.h"

#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>

namespace platform::update {

RunResult runWaiting(const QString& program, const QStringList& arguments,
                     const QString& workingFolder, int timeoutMs,
                     const std::function<void()>& yield) {
    RunResult result;
    process::ChildProcess child;
    if (!child.start(program, arguments, {.workingFolder = workingFolder})) return result;
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    while (!child.waitForFinished(10)) {
        if (clock.elapsed() > timeoutMs) {
            child.kill();
            child.waitForFinished(-1);
            result.output = child.readOutput();
            return result;
        }
        if (yield) yield();
    }
    result.finished = child.exitedNormally();
    result.exitCode = child.exitCode();
    result.output = child.readOutput();
    return result;
}

QString runningExecutable() {
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", target.data(), size_t(target.size()));
    return n > 0 && n < target.size() ? platform::paths::fromBytes(target.left(n)) : QString();
}

bool startRelaunchWaiter(qint64 pid, const QString& executable) {
    // Fixed text: the pid and the program reach it as $1 and $2 only.
    static const QString script =
        QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.1; done; exec \"$2\"");
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script,
                                                               QStringLiteral("trovala-relaunch"),
                                                               QString::number(pid), executable});
}

} // namespace platform::update
