// The freedesktop Trash: the home trash under a temporary XDG_DATA_HOME, a second volume's own
// trash on a tmpfs mounted for the test, names kept byte for byte, links moved themselves,
// names never shared, and items that cannot go reported as staying.
#include "DesktopTestSupport.h"
#include "platform/desktop/Trash.h"
#include "platform/paths/PathBytes.h"

#include <QThread>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;
using platform::paths::toBytes;

namespace {

// Every test gets a home trash of its own under "data", while the items to be moved stand in
// "hits". Both lie in one temporary folder, so moves to the home trash stay on one file system.
class TrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        makeFolder(tree / "data");
        makeFolder(tree / "hits");
    }
    QByteArray homeTrash() const { return tree / "data/Trash"; }

    // The Path value of the info file that goes with `placeInTrash`, decoded.
    static QByteArray infoPathOf(const QByteArray& placeInTrash) {
        // The last "/files/" is the trash's own, even if the folders above have that name too,
        // since an item's name holds no slash. From "T/files/a.txt" this makes
        // "T/info/a.txt.trashinfo"; 7 is the length of "/files/".
        const qsizetype files = placeInTrash.lastIndexOf("/files/");
        const QByteArray info =
            placeInTrash.left(files) + "/info/" + placeInTrash.mid(files + 7) + ".trashinfo";
        const QByteArray text = readBytes(info);
        EXPECT_TRUE(text.startsWith("[Trash Info]\nPath=")) << show(info);
        EXPECT_TRUE(text.contains("\nDeletionDate=")) << show(text);
        const qsizetype start = text.indexOf("Path=") + 5;
        // The value can be read up to the next line end because a line end within a name is
        // percent-encoded.
        return QByteArray::fromPercentEncoding(text.mid(start, text.indexOf('\n', start) - start));
    }

    // Each path as an item to move whatever stands there.
    static QList<desktop::TrashItem> items(const QList<QByteArray>& paths) {
        QList<desktop::TrashItem> out;
        for (const QByteArray& p : paths)
            out << desktop::TrashItem{fromBytes(p), std::nullopt};
        return out;
    }
    desktop::TrashOutcome moveOne(const QByteArray& path) {
        const auto outcomes = desktop::trash().moveToTrash(items({path}));
        EXPECT_EQ(outcomes.size(), 1);
        // If the list came back empty, value() gives a default outcome, so the failed check above
        // does not turn into a read out of range.
        return outcomes.value(0);
    }
    // The item's device, inode and birth time (where the file system keeps one).
    static desktop::ItemIdentity identityOf(const QByteArray& path) {
        struct statx sx {};
        // A link is not followed, so the identity is that of the link itself, just as the link
        // itself is what gets moved.
        EXPECT_EQ(
            ::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_BTIME, &sx),
            0)
            << show(path);
        desktop::ItemIdentity id{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino, {}};
        // The birth time is asked for, but the mask tells whether the file system supplied it; if
        // not, birthNs stays unset. Seconds and nanoseconds join into one number: 2 s and 5 ns
        // give 2000000005.
        if (sx.stx_mask & STATX_BTIME)
            id.birthNs = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
        return id;
    }

    TempTree tree;
    // Must be declared after tree, whose path it uses. Members are destroyed in reverse, so the
    // variable is put back before the folder is removed.
    ScopedEnv data{"XDG_DATA_HOME", tree / "data"};
};

TEST_F(TrashTest, AwkwardNamesGoToTheHomeTrashByteForByte) {
    for (const QByteArray& name : awkwardNames()) {
        SCOPED_TRACE(show(name));
        const QByteArray item = tree / "hits/" + name;
        // The content carries the name, so reading it back at the new place shows that the right
        // item arrived.
        writeBytes(item, "content of " + name);
        const desktop::TrashOutcome outcome = moveOne(item);
        ASSERT_TRUE(outcome.moved) << outcome.error;
        const QByteArray place = toBytes(outcome.placeInTrash);
        EXPECT_EQ(place, homeTrash() + "/files/" + name);
        EXPECT_FALSE(exists(item));
        EXPECT_EQ(readBytes(place), "content of " + name);
        EXPECT_EQ(infoPathOf(place), item);
    }
    // Nothing a shell would have read from a name has run.
    EXPECT_FALSE(exists(tree / "hits/pwned"));
    // A relative path, because a command run from a name could also have left its file in the
    // working folder.
    EXPECT_FALSE(exists("pwned"));
}

TEST_F(TrashTest, TwoItemsOfOneNameGetTwoPlaces) {
    makeFolder(tree / "hits/a");
    makeFolder(tree / "hits/b");
    writeBytes(tree / "hits/a/report.txt", "first");
    writeBytes(tree / "hits/b/report.txt", "second");
    // Shares only its stem with the other two. It must keep its plain name, as "report" and
    // "report.txt" do not clash.
    writeBytes(tree / "hits/b/report", "third");
    const auto outcomes = desktop::trash().moveToTrash(
        items({tree / "hits/a/report.txt", tree / "hits/b/report.txt", tree / "hits/b/report"}));
    ASSERT_EQ(outcomes.size(), 3);
    for (const auto& o : outcomes)
        ASSERT_TRUE(o.moved) << o.path.toStdString();
    EXPECT_EQ(toBytes(outcomes[0].placeInTrash), homeTrash() + "/files/report.txt");
    // The number goes before the extension, so the file keeps its type.
    EXPECT_EQ(toBytes(outcomes[1].placeInTrash), homeTrash() + "/files/report.2.txt");
    EXPECT_EQ(toBytes(outcomes[2].placeInTrash), homeTrash() + "/files/report");
    EXPECT_EQ(readBytes(toBytes(outcomes[0].placeInTrash)), "first");
    EXPECT_EQ(readBytes(toBytes(outcomes[1].placeInTrash)), "second");
    EXPECT_EQ(infoPathOf(toBytes(outcomes[1].placeInTrash)), tree / "hits/b/report.txt");
    // The list is in byte order, where "2" comes before "tr" and "tr" before "tx".
    EXPECT_EQ(
        entries(homeTrash() + "/info"),
        (QByteArrayList{"report.2.txt.trashinfo", "report.trashinfo", "report.txt.trashinfo"}));
}

TEST_F(TrashTest, AStrayEntryInTheTrashIsNeverReplaced) {
    makeFolder(homeTrash());
    // Only the files side is filled, so a free name in the info folder is not enough: the place
    // for the item has to be free as well.
    makeFolder(homeTrash() + "/files");
    writeBytes(homeTrash() + "/files/notes", "left there without an info file");
    writeBytes(tree / "hits/notes", "new");
    const desktop::TrashOutcome outcome = moveOne(tree / "hits/notes");
    ASSERT_TRUE(outcome.moved);
    // With no extension to keep, the number goes at the end.
    EXPECT_EQ(toBytes(outcome.placeInTrash), homeTrash() + "/files/notes.2");
    EXPECT_EQ(readBytes(homeTrash() + "/files/notes"), "left there without an info file");
    // No info file may be left for the stray entry, since it would give that entry the origin of
    // another item.
    EXPECT_FALSE(exists(homeTrash() + "/info/notes.trashinfo"));
}

TEST_F(TrashTest, ALinkIsMovedItselfDanglingOrNot) {
    writeBytes(tree / "hits/target", "kept");
    // The targets are absolute, so the links mean the same wherever they lie.
    makeLink(tree / "hits/target", tree / "hits/alias");
    makeLink(tree / "hits/gone", tree / "hits/dangling");
    const auto outcomes =
        desktop::trash().moveToTrash(items({tree / "hits/alias", tree / "hits/dangling"}));
    ASSERT_TRUE(outcomes[0].moved);
    ASSERT_TRUE(outcomes[1].moved);
    // isSymlink looks at the entry without following it, so this holds for the dangling link too.
    EXPECT_TRUE(isSymlink(toBytes(outcomes[0].placeInTrash)));
    EXPECT_TRUE(isSymlink(toBytes(outcomes[1].placeInTrash)));
    EXPECT_EQ(readBytes(tree / "hits/target"), "kept");
    EXPECT_FALSE(exists(tree / "hits/alias"));
    EXPECT_FALSE(exists(tree / "hits/dangling"));
}

TEST_F(TrashTest, AnItemThatCannotMoveStaysAndSaysWhy) {
    // The folder that holds the Trash cannot go into it.
    writeBytes(tree / "data/keep", "x");
    // The trash lies at data/Trash, so this would move a folder into its own subtree, which rename
    // refuses.
    const desktop::TrashOutcome holder = moveOne(tree / "data");
    EXPECT_FALSE(holder.moved);
    EXPECT_NE(holder.error, 0);
    EXPECT_TRUE(exists(tree / "data/keep"));
    // entries() also gives an empty list when the info folder was never made, so either outcome
    // passes.
    EXPECT_TRUE(entries(homeTrash() + "/info").isEmpty()) << "no info file is left behind";

    const desktop::TrashOutcome missing = moveOne(tree / "hits/never-there");
    EXPECT_FALSE(missing.moved);
    EXPECT_EQ(missing.error, ENOENT);
}

// Only the item that was looked at goes: one put in its place since stays where it is.
TEST_F(TrashTest, AnItemReplacedSinceItWasSeenStays) {
    struct Case {
        const char* name;
        std::function<void(const QByteArray& path)> change; // after the identity was taken
        bool moved;
        bool replaced;
        int error;
        bool keptAside = true; // a replaced item was set aside, not removed
    };
    const Case cases[] = {
        {"unchanged", [](const QByteArray&) {}, true, false, 0},
        {"written to: the same item", [](const QByteArray& p) { writeBytes(p, "more"); }, true,
         false, 0},
        {"another file",
         [this](const QByteArray& p) {
             // Renaming keeps the first file alive, so its inode stays in use and the new file has
             // to get a different one.
             ASSERT_EQ(::rename(p.constData(), (tree / "data/kept-aside").constData()), 0);
             writeBytes(p, "another");
         },
         false, true, 0},
        {"a folder of files",
         [this](const QByteArray& p) {
             // Set aside as above, but now an item of another type takes the path.
             ASSERT_EQ(::rename(p.constData(), (tree / "data/kept-aside").constData()), 0);
             makeFolder(p);
             for (int i = 0; i < 50; ++i)
                 writeBytes(p + "/f" + QByteArray::number(i), "x");
         },
         false, true, 0},
        {"gone", [](const QByteArray& p) { ASSERT_EQ(::unlink(p.constData()), 0); }, false, false,
         ENOENT},
        // A file system gives a freed inode to the next new file (ext4 does at once): only the
        // birth time tells them apart.
        {"made anew, on its own inode where the file system gives it again",
         [](const QByteArray& p) {
             const ino_t seen = identityOf(p).inode;
             QThread::msleep(20); // a new birth time, however coarse the clock
             // Made again at once, before anything else takes the freed inode.
             for (int attempt = 0; attempt < 200; ++attempt) {
                 // Unlinking frees the inode, unlike the renames above, so nothing is kept aside
                 // in this case.
                 ASSERT_EQ(::unlink(p.constData()), 0);
                 writeBytes(p, "another");
                 // Stops at the first file that got the old inode back, leaving the birth time as
                 // the only difference.
                 if (identityOf(p).inode == seen) return;
             }
             // Not a failure: the last file made still stands there with another inode, so the
             // item counts as replaced all the same.
             std::cout << "[ NOTE ] the inode was not given again: another inode tells\n";
         },
         false, true, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray item = tree / "hits/item";
        writeBytes(item, "seen");
        // Has to be taken before the change runs. Writing to the file truncates it in place, which
        // keeps inode and birth time, so that case still moves.
        const desktop::ItemIdentity seen = identityOf(item);
        c.change(item);
        // Reading a folder gives no bytes, so for the folder case the comparison below is empty on
        // both sides and only exists() tells that it stayed.
        const QByteArray before = exists(item) ? readBytes(item) : QByteArray();
        const auto outcomes = desktop::trash().moveToTrash({{fromBytes(item), seen}});
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes[0].moved, c.moved);
        EXPECT_EQ(outcomes[0].replaced, c.replaced);
        EXPECT_EQ(outcomes[0].error, c.error);
        if (c.replaced) {
            EXPECT_TRUE(exists(item)) << "what stands there now stays";
            EXPECT_EQ(readBytes(item), before);
            if (c.keptAside) {
                EXPECT_TRUE(exists(tree / "data/kept-aside")) << "the one seen is not looked for";
            }
        }
        // Items moved by earlier cases remain in the trash, so the two counts are compared with
        // each other and not with zero. After the second case, for example, both are 2.
        EXPECT_TRUE(entries(homeTrash() + "/info").size() == entries(homeTrash() + "/files").size())
            << "no info file is left behind";
        // The next case writes to the same path, which may now be a folder. The one set aside goes
        // too, or a later check for it could pass on a leftover. Removing what is not there does
        // no harm.
        std::filesystem::remove_all(item.toStdString());
        std::filesystem::remove_all((tree / "data/kept-aside").toStdString());
    }
}

// A second volume: a tmpfs mounted inside the temporary folder.
class VolumeTrashTest : public TrashTest {
protected:
    void SetUp() override {
        // The temporary folder must be checked first, as the mount point is made inside it.
        TrashTest::SetUp();
        mount.emplace(tree / "volume");
        // Skipping in SetUp also skips the test body, so the volume tests do not run without a
        // mount.
        if (!mount->ok()) GTEST_SKIP() << "no tmpfs can be mounted here";
        makeFolder(tree / "volume/deep");
    }
    // Unmounts while the temporary folder still stands, so that its later removal meets an
    // ordinary folder.
    void TearDown() override { mount.reset(); }
    QByteArray uid() const { return QByteArray::number(::geteuid()); }
    std::optional<TmpfsMount> mount;
};

TEST_F(VolumeTrashTest, ItemsOfAnotherVolumeGoToItsOwnTrash) {
    writeBytes(tree / "volume/deep/caf\xe9;x", "on the volume");
    const desktop::TrashOutcome outcome = moveOne(tree / "volume/deep/caf\xe9;x");
    ASSERT_TRUE(outcome.moved) << outcome.error;
    // The trash at the top of a volume carries the number of the effective user in its name.
    const QByteArray trashFolder = tree / "volume/.Trash-" + uid();
    EXPECT_EQ(toBytes(outcome.placeInTrash), trashFolder + "/files/caf\xe9;x");
    EXPECT_EQ(infoPathOf(toBytes(outcome.placeInTrash)), "deep/caf\xe9;x") << "relative to the top";
    struct stat st;
    ASSERT_EQ(::lstat(trashFolder.constData(), &st), 0);
    // Only the owner may enter, as the volume may be shared with other users.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_FALSE(exists(homeTrash())) << "the home trash is not touched";
}

// Reached through a link to a folder on the volume, an item goes to the trash at the top of the
// volume it really lies on, where trash tools look, never to one inside the linked folder.
TEST_F(VolumeTrashTest, AnItemReachedThroughALinkGoesToItsVolumesTopTrash) {
    makeFolder(tree / "volume/target");
    makeFolder(tree / "volume/target/er");
    // The item lies two folders below the volume's top, and the link is in the middle of its path
    // rather than its last part. The item itself is a plain file.
    writeBytes(tree / "volume/target/er/via-link.txt", "on the volume");
    makeLink(tree / "volume/target", tree / "hits/to-volume");
    // The outcome names the real place, and the temporary folder's own path may contain links, so
    // the expected top is resolved as well.
    char* real = ::realpath((tree / "volume").constData(), nullptr);
    ASSERT_NE(real, nullptr);
    const QByteArray top(real);
    ::free(real);

    const desktop::TrashOutcome outcome = moveOne(tree / "hits/to-volume/er/via-link.txt");
    ASSERT_TRUE(outcome.moved) << outcome.error;
    EXPECT_EQ(toBytes(outcome.placeInTrash), top + "/.Trash-" + uid() + "/files/via-link.txt");
    EXPECT_EQ(infoPathOf(toBytes(outcome.placeInTrash)), "target/er/via-link.txt")
        << "where it really lay, from the volume's top";
    // Neither the link's target nor its path may be taken for the top of the volume.
    EXPECT_FALSE(exists(tree / "volume/target/.Trash-" + uid()));
    EXPECT_FALSE(exists(tree / "volume/target/er/via-link.txt"));
    EXPECT_TRUE(isSymlink(tree / "hits/to-volume")) << "the link stays";
}

TEST_F(VolumeTrashTest, AStickySharedTrashIsUsedALinkedOneIsNot) {
    makeFolder(tree / "volume/.Trash");
    // Everyone may write here, and the sticky bit keeps users from removing each other's entries.
    // Each user gets a folder named by number inside.
    ASSERT_EQ(::chmod((tree / "volume/.Trash").constData(), 01777), 0);
    writeBytes(tree / "volume/a", "a");
    EXPECT_EQ(toBytes(moveOne(tree / "volume/a").placeInTrash),
              tree / "volume/.Trash/" + uid() + "/files/a");

    // A .Trash that is a link (or not sticky) could lead anywhere: the per-user one serves.
    ASSERT_EQ(::rename((tree / "volume/.Trash").constData(), (tree / "volume/old").constData()), 0);
    // The link leads to the very folder that was accepted a moment ago, so being a link is the
    // only reason left to pass it over.
    makeLink("old", tree / "volume/.Trash");
    writeBytes(tree / "volume/b", "b");
    EXPECT_EQ(toBytes(moveOne(tree / "volume/b").placeInTrash),
              tree / "volume/.Trash-" + uid() + "/files/b");
}

TEST_F(VolumeTrashTest, AVolumeWithoutAUsableTrashKeepsItsItems) {
    // A plain file takes the name, so the folder cannot be made, and there is no shared .Trash to
    // turn to.
    writeBytes(tree / "volume/.Trash-" + uid(), "a file where the trash folder would be");
    writeBytes(tree / "volume/stays", "x");
    const desktop::TrashOutcome outcome = moveOne(tree / "volume/stays");
    EXPECT_FALSE(outcome.moved);
    EXPECT_TRUE(exists(tree / "volume/stays"));
    EXPECT_FALSE(exists(homeTrash() + "/files/stays")) << "never copied to another volume";
}

TEST_F(VolumeTrashTest, RefusalTests) {
    writeBytes(tree / "volume/plain", "x");
    writeBytes(tree / "hits/plain", "x");
    EXPECT_TRUE(desktop::isVolumeRoot(QStringLiteral("/")));
    // The folder is the mount point of the tmpfs and so the top of a volume, while "hits" below is
    // an ordinary folder.
    EXPECT_TRUE(desktop::isVolumeRoot(fromBytes(tree / "volume")));
    EXPECT_FALSE(desktop::isVolumeRoot(fromBytes(tree / "volume/plain")));
    EXPECT_FALSE(desktop::isVolumeRoot(fromBytes(tree / "hits")));
    EXPECT_FALSE(moveOne(tree / "volume").moved) << "a volume root never moves";

    // Checked first while writable, so the refusal below can only come from the remount.
    EXPECT_TRUE(desktop::userMayMove(fromBytes(tree / "volume/plain")));
    ASSERT_TRUE(mount->setReadOnly(true));
    EXPECT_FALSE(desktop::userMayMove(fromBytes(tree / "volume/plain")));
    // The move itself has to fail too and leave the item, not just the question asked beforehand.
    const desktop::TrashOutcome outcome = moveOne(tree / "volume/plain");
    EXPECT_FALSE(outcome.moved);
    EXPECT_TRUE(exists(tree / "volume/plain"));
    ASSERT_TRUE(mount->setReadOnly(false));
}

TEST_F(TrashTest, WhatLiesInATrash) {
    const QString home = fromBytes(homeTrash());
    // The home trash follows XDG_DATA_HOME, which the fixture has set.
    EXPECT_EQ(desktop::homeTrashFolder(), home);
    // Whole path parts are compared, so "old.trash.d" is no trash. Case counts for the home trash,
    // where "data/trash" does not match "data/Trash", but not for a volume's, where ".TRASH" does.
    const struct {
        QString path;
        bool inTrash;
    } cases[] = {
        {home, true},
        {home + "/files/x", true},
        {home + "x/files/y", false}, // a neighbour of the trash, not inside it
        {fromBytes(tree / "data/trash/x"), false},
        {QStringLiteral("/media/usb/.Trash-1000/files/a"), true},
        {QStringLiteral("/media/usb/.Trash/1000/files/a"), true},
        {QStringLiteral("/media/usb/.TRASH/1000/files/a"), true},
        {QStringLiteral("/home/u/notes.TRASH"), false}, // only named so: it may be deleted
        {QStringLiteral("/home/u/old.trash.d/x"), false},
        {QStringLiteral("/home/u/notes.txt"), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktop::isInTrash(c.path), c.inTrash) << c.path.toStdString();
}

} // namespace
