#include "platform/volumes/Volumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform::volumes;

TEST(MountInfo, ParsesFieldsAndEscapes) {
    const QByteArray text =
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "40 28 8:17 / /media/u/MY\\040STICK rw - vfat /dev/sdb1 rw,uid=1000\n"
        "41 28 0:52 /sub\\134dir /mnt/a\\011b rw master:3 propagate_from:2 - fuse.sshfs "
        "me@host:/x\\040y rw\n"
        "garbage line\n"
        "42 28 x:1 / /mnt/bad rw - ext4 /dev/sdz rw\n"
        "43 28 8:1 / relative rw - ext4 /dev/sdy rw\n"
        "\n";
    const QList<VolumeInfo> got = parseMountInfo(text);
    ASSERT_EQ(got.size(), 3);

    EXPECT_EQ(got[0].mountId, 28);
    EXPECT_EQ(got[0].parentId, 1);
    EXPECT_EQ(got[0].major, 254u);
    EXPECT_EQ(got[0].minor, 0u);
    EXPECT_EQ(got[0].mountPoint, "/");
    EXPECT_EQ(got[0].fsType, "ext4");
    EXPECT_EQ(got[0].source, "/dev/vda");

    EXPECT_EQ(got[1].mountPoint, "/media/u/MY STICK");
    EXPECT_EQ(got[1].displayName, "/media/u/MY STICK");

    EXPECT_EQ(got[2].root, "/sub\\dir");
    EXPECT_EQ(got[2].mountPoint, "/mnt/a\tb");
    EXPECT_EQ(got[2].fsType, "fuse.sshfs");
    EXPECT_EQ(got[2].source, "me@host:/x y");
}

// A desktop's mount table with the usual noise; %D is the fake /dev of the test.
TEST(MountInfo, SelectsSearchableVolumes) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath("dev") && dir.mkpath("by-label"));
    for (const char* node : {"sda2", "sda3", "sdb1", "sdc1"}) {
        QFile f(dir.filePath(QString("dev/") + node));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(dir.filePath("dev/sda2"), dir.filePath("by-label/System")));
    ASSERT_TRUE(QFile::link(dir.filePath("dev/sda3"), dir.filePath("by-label/home")));
    ASSERT_TRUE(QFile::link(dir.filePath("dev/sdb1"), dir.filePath("by-label/MY\\x20STICK")));

    QByteArray text = "22 28 0:21 / /proc rw - proc proc rw\n"
                      "23 28 0:22 / /sys rw - sysfs sysfs rw\n"
                      "28 1 8:2 / / rw shared:1 - ext4 %D/sda2 rw\n"
                      "24 28 0:6 / /dev rw - devtmpfs devtmpfs rw\n"
                      "25 28 0:23 / /run rw - tmpfs tmpfs rw\n"
                      "26 25 0:40 / /run/user/1000 rw - tmpfs tmpfs rw\n"
                      "27 26 0:41 / /run/user/1000/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n"
                      "29 23 0:24 / /sys/fs/cgroup rw - cgroup2 cgroup2 rw\n"
                      "30 28 0:25 / /tmp rw - tmpfs tmpfs rw\n"
                      "31 28 0:26 / /mnt/scratch rw - tmpfs tmpfs rw\n"
                      "32 28 8:3 / /home rw - ext4 %D/sda3 rw\n"
                      "33 28 0:50 / /net rw - nfs4 server:/export rw\n"
                      "34 28 0:51 / /mnt/remote rw - fuse.sshfs me@host: rw\n"
                      "35 28 8:5 /containers/x/hosts /etc/hosts rw - ext4 /dev/sda5 rw\n"
                      "36 32 8:3 /u/data /srv/data rw - ext4 %D/sda3 rw\n"
                      "37 28 0:45 /@ /mnt/b rw - btrfs /dev/sdd rw\n"
                      "38 28 0:45 /@snap /mnt/b2 rw - btrfs /dev/sdd rw\n"
                      "39 28 7:1 / /snap/core/1 ro - squashfs /dev/loop1 ro\n"
                      "40 28 0:60 / /var/lib/docker/overlay2/x/merged rw - overlay overlay rw\n"
                      "41 28 8:65 / /mnt/stack rw - ext4 /dev/sde1 rw\n"
                      "42 41 8:66 / /mnt/stack/inner rw - ext4 /dev/sde2 rw\n"
                      "43 28 8:81 / /mnt/stack rw - xfs /dev/sdf1 rw\n"
                      "44 25 8:33 / /run/media/u/Backup rw - ext4 %D/sdc1 rw\n"
                      "45 28 8:17 / /media/u/MY\\040STICK rw - vfat %D/sdb1 rw\n"
                      "46 28 8:49 / /mnt/usbdisk rw - ext4 /dev/sdd1 rw\n";
    text.replace("%D", QFile::encodeName(dir.filePath("dev")));

    VolumeProbe probe;
    probe.isDirectory = [](const QString& path) { return path != "/etc/hosts"; };
    probe.isRemovable = [](quint32 major, quint32 minor) { return major == 8 && minor == 49; };
    probe.labelsFolder = dir.filePath("by-label");

    struct Expected {
        QString mountPoint, displayName;
        bool catalogSearch;
    };
    const QList<Expected> expected = {
        {"/", "System", true},
        {"/tmp", "/tmp", true},
        {"/home", "home", true}, // the opening step leaves "home" out, the list keeps its index
        {"/net", "/net", false},
        {"/mnt/remote", "/mnt/remote", false},
        {"/mnt/b", "/mnt/b", true},
        {"/mnt/b2", "/mnt/b2", true},
        {"/mnt/stack", "/mnt/stack", true},
        {"/run/media/u/Backup", "/run/media/u/Backup", false},
        {"/media/u/MY STICK", "MY STICK", false},
        {"/mnt/usbdisk", "/mnt/usbdisk", false},
    };
    const QList<VolumeInfo> got = selectVolumes(parseMountInfo(text), probe);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(qPrintable(expected[i].mountPoint));
        EXPECT_EQ(got[i].mountPoint, expected[i].mountPoint);
        EXPECT_EQ(got[i].displayName, expected[i].displayName);
        EXPECT_EQ(got[i].catalogSearch, expected[i].catalogSearch);
    }
    EXPECT_EQ(got[7].fsType, "xfs"); // the mount on top, not the one it hides
    EXPECT_TRUE(got[8].removable);
    EXPECT_TRUE(got[10].removable);
}

TEST(MountInfo, RootIsAlwaysListed) {
    VolumeProbe probe; // nothing to probe
    struct Case {
        const char* name;
        QByteArray text;
        QString fsType;
    };
    const Case cases[] = {
        {"unreadable table", "", ""},
        {"no root in the table", "30 1 0:25 / /tmp rw - tmpfs tmpfs rw\n", ""},
        {"root of a pseudo type", "1 0 0:1 / / rw - rootfs rootfs rw\n", "rootfs"},
        {"container root", "1 0 0:70 / / rw - overlay overlay rw\n", "overlay"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<VolumeInfo> got = selectVolumes(parseMountInfo(c.text), probe);
        ASSERT_FALSE(got.isEmpty());
        EXPECT_EQ(got[0].mountPoint, "/");
        EXPECT_EQ(got[0].displayName, "/");
        EXPECT_EQ(got[0].fsType, c.fsType);
    }
}

// A volume that cannot be read when it is listed gives no name, so the listing skips it.
TEST(Volumes, NameOfAVolumeThatFails) {
    QTemporaryDir tmp;
    VolumeInfo there;
    there.mountPoint = tmp.path();
    there.displayName = "Data";
    EXPECT_EQ(volumeName(there), std::optional<QString>("Data"));

    VolumeInfo gone = there;
    gone.mountPoint = tmp.filePath("unmounted");
    EXPECT_EQ(volumeName(gone), std::nullopt);
}

TEST(Volumes, MountedIsReadOnceAndHoldsRoot) {
    const QList<VolumeInfo>& first = mounted();
    ASSERT_FALSE(first.isEmpty());
    EXPECT_EQ(&first, &mounted());
    bool root = false;
    for (const VolumeInfo& v : first) {
        root = root || v.mountPoint == "/";
        EXPECT_FALSE(v.mountPoint.startsWith("/proc") || v.mountPoint.startsWith("/sys"))
            << qPrintable(v.mountPoint);
    }
    EXPECT_TRUE(root);
}
