// Saving the preferences when the file cannot be written: a full disk or a size limit keeps
// the old file byte for byte, a name that is not a regular file is never written through, and
// every failure is returned and logged.
#include "PrefTestSupport.h"

#include <QCheckBox>
#include <QDir>

#include <cerrno>
#include <csignal>
#include <optional>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Collects the warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings() {
        s_lines = &lines;
        m_previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& text) {
                if (type == QtWarningMsg) s_lines->append(text);
            });
    }
    ~LoggedWarnings() {
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    QStringList lines;

private:
    static inline QStringList* s_lines = nullptr;
    QtMessageHandler m_previous = nullptr;
};

// A tmpfs of a few pages, mounted for the test and gone after it.
class SmallDisk {
public:
    explicit SmallDisk(const QString& at) : m_at(QFile::encodeName(at)) {
        QDir().mkpath(at);
        m_mounted = ::mount("tmpfs", m_at.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_at.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }

    // Writes a filler file until the disk refuses another byte.
    bool fill() const {
        const int fd = ::open((m_at + "/filler").constData(), O_WRONLY | O_CREAT, 0600);
        if (fd < 0) return false;
        const QByteArray block(512, 'x');
        while (::write(fd, block.constData(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }

private:
    QByteArray m_at;
    bool m_mounted = false;
};

// Lets files grow to `bytes` only, a write beyond failing with EFBIG instead of a signal.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

class PreferencesSaveFailures : public PrefTest {
protected:
    // A good file on the disk, then a change that a save would write.
    QByteArray saveGoodFileThenChange() {
        main.position = {321, 123};
        EXPECT_TRUE(GlobalMethods::Save_Preferences());
        const QByteArray good = readFileAt(configHome());
        EXPECT_TRUE(good.contains("<key>Window_Pos_Left 321</key>"));
        main.position = {456, 654};
        win::PrefWindow()->PrefBold->setChecked(false);
        return good;
    }

    QStringList entries() const {
        return QDir(configHome())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }

    QString configHome() const { return qEnvironmentVariable("XDG_CONFIG_HOME"); }

    void expectFailedSaveKeepsTheFile(const QByteArray& good, const QStringList& before,
                                      const char* reason) {
        LoggedWarnings log;
        EXPECT_FALSE(GlobalMethods::Save_Preferences());
        EXPECT_EQ(readFileAt(configHome()), good);
        EXPECT_EQ(entries(), before); // no temporary file left behind
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].contains(QString::fromUtf8(reason))) << log.lines[0].toStdString();
        EXPECT_TRUE(log.lines[0].contains(QStringLiteral("com.pellmark.trovala.plist")));
    }

    static QByteArray readFileAt(const QString& home) {
        QFile f(home + QStringLiteral("/com.pellmark.trovala.plist"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Type and, for a link, where it leads: what the save must leave as it was.
struct Node {
    mode_t type = 0;
    QByteArray link;
    dev_t device = 0;
    bool operator==(const Node&) const = default;
};

std::optional<Node> nodeAt(const QString& path) {
    struct stat st {};
    const QByteArray bytes = QFile::encodeName(path);
    if (::lstat(bytes.constData(), &st) != 0) return std::nullopt;
    Node n{st.st_mode & S_IFMT, {}, st.st_rdev};
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t len = ::readlink(bytes.constData(), buf, sizeof buf);
        n.link = QByteArray(buf, len > 0 ? len : 0);
    }
    return n;
}

} // namespace

TEST_F(PreferencesSaveFailures, AFullDiskKeepsTheOldFile) {
    SmallDisk disk(folder.filePath("disk"));
    if (!disk.mounted()) GTEST_SKIP() << "mounting a tmpfs needs CAP_SYS_ADMIN";
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath("disk")));
    const QByteArray good = saveGoodFileThenChange();
    ASSERT_TRUE(disk.fill());
    expectFailedSaveKeepsTheFile(good, entries(), "No space left on device");
}

TEST_F(PreferencesSaveFailures, AFileSizeLimitKeepsTheOldFile) {
    // The same failure where mounting is not allowed: the write stops part-way, with EFBIG.
    const QByteArray good = saveGoodFileThenChange();
    const QStringList before = entries();
    FileSizeLimit limit(200);
    expectFailedSaveKeepsTheFile(good, before, "File too large");
}

TEST_F(PreferencesSaveFailures, OnlyARegularFileOrALinkToOneIsWritten) {
    const QString file = filePath();
    const QString elsewhere = folder.filePath("elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    const auto makeDevice = [](const QString& at) {
        // The null device's numbers, in our own folder.
        return ::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    };
    const auto makeFifo = [](const QString& at) {
        return ::mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
    };
    const auto link = [file](const QString& to) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(file).constData()) ==
               0;
    };
    struct Case {
        const char* name;
        std::function<bool()> make; // false: cannot be made here
        QString leadsTo;            // what the name leads to, left as it was
    };
    const QString device = elsewhere + QStringLiteral("/device");
    const QString fifo = elsewhere + QStringLiteral("/fifo");
    const QString missing = elsewhere + QStringLiteral("/missing");
    const Case cases[] = {
        {"a link to a device", [&] { return makeDevice(device) && link(device); }, device},
        {"a device", [&] { return makeDevice(file); }, file},
        {"a link to a FIFO", [&] { return makeFifo(fifo) && link(fifo); }, fifo},
        {"a FIFO", [&] { return makeFifo(file); }, file},
        {"a folder", [&] { return QDir().mkdir(file); }, file},
        {"a link to a folder", [&] { return QDir().mkdir(missing) && link(missing); }, missing},
        {"a dangling link", [&] { return link(missing); }, missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(file);
        QDir().rmdir(file);
        QFile::remove(c.leadsTo);
        QDir().rmdir(c.leadsTo);
        if (!c.make()) {
            ADD_FAILURE() << "could not make the case: " << std::strerror(errno);
            continue;
        }
        const std::optional<Node> name = nodeAt(file), target = nodeAt(c.leadsTo);
        const QStringList before =
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        LoggedWarnings log;
        EXPECT_FALSE(GlobalMethods::Save_Preferences());
        EXPECT_EQ(nodeAt(file), name);
        EXPECT_EQ(nodeAt(c.leadsTo), target);
        EXPECT_EQ(
            QDir(folder.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            before);
        ASSERT_EQ(log.lines.size(), 1);
        EXPECT_TRUE(log.lines[0].contains(QStringLiteral("not a regular file")))
            << log.lines[0].toStdString();
    }
}

TEST_F(PreferencesSaveFailures, ALinkToARegularFileStaysAndItsTargetIsWritten) {
    // Settings kept in a dotfiles folder, linked into the preferences folder.
    const QString dotfiles = folder.filePath("dotfiles");
    ASSERT_TRUE(QDir().mkpath(dotfiles));
    const QString target = dotfiles + QStringLiteral("/trovala.plist");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old settings");
    }
    ASSERT_TRUE(QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_EQ(
        ::symlink("dotfiles/../dotfiles/trovala.plist", QFile::encodeName(filePath()).constData()),
        0);

    main.position = {77, 88};
    EXPECT_TRUE(GlobalMethods::Save_Preferences());
    const std::optional<Node> name = nodeAt(filePath());
    ASSERT_TRUE(name);
    EXPECT_TRUE(S_ISLNK(name->type));
    EXPECT_EQ(name->link, "dotfiles/../dotfiles/trovala.plist");
    EXPECT_TRUE(readFile().contains("<key>Window_Pos_Left 77</key>"));
    EXPECT_EQ(QFile::permissions(target),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    EXPECT_EQ(QDir(dotfiles).entryList(QDir::Files | QDir::Hidden), QStringList{"trovala.plist"});
}
