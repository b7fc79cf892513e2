// Which file systems the whole-volume catalog search serves: the native local Linux ones, known
// by the mount table's type name or by statfs's magic number, from one table.
#pragma once

#include <QString>

namespace platform::volumes {

// The mount table's type ("ext4", "xfs", ...) names a native local Linux file system.
bool isNativeFileSystem(const QString& type);

// The statfs f_type of a file system is that of a native local Linux file system.
bool isNativeFileSystemMagic(unsigned long magic);

} // namespace platform::volumes
