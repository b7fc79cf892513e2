/*
 * Checks where the application finds its resources and its preferences folder. For resources, the
 * test program copies itself into a made-up application folder and starts the copy, which runs one
 * helper test and prints its answer for the parent to read. For preferences, a table of
 * environment values is applied one row at a time, and the result is compared with a path and then
 * looked up on disk. Environment changes in this process are undone by a scope guard.
 */
#include "platform/paths/AppPaths.h"
#include "platform/paths/PathBytes.h"

#include <sys/stat.h>

#include "platform/process/ChildProcess.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::paths;

namespace {

// Sets an environment variable for one scope and puts the old value back.
class EnvGuard {
public:
    // A null value removes the variable for the scope, which differs from setting it to empty.
    EnvGuard(const char* name, const QByteArray* value) : m_name(name) {
        // qgetenv returns an empty array for an unset variable as well as an empty one, so whether
        // it was set is remembered apart.
        m_had = qEnvironmentVariableIsSet(name);
        m_old = qgetenv(name);
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~EnvGuard() {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Held as a pointer, not copied: the name must outlive the guard, as the string literals used
    // here do.
    const char* m_name;
    bool m_had = false;
    QByteArray m_old;
};

} // namespace

// Runs only inside the copy that ResourcesFolderFollowsTheExecutable starts.
TEST(AppPathsChild, PrintResourcesFolder) {
    // The parent sets this variable for the copy, so a normal run of all tests skips the helper.
    if (!qEnvironmentVariableIsSet("TROVALA_PATHS_CHILD"))
        GTEST_SKIP() << "helper of ResourcesFolderFollowsTheExecutable";
    printf("RESOURCES=%s\n", qPrintable(resourcesFolder()));
}

// A copy of this test program placed in an application folder finds that folder's
// Resources, even when started from a working directory that has a Resources folder of its own.
TEST(AppPaths, ResourcesFolderFollowsTheExecutable) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath("App/bin") && dir.mkpath("App/Resources"));
    // The decoy: seen from cwd/bin, ../Resources exists too, so a lookup relative to the working
    // directory would give the wrong folder.
    ASSERT_TRUE(dir.mkpath("cwd/Resources") && dir.mkpath("cwd/bin"));
    const QString copy = root.filePath("App/bin/trovala_paths_probe");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationFilePath(), copy));
    QFile::setPermissions(copy, QFile::permissions(copy) | QFile::ExeOwner);

    platform::process::ChildProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TROVALA_PATHS_CHILD", "1");
    // Lets the copy run without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The filter limits the copy to the helper; otherwise it would run this test again and start
    // further copies.
    ASSERT_TRUE(child.start(copy, {"--gtest_filter=AppPathsChild.*"},
                            {.workingFolder = root.filePath("cwd/bin"), .environment = env}));
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(child.readOutput());
    EXPECT_TRUE(
        out.contains("RESOURCES=" + QDir(root.filePath("App/Resources")).absolutePath() + "\n"))
        << qPrintable(out);
}

TEST(AppPaths, ResourcesOverrideIsLookedUpOnEveryCall) {
    QTemporaryDir root;
    const QString folder = root.filePath("Resources");
    setResourcesFolderForTesting(folder);
    EXPECT_EQ(resourcesFolder(), QString()); // not there yet
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(resourcesFolder(), QDir(folder).absolutePath());
    setResourcesFolderForTesting(QString());
    EXPECT_NE(resourcesFolder(), QDir(folder).absolutePath());
}

TEST(AppPaths, PreferencesFolder) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // A regular file where a folder is needed: %/file/conf cannot be made below it, so that row
    // expects an empty path.
    QFile blocker(root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Not created here, so the fallback rows need both home and .config to be made.
    const QByteArray home = root.filePath("home").toLocal8Bit();

    struct Case {
        const char* name;
        const char* xdg; // nullptr = unset; "%" is replaced by the temporary folder
        QString expected;
    };
    const Case cases[] = {
        {"absolute XDG_CONFIG_HOME, created", "%/conf/deep", root.filePath("conf/deep")},
        {"unset falls back to ~/.config", nullptr, root.filePath("home/.config")},
        {"empty falls back to ~/.config", "", root.filePath("home/.config")},
        {"relative is ignored", "rel/conf", root.filePath("home/.config")},
        {"cannot be created", "%/file/conf", QString()},
        {"a name that is not UTF-8, kept to the byte", "%/caf\xe9/conf/",
         fromBytes(root.path().toLocal8Bit() + "/caf\xe9/conf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaced as bytes, so the \xe9 in the last row stays intact; its trailing slash is
        // expected to be gone from the result.
        QByteArray xdg = QByteArray(c.xdg ? c.xdg : "").replace("%", root.path().toLocal8Bit());
        EnvGuard homeGuard("HOME", &home);
        EnvGuard xdgGuard("XDG_CONFIG_HOME", c.xdg ? &xdg : nullptr);
        EXPECT_EQ(preferencesFolder(), c.expected);
        if (!c.expected.isEmpty()) {
            struct stat st {};
            // Looked up by the path's raw bytes, since Qt's own file name encoding may not lead to
            // a name that is not UTF-8.
            EXPECT_EQ(::stat(toBytes(c.expected).constData(), &st), 0);
            EXPECT_TRUE(S_ISDIR(st.st_mode));
        }
    }
    // QTemporaryDir cannot reach a folder whose name is not UTF-8.
    const QByteArray odd = root.path().toLocal8Bit() + "/caf\xe9";
    ::rmdir((odd + "/conf").constData());
    ::rmdir(odd.constData());
}
