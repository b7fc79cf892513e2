// What the permissions popup and the information window tell about an item: owner, group,
// dates and access rights, read from the item itself (a link stands for itself).
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace platform::desktop {

// Access of one class of users: bit 0 search, bit 1 read, bit 2 write.
enum AccessBits : quint8 { AccessSearch = 1, AccessRead = 2, AccessWrite = 4 };

struct ItemFacts {
    QString path;
    QString owner; // the owner's user name, or its number where the system has no name for it
    QString group; // likewise for the group
    quint32 ownerId = 0;
    quint32 groupId = 0;
    quint32 mode = 0; // st_mode: type and permission bits
    qint64 size = 0;  // a link's own size
    bool isFolder = false;
    bool isLink = false;
    QDateTime created; // birth time where the file system keeps one, else the modification date
    bool hasBirthTime = false;
    QDateTime modified;
    QDateTime accessed;
    // The current user's own access to the item (a link's target decides for a link).
    quint8 userAccess = 0;

    // One byte per class, as the popup reads it: the user's own access in bits 24-31,
    // everyone's in 16-23, the group's in 8-15 and the owner's in 0-7.
    quint32 accessWord() const;
};

// The facts of the item at `path`, not following a link; none when nothing is there.
std::optional<ItemFacts> itemFacts(const QString& path);

// The name of user `uid`, or its number as text where the system has none.
QString userName(quint32 uid);
// The name of group `gid`, or its number as text where the system has none.
QString groupName(quint32 gid);

} // namespace platform::desktop
