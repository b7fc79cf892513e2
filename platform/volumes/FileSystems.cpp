#include "platform/volumes/FileSystems.h"

namespace platform::volumes {

namespace {

struct NativeFileSystem {
    const char* type;
    unsigned long magic;
};

constexpr NativeFileSystem kNative[] = {
    {"ext2", 0xEF53},         {"ext3", 0xEF53},      {"ext4", 0xEF53},
    {"xfs", 0x58465342},      {"btrfs", 0x9123683E}, {"f2fs", 0xF2F52010},
    {"bcachefs", 0xCA451A4E}, {"jfs", 0x3153464A},   {"nilfs2", 0x3434},
    {"reiserfs", 0x52654973}, {"tmpfs", 0x01021994}, {"overlay", 0x794C7630},
    {"rootfs", 0x858458F6}, // the first root, a ramfs
};

} // namespace

bool isNativeFileSystem(const QString& type) {
    for (const NativeFileSystem& fs : kNative)
        if (type == QLatin1String(fs.type)) return true;
    return false;
}

bool isNativeFileSystemMagic(unsigned long magic) {
    for (const NativeFileSystem& fs : kNative)
        if (magic == fs.magic) return true;
    return false;
}

} // namespace platform::volumes
