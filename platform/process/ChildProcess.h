// A program run as our child with an argument vector, its output read through a pipe.
// It is started by posix_spawn, never by QProcess: QProcess's vfork-style clone runs the child
// in our own memory, which leaves ThreadSanitizer blind to the starting thread from then on.
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

namespace platform::process {

// Where the child's standard error goes.
enum class ErrorOutput {
    Discard, // to /dev/null
    Merge,   // into the output we read, with its standard output
};

struct ChildOptions {
    QString workingFolder = {};                          // "" = ours
    std::optional<QProcessEnvironment> environment = {}; // unset = ours
    ErrorOutput errors = ErrorOutput::Discard;
};

class ChildProcess {
public:
    ChildProcess() = default;
    // A child still running is killed and reaped: none outlives its object as a zombie.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts `program` (a name looked up in $PATH, or a path) with `arguments` as argv[1..];
    // no shell reads them. Its standard input is /dev/null, its descriptors only 0, 1 and 2.
    // True once the program has been executed; false when it could not be (nothing runs then)
    // or when this object already ran one.
    bool start(const QString& program, const QStringList& arguments,
               const ChildOptions& options = {});

    // Waits up to `timeoutMs` (negative: without end) for the child to end, reading its output
    // meanwhile. True when it has ended (or never started).
    bool waitForFinished(int timeoutMs);
    // Waits up to `timeoutMs` for more output. True when some came; false at the time bound
    // or once the output has ended.
    bool waitForOutput(int timeoutMs);

    void terminate(); // SIGTERM
    void kill();      // SIGKILL

    bool isRunning() const { return m_pid > 0 && !m_ended; }
    pid_t pid() const { return m_pid; }
    // Whether the ended child left by exit (not by a signal), and its exit code (-1 otherwise).
    bool exitedNormally() const { return m_ended && m_exitedNormally; }
    int exitCode() const { return m_exitCode; }
    // The output read so far, handed over once.
    QByteArray readOutput();

private:
    bool readAvailable();
    bool reap(bool block);
    void closeOutput();

    pid_t m_pid = -1;
    int m_outputFd = -1;
    bool m_ended = false;
    bool m_exitedNormally = false;
    int m_exitCode = -1;
    QByteArray m_output;
};

} // namespace platform::process
