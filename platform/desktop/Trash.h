// The freedesktop.org Trash: the home trash for items on the home file system, the trash at
// the top of their own volume for the others. Items are moved, never copied.
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace platform::desktop {

// Which item a path named when it was looked at: its device (as stat gives st_dev), inode and,
// where the file system keeps one, birth time.
struct ItemIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    // Nanoseconds since 1970 UTC. An inode number freed by a deletion is soon given to the next
    // item made there: the birth time tells the two apart.
    std::optional<qint64> birthNs;
    bool operator==(const ItemIdentity&) const = default;
    // The same item as `other`: device and inode, and the birth time where both know one.
    bool sameItemAs(const ItemIdentity& other) const {
        return device == other.device && inode == other.inode &&
               (!birthNs || !other.birthNs || *birthNs == *other.birthNs);
    }
};

// One item to move: its path and, where known, the item that must still stand there.
struct TrashItem {
    QString path;
    std::optional<ItemIdentity> expected; // none: whatever stands at the path goes
};

// What became of one item handed to the Trash.
struct TrashOutcome {
    QString path;          // the item as it was handed over
    bool moved = false;    // it now lies in a trash folder
    QString placeInTrash;  // where it lies now (under a trash's files/), when moved
    int error = 0;         // errno of the failing step, when not moved (ENOENT: nothing there)
    bool replaced = false; // another item stands at the path now; it was left alone
};

class Trash {
public:
    virtual ~Trash() = default;
    // Moves each item to the trash of the volume it really lies on (its folder followed through
    // any links on the way), in the order given; a symbolic link is moved itself, dangling or
    // not. An item whose identity is not the one expected stays, as `replaced`; the check is
    // made on the folder's descriptor just before the move. Two items of one name never take
    // one place: each gets a name of its own in the trash. One outcome per item, in order.
    virtual QList<TrashOutcome> moveToTrash(const QList<TrashItem>& items) = 0;
};

// The identity of the item at `path` itself (a link not followed), with its birth time where
// the file system keeps one; none when nothing is there.
std::optional<ItemIdentity> identityAt(const QString& path);

// The Trash in use: the freedesktop Trash unless a test has put another in place.
Trash& trash();

// Puts `replacement` in place of the freedesktop Trash; nullptr restores it. The caller keeps
// ownership and restores before it goes.
void setTrash(Trash* replacement);

// The home trash folder: $XDG_DATA_HOME/Trash ($XDG_DATA_HOME when absolute, else
// ~/.local/share), read now.
QString homeTrashFolder();

// True when `path` is or lies in a trash: the home trash folder `homeTrash` (compared exactly),
// or a folder named ".trash" (any letter case, so every volume's .Trash too) or ".Trash-UID".
// A file merely named "notes.trash.bak" is not in a trash. The listing's trash filter and the
// delete refusal both ask this, so they always agree.
bool isInTrash(const QString& path, const QString& homeTrash);

// The same with homeTrashFolder().
bool isInTrash(const QString& path);

// True when `path` is the top of a mounted file system ("/" included).
bool isVolumeRoot(const QString& path);

// True when the current user may move the item at `path` out of its folder: the folder is
// writable and searchable for us on a writable file system, its sticky bit (if set) lets us
// move this item, and neither the item nor the folder is immutable or append-only.
bool userMayMove(const QString& path);

} // namespace platform::desktop
