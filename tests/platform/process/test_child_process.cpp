// The child process runner: argument bytes, output, error output, working folder, environment,
// exit, time bound and the descriptors a child inherits.
#include "platform/paths/PathBytes.h"
#include "platform/process/ChildProcess.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

using platform::process::ChildOptions;
using platform::process::ChildProcess;
using platform::process::ErrorOutput;

namespace {

// The outcome of one child. The defaults describe a run that never happened, so a field left unset
// cannot pass for success.
struct Ran {
    bool started = false;
    bool ended = false;
    bool normal = false;
    int code = -1;
    QByteArray output;
};

// Starts argv's first entry with the rest as arguments and collects the outcome, so argv must not
// be empty. Waiting also succeeds when nothing was started, so callers need started as well as
// ended.
Ran run(const QStringList& argv, const ChildOptions& options = {}) {
    ChildProcess child;
    Ran r;
    r.started = child.start(argv.front(), argv.mid(1), options);
    r.ended = child.waitForFinished(20000);
    r.normal = child.exitedNormally();
    r.code = child.exitCode();
    r.output = child.readOutput();
    return r;
}

} // namespace

TEST(ChildProcess, RunsProgramsAndReadsWhatTheyWrite) {
    // The length of 12 counts the bytes: 4 for the name, a space, 4 for $(x), a space and 2
    // quotes. A shell in between would expand or split them.
    const QString oddBytes = platform::paths::fromBytes(QByteArray("caf\xe9 $(x) \"'", 12));
    QProcessEnvironment env;
    // The child gets this variable and no other, not even PATH, so its row names env by full path.
    env.insert("ONLY", "this");
    struct Case {
        const char* label;
        QStringList argv;
        ChildOptions options;
        int code;
        QByteArray output;
    } cases[] = {
        {"argument bytes reach the child as they are",
         {"printf", "%s", oddBytes},
         {},
         0,
         QByteArray("caf\xe9 $(x) \"'", 12)},
        {"exit code", {"sh", "-c", "exit 7"}, {}, 7, ""},
        {"error output discarded", {"sh", "-c", "echo out; echo err >&2"}, {}, 0, "out\n"},
        {"error output merged",
         {"sh", "-c", "echo out; echo err >&2"},
         {.errors = ErrorOutput::Merge},
         0,
         "out\nerr\n"},
        {"environment given", {"/usr/bin/env"}, {.environment = env}, 0, "ONLY=this\n"},
        {"standard input is empty", {"cat"}, {}, 0, ""},
        // More than a pipe holds: the runner reads while it waits.
        {"large output", {"head", "-c", "1000000", "/dev/zero"}, {}, 0, QByteArray(1000000, '\0')},
    };
    for (const Case& c : cases) {
        const Ran r = run(c.argv, c.options);
        EXPECT_TRUE(r.started && r.ended && r.normal) << c.label;
        EXPECT_EQ(r.code, c.code) << c.label;
        EXPECT_EQ(r.output, c.output) << c.label;
    }
}

TEST(ChildProcess, WorksInAFolderWhoseNameIsNotUtf8) {
    QTemporaryDir tmp;
    const QByteArray folder = QFile::encodeName(tmp.path()) + "/d\xff\xfe";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    const Ran r = run({"pwd", "-P"}, {.workingFolder = platform::paths::fromBytes(folder)});
    // pwd -P prints the path with symbolic links resolved, so the temporary folder is made
    // canonical before comparing.
    EXPECT_EQ(r.output, QFile::encodeName(QDir(tmp.path()).canonicalPath()) + "/d\xff\xfe\n");
    ::rmdir(folder.constData());
}

TEST(ChildProcess, AProgramThatCannotRunIsNotStarted) {
    QTemporaryDir tmp;
    for (const QString& program :
         {QStringLiteral("trovala-no-such-program"), tmp.path() /* a folder */}) {
        ChildProcess child;
        EXPECT_FALSE(child.start(program, {})) << qPrintable(program);
        EXPECT_FALSE(child.isRunning());
        // With no child running there is nothing to wait for, so even a bound of 0 succeeds.
        EXPECT_TRUE(child.waitForFinished(0));
    }
    ChildProcess child;
    EXPECT_FALSE(
        child.start("true", {}, {.workingFolder = tmp.path() + "/missing"})); // no such folder
}

TEST(ChildProcess, WaitsWithinItsTimeAndEndsAChildByKilling) {
    ChildProcess child;
    ASSERT_TRUE(child.start("sleep", {"30"}));
    // The bound expires without ending the child, which goes on until it is killed.
    EXPECT_FALSE(child.waitForFinished(50));
    EXPECT_TRUE(child.isRunning());
    child.kill();
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(child.exitedNormally());
    // A child ended by a signal has no exit code of its own, so -1 stands in.
    EXPECT_EQ(child.exitCode(), -1);
}

TEST(ChildProcess, AChildEndsWhileAProgramItStartedHoldsTheOutput) {
    ChildProcess child;
    // The background sleep inherits the shell's output and keeps the pipe open for 30 seconds. The
    // wait must therefore follow the shell's exit, not the end of the output, or it would miss its
    // bound of 5 seconds.
    ASSERT_TRUE(child.start("sh", {"-c", "echo ready; sleep 30 & exit 3"}));
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_EQ(child.exitCode(), 3);
    EXPECT_EQ(child.readOutput(), "ready\n");
}

TEST(ChildProcess, OutputArrivesBeforeTheChildEnds) {
    ChildProcess child;
    // exec replaces the shell with sleep, so terminate below reaches the sleeping process itself
    // and leaves no orphan.
    ASSERT_TRUE(child.start("sh", {"-c", "echo first; exec sleep 30"}));
    // Output may arrive in pieces, so it is gathered until the line is whole or a wait brings
    // nothing.
    QByteArray got;
    while (!got.contains('\n') && child.waitForOutput(5000))
        got += child.readOutput();
    EXPECT_EQ(got, "first\n");
    EXPECT_TRUE(child.isRunning());
    child.terminate();
    ASSERT_TRUE(child.waitForFinished(5000));
    EXPECT_FALSE(child.exitedNormally());
}

TEST(ChildProcess, TheChildInheritsNoOtherDescriptor) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0); // not close-on-exec
    // The "sh" after the script becomes $0 and the descriptor number $1. The probe prints if that
    // descriptor is open in the child; the closing true keeps the exit code 0 either way.
    const Ran r = run({"sh", "-c", "test -e /proc/self/fd/$1 && echo inherited; true", "sh",
                       QString::number(fds[0])});
    EXPECT_EQ(r.output, "");
    ::close(fds[0]);
    ::close(fds[1]);
}
