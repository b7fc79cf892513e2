/*
 * Opens folders by descriptor for a walk, then lists and examines what they hold. openRoot gives
 * the starting descriptor; openChild and openBelow go down from it, trying openat2 through
 * openResolved and turning to openat plus a mount comparison when that answers -ENOSYS. The answer
 * is kept in a process-wide flag, so later opens skip the failing call. Descriptors passed in stay
 * open and remain the caller's, while intermediate ones opened on the way down are closed as soon
 * as the next step has been tried.
 */
#include "platform/engine/Sys.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <climits>

#include <dirent.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::engine::sys {

namespace {

// O_NOFOLLOW guards only the last component of a name, which is why the openat fallback has to be
// given one component at a time.
constexpr int kDirFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW;

// openat2 is missing on kernels before 5.6 and behind some seccomp filters.
std::atomic<bool> gNoOpenat2{false};
// Kept apart from gNoOpenat2 so that switching the simulation off does not erase what the kernel
// really answered.
std::atomic<bool> gSimulateNoOpenat2{false};
std::atomic<bool> gUnknownTypes{false};

// Without openat2: open, then compare the mount (or the device where the mount ID is unknown).
int openChildCompat(int dirfd, const char* name, std::uint64_t rootMountId, std::uint64_t rootDev) {
    int fd;
    do {
        fd = ::openat(dirfd, name, kDirFlags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -errno;
    struct statx st;
    if (statAt(fd, "", STATX_MNT_ID, &st) != 0) {
        ::close(fd);
        return -EIO;
    }
    // A zero rootMountId means the root's ID is unknown. IDs are compared only when both sides
    // have one; otherwise the device numbers decide.
    const bool sameMount = (st.stx_mask & STATX_MNT_ID) && rootMountId
                               ? st.stx_mnt_id == rootMountId
                               : makedev(st.stx_dev_major, st.stx_dev_minor) == rootDev;
    if (!sameMount) {
        ::close(fd);
        return -EXDEV;
    }
    return fd;
}

} // namespace

int openRoot(const char* path) {
    // Unlike kDirFlags this has no O_NOFOLLOW, because links in the starting path are to be
    // followed.
    constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    const std::string_view whole(path);
    // A path longer than the kernel takes in one call is opened a run of whole components at a
    // time, each relative to the folder before it.
    int fd = AT_FDCWD;
    std::string_view rest = whole;
    // The leading slash is taken off and "/" opened first, since openat ignores its folder
    // descriptor for an absolute name.
    if (whole.size() >= PATH_MAX && whole.front() == '/') {
        do {
            fd = ::open("/", kFlags);
        } while (fd < 0 && errno == EINTR);
        if (fd < 0) return -errno;
        rest.remove_prefix(1);
    }
    std::string piece;
    while (!rest.empty()) {
        std::size_t cut = rest.size();
        if (cut >= PATH_MAX) {
            // Searching back from index PATH_MAX - 1 leaves room for the final zero: with PATH_MAX
            // at 4096, a slash at index 4095 gives a piece of 4095 bytes. No slash in that range
            // means a single component is too long to pass.
            cut = rest.rfind('/', PATH_MAX - 1);
            if (cut == std::string_view::npos || cut == 0) {
                if (fd != AT_FDCWD) ::close(fd);
                return -ENAMETOOLONG;
            }
        }
        piece.assign(rest.substr(0, cut));
        rest = cut < rest.size() ? rest.substr(cut + 1) : std::string_view();
        if (piece.empty()) continue;
        int next;
        do {
            next = ::openat(fd, piece.c_str(), kFlags);
        } while (next < 0 && errno == EINTR);
        // Saved before the close below, which may overwrite errno.
        const int err = errno;
        if (fd != AT_FDCWD) ::close(fd);
        if (next < 0) return -err;
        fd = next;
    }
    // fd is still AT_FDCWD only when the path was empty, as any other path has opened something or
    // returned by now.
    return fd == AT_FDCWD ? -ENOENT : fd;
}

namespace {

// openat2 with every component refusing links and mount crossings; -ENOSYS where it is missing.
int openResolved(int dirfd, const char* path) {
    if (gNoOpenat2.load(std::memory_order_relaxed) ||
        gSimulateNoOpenat2.load(std::memory_order_relaxed))
        return -ENOSYS;
    // Zeroed because openat2 rejects a nonzero mode when no file is being created.
    struct open_how how {};
    how.flags = kDirFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS | RESOLVE_NO_XDEV;
    long fd;
    do {
        fd = ::syscall(SYS_openat2, dirfd, path, &how, sizeof how);
    } while (fd < 0 && (errno == EINTR || errno == EAGAIN));
    if (fd >= 0) return int(fd);
    if (errno == ENOSYS) gNoOpenat2.store(true, std::memory_order_relaxed);
    return -errno;
}

// Without openat2, one component at a time.
int openComponents(int dirfd, const std::string& path, std::uint64_t rootMountId,
                   std::uint64_t rootDev) {
    int fd = dirfd;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string::npos) end = path.size();
        const std::string name = path.substr(at, end - at);
        at = end + 1;
        if (name.empty()) continue;
        const int next = openChildCompat(fd, name.c_str(), rootMountId, rootDev);
        // The previous step's descriptor is finished with whether or not the next open worked;
        // dirfd itself belongs to the caller.
        if (fd != dirfd) ::close(fd);
        if (next < 0) return next;
        fd = next;
    }
    return fd == dirfd ? ::fcntl(dirfd, F_DUPFD_CLOEXEC, 0) : fd;
}

} // namespace

int openChild(int dirfd, const char* name, std::uint64_t rootMountId, std::uint64_t rootDev) {
    const int fd = openResolved(dirfd, name);
    if (fd != -ENOSYS) return fd;
    return openChildCompat(dirfd, name, rootMountId, rootDev);
}

int openBelow(int rootfd, std::string_view relPath, std::uint64_t rootMountId,
              std::uint64_t rootDev) {
    // Pieces of whole components short enough for one call (PATH_MAX counts the final zero);
    // without openat2 one component at a time, so each step gets the link and mount checks.
    const std::size_t maxPiece = gNoOpenat2.load(std::memory_order_relaxed) ||
                                         gSimulateNoOpenat2.load(std::memory_order_relaxed)
                                     ? 0
                                     : PATH_MAX - 1;
    int fd = rootfd;
    std::string piece;
    while (!relPath.empty()) {
        std::size_t cut = relPath.find('/');
        if (cut == std::string_view::npos) cut = relPath.size();
        // Adds whole components while the piece still fits. For "a/b/c" cut starts at 1; with a
        // limit of 4095 it moves to 3 and then 5, so one call opens everything, while a limit of 0
        // stops at once and leaves "a".
        while (cut < relPath.size()) {
            const std::size_t next = relPath.find('/', cut + 1);
            const std::size_t end = next == std::string_view::npos ? relPath.size() : next;
            if (end > maxPiece) break;
            cut = end;
        }
        piece.assign(relPath.substr(0, cut));
        relPath = cut < relPath.size() ? relPath.substr(cut + 1) : std::string_view();
        if (piece.empty()) continue;
        int next = openResolved(fd, piece.c_str());
        // openat2 may turn out to be missing only here, after maxPiece was chosen, so the piece
        // can still hold several components and has to be split again.
        if (next == -ENOSYS) next = openComponents(fd, piece, rootMountId, rootDev);
        if (fd != rootfd) ::close(fd);
        if (next < 0) return next;
        fd = next;
    }
    return fd == rootfd ? ::fcntl(rootfd, F_DUPFD_CLOEXEC, 0) : fd;
}

long readEntries(int fd, void* buf, std::size_t size) {
    long n;
    do {
        n = ::syscall(SYS_getdents64, fd, buf, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) return -errno;
    if (gUnknownTypes.load(std::memory_order_relaxed)) {
        // Entries vary in length, so d_reclen is the only way to reach the next one; n is the byte
        // count, not a number of entries.
        for (long at = 0; at < n;) {
            auto* e = reinterpret_cast<DirEntry64*>(static_cast<char*>(buf) + at);
            e->d_type = DT_UNKNOWN;
            at += e->d_reclen;
        }
    }
    return n;
}

int statAt(int dirfd, const char* name, unsigned mask, struct statx* out) {
    // AT_STATX_DONT_SYNC accepts cached attributes, so a network file system need not be asked
    // each time. Success does not mean that every field in mask was filled in: callers check
    // stx_mask, as openChildCompat does for the mount ID.
    const int flags =
        AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC | (*name ? 0 : AT_EMPTY_PATH);
    int r;
    do {
        r = ::statx(dirfd, name, flags, mask, out);
    } while (r < 0 && errno == EINTR);
    return r < 0 ? -errno : 0;
}

void closeFd(int fd) {
    // Negative values are ignored, so the result of a failed open can be passed in unchecked.
    if (fd >= 0) ::close(fd);
}

void simulateNoOpenat2(bool on) {
    gSimulateNoOpenat2.store(on);
}

void simulateUnknownEntryTypes(bool on) {
    gUnknownTypes.store(on);
}

} // namespace platform::engine::sys
