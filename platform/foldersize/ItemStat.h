// What the file system says of one item, read without following a symbolic link.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace ItemStat {

struct Facts {
    bool isFolder = false;
    bool isAlias = false;            // a symbolic link
    qint64 size = 0;                 // bytes; for a link, the length of its target text
    qint64 modificationTime = 0;     // seconds since the epoch
    std::optional<qint64> birthTime; // seconds since the epoch, where the file system keeps it
};

// The facts of the item at path (statx, not following a final link); nothing when the item is
// not there or cannot be examined.
std::optional<Facts> read(const QString& path);

// Sets the access and modification times (seconds since the epoch) of the item at path itself,
// not of a link's target. False when that fails.
bool setTimes(const QString& path, qint64 accessSecs, qint64 modificationSecs);

} // namespace ItemStat
