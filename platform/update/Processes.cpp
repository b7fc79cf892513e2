#include "platform/update/Processes.h"

#include "platform/paths/PathBytes.h"

#include <QElapsedTimer>
#include <QProcess>

#include <unistd.h>

namespace platform::update {

RunResult runWaiting(const QString& program, const QStringList& arguments,
                     const QString& workingFolder, int timeoutMs,
                     const std::function<void()>& yield) {
    RunResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted()) return result;
    result.started = true;
    QElapsedTimer clock;
    clock.start();
    while (!process.waitForFinished(10)) {
        if (process.state() == QProcess::NotRunning) break;
        if (clock.elapsed() > timeoutMs) {
            process.kill();
            process.waitForFinished();
            result.output = process.readAllStandardOutput();
            return result;
        }
        if (yield) yield();
    }
    result.finished = process.exitStatus() == QProcess::NormalExit;
    result.exitCode = process.exitCode();
    result.output = process.readAllStandardOutput();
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
