#include "platform/process/ChildProcess.h"

#include "platform/paths/PathBytes.h"

#include <QElapsedTimer>

#include <cerrno>
#include <csignal>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::process {

namespace {

// A vector of C strings over byte arrays that stay alive beside it.
struct CStrings {
    std::vector<QByteArray> store;
    std::vector<char*> pointers;
    char** data() {
        pointers.clear();
        for (QByteArray& s : store)
            pointers.push_back(s.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

// Longest wait between two looks at the child: one that ends while a program it started keeps
// the output open is seen within this time.
constexpr int kSliceMs = 10;

} // namespace

ChildProcess::~ChildProcess() {
    if (isRunning()) {
        kill();
        reap(true);
    }
    closeOutput();
}

bool ChildProcess::start(const QString& program, const QStringList& arguments,
                         const ChildOptions& options) {
    if (m_pid > 0 || program.isEmpty()) return false;
    CStrings argv;
    argv.store.push_back(paths::toBytes(program));
    for (const QString& a : arguments)
        argv.store.push_back(paths::toBytes(a));
    CStrings envp;
    if (options.environment) {
        for (const QString& e : options.environment->toStringList())
            envp.store.push_back(paths::toBytes(e));
    } else {
        for (char** e = environ; e && *e; ++e)
            envp.store.emplace_back(*e);
    }

    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) return false;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    if (options.errors == ErrorOutput::Merge)
        posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    else
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    const QByteArray folder = paths::toBytes(options.workingFolder);
    if (!folder.isEmpty()) posix_spawn_file_actions_addchdir_np(&actions, folder.constData());

    // The child starts with no signal blocked and every handler at its default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int error = ::posix_spawnp(&pid, argv.store.front().constData(), &actions, &attributes,
                                     argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    ::close(output[1]);
    if (error != 0) {
        ::close(output[0]);
        return false;
    }
    ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);
    m_pid = pid;
    m_outputFd = output[0];
    return true;
}

bool ChildProcess::readAvailable() {
    bool got = false;
    char buffer[65536];
    while (m_outputFd >= 0) {
        const ssize_t n = ::read(m_outputFd, buffer, sizeof buffer);
        if (n > 0) {
            m_output.append(buffer, n);
            got = true;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            if (n == 0 || errno != EAGAIN) closeOutput();
            break;
        }
    }
    return got;
}

bool ChildProcess::reap(bool block) {
    if (m_pid <= 0 || m_ended) return true;
    int status = 0;
    pid_t r;
    while ((r = ::waitpid(m_pid, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) return false;
    m_ended = true;
    if (r == m_pid && WIFEXITED(status)) {
        m_exitedNormally = true;
        m_exitCode = WEXITSTATUS(status);
    }
    return true;
}

void ChildProcess::closeOutput() {
    if (m_outputFd >= 0) ::close(m_outputFd);
    m_outputFd = -1;
}

bool ChildProcess::waitForFinished(int timeoutMs) {
    if (m_pid <= 0) return true;
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_outputFd >= 0) {
            pollfd p{m_outputFd, POLLIN, 0};
            ::poll(&p, 1, kSliceMs);
            readAvailable();
        } else if (!m_ended) {
            ::usleep(kSliceMs * 1000);
        }
        if (reap(false)) {
            readAvailable(); // what it wrote last
            return true;
        }
        if (timeoutMs >= 0 && clock.elapsed() >= timeoutMs) return false;
    }
}

bool ChildProcess::waitForOutput(int timeoutMs) {
    if (readAvailable()) return true;
    QElapsedTimer clock;
    clock.start();
    while (m_outputFd >= 0) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0) return false;
        pollfd p{m_outputFd, POLLIN, 0};
        ::poll(&p, 1, int(left));
        if (readAvailable()) return true;
    }
    return false;
}

void ChildProcess::terminate() {
    if (isRunning()) ::kill(m_pid, SIGTERM);
}

void ChildProcess::kill() {
    if (isRunning()) ::kill(m_pid, SIGKILL);
}

QByteArray ChildProcess::readOutput() {
    readAvailable();
    return std::exchange(m_output, QByteArray());
}

} // namespace platform::process
