#include "platform/desktop/Spawn.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace platform::desktop {

namespace {

bool isExecutableFile(const QByteArray& path) {
    struct stat st;
    return ::stat(path.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.constData(), X_OK) == 0;
}

} // namespace

QByteArray findOnPath(const QByteArray& name) {
    if (name.isEmpty()) return QByteArray();
    if (name.contains('/')) return isExecutableFile(name) ? name : QByteArray();
    const QByteArray path = qgetenv("PATH");
    for (const QByteArray& folder : path.split(':')) {
        if (folder.isEmpty()) continue; // an empty entry would mean the working folder
        const QByteArray candidate = folder + '/' + name;
        if (isExecutableFile(candidate)) return candidate;
    }
    return QByteArray();
}

bool spawnDetached(const QByteArray& program, const QList<QByteArray>& arguments,
                   const QByteArray& workingFolder) {
    // Everything the child needs is built before fork: after it only async-signal-safe calls.
    std::vector<QByteArray> argStore{program};
    for (const QByteArray& a : arguments)
        argStore.push_back(a);
    std::vector<char*> argv;
    for (QByteArray& a : argStore)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> envStore;
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, "PWD=", 4) != 0) envStore.emplace_back(*e);
    envStore.push_back(QByteArrayLiteral("PWD=") + workingFolder);
    std::vector<char*> envp;
    for (QByteArray& e : envStore)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray folder = workingFolder;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return false;

    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // The middle child leaves at once, so the program is adopted by init and never
        // becomes a zombie of ours.
        ::close(report[0]);
        ::setsid();
        const pid_t child = ::fork();
        if (child == 0) {
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::signal(SIGPIPE, SIG_DFL);
            int err = 0;
            if (::chdir(folder.constData()) != 0) {
                err = errno;
            } else {
                ::execve(argv[0], argv.data(), envp.data());
                err = errno;
            }
            (void)!::write(report[1], &err, sizeof err);
            ::_exit(127);
        }
        (void)!::write(report[1], child < 0 ? "f" : "", child < 0 ? 1 : 0);
        ::_exit(0);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The write end closes on a successful exec: end of file with nothing read means success.
    char buffer[sizeof(int)];
    ssize_t got;
    while ((got = ::read(report[0], buffer, sizeof buffer)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    return got == 0;
}

} // namespace platform::desktop
