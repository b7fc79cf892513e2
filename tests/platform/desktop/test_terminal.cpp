// The terminal: a stand-in emulator on PATH records the folder it was started in and its
// arguments; the folder reaches it as its working folder, never as text of a command.
#include "DesktopTestSupport.h"
#include "platform/desktop/Spawn.h"
#include "platform/desktop/Terminal.h"
#include "platform/paths/PathBytes.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

#include <sys/stat.h>

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;

namespace {

// Each start appends "<working folder>\n<argument count>\n" and a NUL to the log, in one
// write, as the stand-ins run side by side.
const QByteArray kStandIn =
    "#!/bin/sh\n"
    "printf '%s\\n%s\\n\\0' \"$(/bin/pwd -P)\" \"$#\" >> \"$TERMINAL_LOG\"\n";

class TerminalTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        makeFolder(tree / "bin");
        makeFolder(tree / "other-bin");
        makeFolder(tree / "folders");
    }
    void installStandIn(const QByteArray& folder, const QByteArray& name) {
        writeBytes(tree / folder + '/' + name, kStandIn);
        ASSERT_EQ(::chmod((tree / folder + '/' + name).constData(), 0755), 0);
    }
    // The records of the log once `count` starts have written theirs.
    QByteArrayList records(int count) {
        QDeadlineTimer deadline(10000);
        QByteArrayList out;
        do {
            out = readBytes(log).split('\0');
            out.removeLast(); // what follows the last NUL
            if (out.size() >= count) break;
            QThread::msleep(20);
        } while (!deadline.hasExpired());
        return out;
    }

    TempTree tree;
    QByteArray log = tree / "terminal.log";
    ScopedEnv logEnv{"TERMINAL_LOG", log};
    ScopedEnv path{"PATH", tree / "bin:" + tree / "other-bin:/usr/bin:/bin"};
};

TEST_F(TerminalTest, StartsInTheFolderWithNoArguments) {
    installStandIn("bin", "x-terminal-emulator");
    const QByteArrayList names = awkwardNames();
    for (const QByteArray& name : names) {
        makeFolder(tree / "folders/" + name);
        EXPECT_TRUE(desktop::terminalLauncher().openIn(fromBytes(tree / "folders/" + name)))
            << show(name);
    }
    const QByteArrayList got = records(int(names.size()));
    ASSERT_EQ(got.size(), names.size());
    QByteArrayList folders;
    for (const QByteArray& record : got) {
        EXPECT_TRUE(record.endsWith("\n0\n")) << show(record);
        folders.append(record.chopped(3));
    }
    std::sort(folders.begin(), folders.end());
    QByteArrayList expected;
    for (const QByteArray& name : names) {
        char* real = ::realpath((tree / "folders/" + name).constData(), nullptr);
        expected.append(QByteArray(real));
        ::free(real);
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folders, expected);
    EXPECT_FALSE(exists(tree / "folders/pwned"));
}

TEST_F(TerminalTest, TheSystemsChoiceComesFirstThenTheUsualOnes) {
    installStandIn("other-bin", "xterm");
    installStandIn("bin", "konsole");
    EXPECT_EQ(desktop::findOnPath("konsole"), tree / "bin/konsole");
    EXPECT_TRUE(desktop::terminalLauncher().openIn(fromBytes(tree / "folders")));
    ASSERT_EQ(records(1).size(), 1);
    EXPECT_TRUE(desktop::terminalCandidates().indexOf("konsole") <
                desktop::terminalCandidates().indexOf("xterm"));
}

TEST_F(TerminalTest, NoTerminalOrNoFolderStartsNothing) {
    {
        ScopedEnv empty{"PATH", tree / "bin"};
        EXPECT_FALSE(desktop::terminalLauncher().openIn(fromBytes(tree / "folders")));
    }
    installStandIn("bin", "x-terminal-emulator");
    EXPECT_FALSE(desktop::terminalLauncher().openIn(fromBytes(tree / "folders/not-there")));
    EXPECT_FALSE(exists(log));
}

} // namespace
