#include "platform/volumes/Volumes.h"

#include "platform/paths/PathBytes.h"
#include "platform/volumes/FileSystems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace platform::volumes {

namespace {

// Kernel and desktop file systems that hold no user files.
const QSet<QString>& pseudoTypes() {
    static const QSet<QString> types{
        "proc",       "sysfs",           "devtmpfs",    "devpts",     "cgroup",        "cgroup2",
        "securityfs", "pstore",          "debugfs",     "tracefs",    "configfs",      "fusectl",
        "mqueue",     "hugetlbfs",       "bpf",         "autofs",     "binfmt_misc",   "rpc_pipefs",
        "nsfs",       "efivarfs",        "selinuxfs",   "ramfs",      "squashfs",      "devfs",
        "usbfs",      "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "fuse.snapfuse", "rootfs",
    };
    return types;
}

bool isUnder(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

bool inSystemFolder(const QString& mountPoint) {
    if (isUnder(mountPoint, QStringLiteral("/run/media"))) return false;
    for (const char* folder : {"/proc", "/sys", "/dev", "/run"}) {
        if (isUnder(mountPoint, QString::fromLatin1(folder))) return true;
    }
    return false;
}

// Mount table fields escape blank, tab, newline and backslash as \ooo.
QString decodeField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out.append(char(((a - '0') << 6) | ((b - '0') << 3) | (d - '0')));
                i += 3;
                continue;
            }
        }
        out.append(c);
    }
    return paths::fromBytes(out);
}

// udev names label links with unsafe bytes as \xNN.
QString decodeLabel(const QString& linkName) {
    const QByteArray raw = paths::toBytes(linkName);
    QByteArray out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\\' && i + 3 < raw.size() && raw[i + 1] == 'x') {
            bool ok = false;
            const int value = raw.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(char(value));
                i += 3;
                continue;
            }
        }
        out.append(raw[i]);
    }
    return paths::fromBytes(out);
}

struct LabelLink {
    QString label;
    QString device; // canonical path of the device node
    dev_t rdev = 0;
};

QList<LabelLink> readLabels(const QString& folder) {
    QList<LabelLink> links;
    if (folder.isEmpty()) return links;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString target = entry.canonicalFilePath();
        if (target.isEmpty()) continue;
        LabelLink link{decodeLabel(entry.fileName()), target, 0};
        struct stat st {};
        if (::stat(paths::toBytes(target).constData(), &st) == 0 && S_ISBLK(st.st_mode))
            link.rdev = st.st_rdev;
        links.append(link);
    }
    return links;
}

QString labelFor(const VolumeInfo& volume, const QList<LabelLink>& labels) {
    if (labels.isEmpty() || !volume.source.startsWith('/')) return QString();
    const QString canonical = QFileInfo(volume.source).canonicalFilePath();
    const QString source = canonical.isEmpty() ? volume.source : canonical;
    const dev_t dev = makedev(volume.major, volume.minor);
    for (const LabelLink& link : labels) {
        if (link.device == source || (link.rdev != 0 && volume.major != 0 && link.rdev == dev))
            return link.label;
    }
    return QString();
}

QString readSmallFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromLatin1(file.read(64)).trimmed();
}

VolumeInfo rootStandIn() {
    VolumeInfo root;
    root.root = QStringLiteral("/");
    root.mountPoint = QStringLiteral("/");
    root.displayName = QStringLiteral("/");
    return root;
}

} // namespace

QList<VolumeInfo> parseMountInfo(const QByteArray& text) {
    QList<VolumeInfo> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        const qsizetype dash = fields.indexOf("-");
        if (fields.size() < 6 || dash < 6 || dash + 2 >= fields.size()) continue;
        VolumeInfo v;
        bool okId = false, okParent = false, okMajor = false, okMinor = false;
        v.mountId = fields[0].toInt(&okId);
        v.parentId = fields[1].toInt(&okParent);
        const QList<QByteArray> dev = fields[2].split(':');
        if (dev.size() == 2) {
            v.major = dev[0].toUInt(&okMajor);
            v.minor = dev[1].toUInt(&okMinor);
        }
        if (!okId || !okParent || !okMajor || !okMinor) continue;
        v.root = decodeField(fields[3]);
        v.mountPoint = decodeField(fields[4]);
        if (!v.mountPoint.startsWith('/')) continue;
        v.fsType = decodeField(fields[dash + 1]);
        v.source = decodeField(fields[dash + 2]);
        v.displayName = v.mountPoint;
        entries.append(v);
    }
    return entries;
}

VolumeProbe systemProbe() {
    VolumeProbe probe;
    probe.isDirectory = [](const QString& path) {
        struct stat st {};
        return ::stat(paths::toBytes(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    };
    probe.isRemovable = [](quint32 major, quint32 minor) {
        if (major == 0) return false;
        const QString dev = QFileInfo(QStringLiteral("/sys/dev/block/%1:%2").arg(major).arg(minor))
                                .canonicalFilePath();
        if (dev.isEmpty()) return false;
        // A partition carries the flag on its disk, one folder up.
        const QString disk = QFileInfo::exists(dev + "/partition") ? QFileInfo(dev).path() : dev;
        return readSmallFile(disk + "/removable") == QLatin1String("1");
    };
    probe.labelsFolder = QStringLiteral("/dev/disk/by-label");
    return probe;
}

QList<VolumeInfo> selectVolumes(const QList<VolumeInfo>& entries, const VolumeProbe& probe) {
    // A mount is hidden when the same point is mounted again later, and so is everything
    // mounted inside a hidden mount (parents come before their children in the table).
    QSet<int> hidden;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const VolumeInfo& e = entries[i];
        bool covered = hidden.contains(e.parentId);
        for (qsizetype j = i + 1; j < entries.size() && !covered; ++j)
            covered = entries[j].mountPoint == e.mountPoint;
        if (covered) hidden.insert(e.mountId);
    }

    const QList<LabelLink> labels = readLabels(probe.labelsFolder);
    QList<VolumeInfo> listed;
    bool haveRoot = false;
    for (const VolumeInfo& e : entries) {
        if (hidden.contains(e.mountId)) continue;
        const bool isRoot = e.mountPoint == QLatin1String("/");
        if (!isRoot) {
            if (pseudoTypes().contains(e.fsType) || inSystemFolder(e.mountPoint)) continue;
            // Memory and overlay file systems are only volumes as /tmp or as the root; elsewhere
            // they are runtime or container plumbing.
            if (e.fsType == QLatin1String("tmpfs") && e.mountPoint != QLatin1String("/tmp"))
                continue;
            if (e.fsType == QLatin1String("overlay")) continue;
            if (probe.isDirectory && !probe.isDirectory(e.mountPoint)) continue;
            // A bind mount of a folder of a volume already listed repeats its files. Btrfs
            // subvolumes share a device number but are separate trees, so they stay.
            bool repeat = false;
            if (e.fsType != QLatin1String("btrfs")) {
                for (const VolumeInfo& s : listed) {
                    if (s.major == e.major && s.minor == e.minor && s.fsType == e.fsType &&
                        isUnder(e.root, s.root)) {
                        repeat = true;
                        break;
                    }
                }
            }
            if (repeat) continue;
        }
        haveRoot = haveRoot || isRoot;

        VolumeInfo v = e;
        v.label = labelFor(v, labels);
        v.displayName = v.label.isEmpty() ? v.mountPoint : v.label;
        v.removable = isUnder(v.mountPoint, QStringLiteral("/media")) ||
                      isUnder(v.mountPoint, QStringLiteral("/run/media")) ||
                      (probe.isRemovable && probe.isRemovable(v.major, v.minor));
        v.catalogSearch = isNativeFileSystem(v.fsType) && !v.removable;
        listed.append(v);
    }
    if (!haveRoot) listed.prepend(rootStandIn());
    return listed;
}

const QList<VolumeInfo>& mounted() {
    static const QList<VolumeInfo> list = [] {
        QFile file(QStringLiteral("/proc/self/mountinfo"));
        QByteArray text;
        if (file.open(QIODevice::ReadOnly))
            text = file.readAll(); // a proc file: its size is 0, so read to the end
        return selectVolumes(parseMountInfo(text), systemProbe());
    }();
    return list;
}

std::optional<QString> volumeName(const VolumeInfo& volume) {
    struct statvfs info {};
    if (volume.mountPoint.isEmpty() ||
        ::statvfs(paths::toBytes(volume.mountPoint).constData(), &info) != 0)
        return std::nullopt;
    return volume.displayName;
}

} // namespace platform::volumes
