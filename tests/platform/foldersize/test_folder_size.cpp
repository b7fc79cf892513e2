// Folder sizes from our own walk: depth, links never followed, other mounts and unreadable
// folders left out, and the stop request.
#include "WithoutReadOverride.h"
#include "platform/foldersize/FolderSize.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

namespace {

void writeFile(const QString& path, qint64 size) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_TRUE(file.resize(size)); // sparse: the size counts, not the blocks
}

// folder/        a.bin 100, b.bin 23
//   sub/         c.bin 1000
//     deeper/    d.bin 5000
//   locked/      e.bin 7       (mode 000 once set up)
//   big ->  ../outside         (a link to a folder of 1 GiB)
//   loop -> .                  (a link to its own folder)
//   alias -> a.bin
class FolderSizeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(QDir(temp.path()).mkpath("folder/sub/deeper"));
        ASSERT_TRUE(QDir(temp.path()).mkpath("folder/locked"));
        ASSERT_TRUE(QDir(temp.path()).mkpath("outside"));
        writeFile(path("folder/a.bin"), 100);
        writeFile(path("folder/b.bin"), 23);
        writeFile(path("folder/sub/c.bin"), 1000);
        writeFile(path("folder/sub/deeper/d.bin"), 5000);
        writeFile(path("folder/locked/e.bin"), 7);
        writeFile(path("outside/huge.bin"), qint64(1) << 30);
        ASSERT_TRUE(QFile::link("../outside", path("folder/big")));
        ASSERT_TRUE(QFile::link(".", path("folder/loop")));
        ASSERT_TRUE(QFile::link("a.bin", path("folder/alias")));
        // The temporary folder is private to its owner; an ordinary reader must get in.
        ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0755), 0);
    }
    void TearDown() override {
        ::chmod(QFile::encodeName(path("folder/locked")).constData(), 0755);
    }

    QString path(const QString& relative) const { return temp.filePath(relative); }
    void lock() { ASSERT_EQ(::chmod(QFile::encodeName(path("folder/locked")).constData(), 0), 0); }

    QTemporaryDir temp;
};

TEST_F(FolderSizeTest, CountsFilesToTheAskedDepthWithoutFollowingLinks) {
    EXPECT_EQ(FolderSize::calculate(path("folder"), FolderSize::Depth::DirectChildren), 123);
    EXPECT_EQ(FolderSize::calculate(path("folder"), FolderSize::Depth::AllLevels),
              123 + 1000 + 5000 + 7);
    EXPECT_EQ(FolderSize::calculate(path("folder/sub"), FolderSize::Depth::DirectChildren), 1000);
}

TEST_F(FolderSizeTest, SkipsWhatCannotBeRead) {
    lock();
    std::optional<qint64> all, direct, lockedItself;
    ASSERT_TRUE(runWithoutReadOverride([&] {
        all = FolderSize::calculate(path("folder"), FolderSize::Depth::AllLevels);
        direct = FolderSize::calculate(path("folder"), FolderSize::Depth::DirectChildren);
        lockedItself = FolderSize::calculate(path("folder/locked"), FolderSize::Depth::AllLevels);
    })) << "cannot drop the read override of root";
    EXPECT_EQ(all, 123 + 1000 + 5000);
    EXPECT_EQ(direct, 123);
    EXPECT_EQ(lockedItself, 0); // there, but nothing could be read
}

TEST_F(FolderSizeTest, GivesNothingForAnItemThatIsNoFolder) {
    EXPECT_EQ(FolderSize::calculate(path("folder/gone"), FolderSize::Depth::AllLevels),
              std::nullopt);
    EXPECT_EQ(FolderSize::calculate(path("folder/a.bin"), FolderSize::Depth::AllLevels),
              std::nullopt);
    // A link to a folder is no folder either: it is never followed.
    EXPECT_EQ(FolderSize::calculate(path("folder/big"), FolderSize::Depth::AllLevels),
              std::nullopt);
}

TEST_F(FolderSizeTest, EndsEarlyOnAStopRequest) {
    std::atomic<bool> stop{true};
    EXPECT_EQ(FolderSize::calculate(path("folder"), FolderSize::Depth::AllLevels, &stop), 0);
    stop = false;
    EXPECT_EQ(FolderSize::calculate(path("folder"), FolderSize::Depth::AllLevels, &stop), 6130);
}

TEST_F(FolderSizeTest, StaysOnTheFolderMount) {
    // A bind mount shares the device number of what it shows: only the mount ID tells it apart.
    struct Case {
        const char* what;
        const char* source;
        const char* type;
        unsigned long flags;
    };
    const QByteArray outside = QFile::encodeName(path("outside"));
    const Case cases[] = {{"a tmpfs", "trovala-test", "tmpfs", 0},
                          {"a bind mount", outside.constData(), nullptr, MS_BIND}};
    for (const Case& c : cases) {
        const QByteArray mountPoint = QFile::encodeName(path("folder/sub/mnt"));
        ASSERT_TRUE(QDir().mkpath(path("folder/sub/mnt")));
        if (::mount(c.source, mountPoint.constData(), c.type, c.flags, "size=4m") != 0)
            GTEST_SKIP() << "cannot mount " << c.what << " here";
        struct Unmount {
            QByteArray point;
            ~Unmount() { ::umount2(point.constData(), MNT_DETACH); }
        } unmount{mountPoint};
        writeFile(path("folder/sub/mnt/other.bin"), 4096);
        const auto all = FolderSize::calculate(path("folder"), FolderSize::Depth::AllLevels);
        const auto mounted =
            FolderSize::calculate(path("folder/sub/mnt"), FolderSize::Depth::AllLevels);
        EXPECT_EQ(all, 6130) << c.what;
        // A folder that is itself a mount point counts its own content.
        EXPECT_EQ(mounted, c.flags == MS_BIND ? (qint64(1) << 30) + 4096 : 4096) << c.what;
    }
}

} // namespace
