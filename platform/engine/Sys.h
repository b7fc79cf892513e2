// Thin wrappers over the Linux calls the catalog engine walks with: directory opens that refuse
// symbolic links and mount crossings, raw getdents64, and statx without following links.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace platform::engine::sys {

// One raw directory entry as getdents64 lays it out.
struct DirEntry64 {
    std::uint64_t d_ino;
    std::int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

// Opens a folder to walk from (following symbolic links in the path), at any length of path.
// Returns the fd, or -errno.
int openRoot(const char* path);

// Opens the sub-folder `name` of the folder dirfd without following a symbolic link and without
// leaving dirfd's mount. rootMountId/rootDev identify that mount for kernels without openat2.
// Returns the fd, or -errno (EXDEV for a mount point, ELOOP or ENOTDIR for a link).
int openChild(int dirfd, const char* name, std::uint64_t rootMountId, std::uint64_t rootDev);

// Opens the folder at relPath (components separated by "/") below the folder rootfd, on the same
// terms as openChild, at any length of relPath. Returns the fd, or -errno.
int openBelow(int rootfd, std::string_view relPath, std::uint64_t rootMountId,
              std::uint64_t rootDev);

// getdents64 into buf; the byte count read, 0 at the end, or -errno.
long readEntries(int fd, void* buf, std::size_t size);

// statx of name in dirfd (or of dirfd itself when name is ""), never following a link nor
// triggering an automount. Returns 0 or -errno.
int statAt(int dirfd, const char* name, unsigned mask, struct statx* out);

void closeFd(int fd);

// Makes this process behave like a system without openat2 (before Linux 5.6, or behind a seccomp
// filter), or like a file system whose directory entries carry no type (DT_UNKNOWN), so that the
// fallbacks for both can be tested here. Process-wide; off by default.
void simulateNoOpenat2(bool on);
void simulateUnknownEntryTypes(bool on);

} // namespace platform::engine::sys
