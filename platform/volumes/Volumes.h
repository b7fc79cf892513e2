// The mounted volumes the user can search, read once from /proc/self/mountinfo at start-up.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace platform::volumes {

// One mounted file system.
struct VolumeInfo {
    int mountId = -1;
    int parentId = -1;
    quint32 major = 0; // device number of the file system, as the mount table gives it
    quint32 minor = 0;
    QString root;               // folder of the file system mounted here ("/" for the whole of it)
    QString mountPoint;         // absolute path
    QString fsType;             // "ext4", "nfs4", "fuse.sshfs", ...
    QString source;             // "/dev/sda1", "server:/export", "tmpfs", ...
    QString label;              // file-system label, "" when it has none
    QString displayName;        // the label where there is one, else the mount point
    bool catalogSearch = false; // whole-volume catalog search: native local Linux file systems
    bool removable = false;     // on a removable device or mounted as removable media
};

// The volumes listed at start-up, in mount order. Read on the first call and kept for the run,
// so an index into it keeps naming the same volume whatever is mounted later. Never empty:
// "/" is always listed.
const QList<VolumeInfo>& mounted();

// The volume's name as it is shown in the scope controls, read afresh from the volume.
// Returns nullopt when the volume cannot be read any more (unmounted, no access).
std::optional<QString> volumeName(const VolumeInfo& volume);

// Every line of a mountinfo text as a raw entry (label empty, displayName = mount point,
// catalogSearch/removable false). Octal escapes such as \040 are decoded; malformed lines
// are skipped.
QList<VolumeInfo> parseMountInfo(const QByteArray& text);

// What the selection asks of the running system; tests give fakes.
struct VolumeProbe {
    // Whether the path is a folder (a bind-mounted file is not a volume).
    std::function<bool(const QString& path)> isDirectory;
    // Whether the block device major:minor is removable.
    std::function<bool(quint32 major, quint32 minor)> isRemovable;
    // Folder of label links, each named after a label and pointing at its device node.
    QString labelsFolder;
};

// The probe over the real system: /sys, /dev/disk/by-label.
VolumeProbe systemProbe();

// The searchable volumes among raw mount entries: leaves out pseudo and virtual file
// systems, mounts under /proc, /sys, /dev and /run (but /run/media), files mounted over
// files, mounts hidden by a later mount on the same point and repeats of a part of a volume
// already listed; keeps "/" always (made up when the table has none). Fills in label,
// displayName, catalogSearch and removable.
QList<VolumeInfo> selectVolumes(const QList<VolumeInfo>& entries, const VolumeProbe& probe);

} // namespace platform::volumes
