#include "platform/foldersize/FolderSize.h"

#include "platform/catalog/PathAt.h"
#include "platform/fw/ErrorText.h"

#include "platform/paths/PathBytes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace FolderSize {

namespace {

constexpr int openFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

// The folders being read, innermost last; each holds one descriptor until it is done.
class OpenFolders {
public:
    ~OpenFolders() {
        for (DIR* dir : m_dirs)
            ::closedir(dir);
    }
    bool empty() const { return m_dirs.empty(); }
    DIR* innermost() const { return m_dirs.back(); }
    void closeInnermost() {
        ::closedir(m_dirs.back());
        m_dirs.pop_back();
    }
    // Takes over fd; false (fd closed) when it cannot be read as a folder.
    bool enter(int fd) {
        DIR* dir = ::fdopendir(fd);
        if (!dir) {
            ::close(fd);
            return false;
        }
        try {
            m_dirs.push_back(dir);
        } catch (...) {
            ::closedir(dir);
            throw;
        }
        return true;
    }

private:
    std::vector<DIR*> m_dirs;
};

void addSaturating(qint64& total, qint64 size) {
    if (size <= 0) return;
    total = size > std::numeric_limits<qint64>::max() - total ? std::numeric_limits<qint64>::max()
                                                              : total + size;
}

// The mount an item lies on: its mount ID where the kernel gives one (a bind mount has its own,
// though it shares the device number), else its device.
struct Mount {
    bool byId = false;
    std::uint64_t id = 0;
};

Mount mountOf(const struct statx& sx) {
    if (sx.stx_mask & STATX_MNT_ID) return {true, sx.stx_mnt_id};
    return {false, makedev(sx.stx_dev_major, sx.stx_dev_minor)};
}

bool sameMount(const Mount& a, const Mount& b) {
    return a.byId == b.byId && a.id == b.id;
}

int statAt(int dirfd, const char* name, unsigned mask, struct statx& sx) {
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    return ::statx(dirfd, name, flags, mask, &sx);
}

} // namespace

std::optional<qint64> calculate(const QString& folder, Depth depth,
                                const std::atomic<bool>* stop) noexcept {
    try {
        return calculate(platform::paths::toBytes(folder).toStdString(), depth, stop);
    } catch (...) {
        qWarning("folder size: %s", fw::currentErrorText().constData());
        return std::nullopt;
    }
}

std::optional<qint64> calculate(const std::string& folder, Depth depth,
                                const std::atomic<bool>* stop) noexcept {
    qint64 total = 0;
    try {
        if (folder.empty()) return std::nullopt;
        // A long path is reached folder by folder: never handed to the kernel whole.
        const platform::catalog::PathAt at(folder);
        if (!at.ok()) return std::nullopt;
        const int rootFd = ::openat(at.dirfd(), at.name(), openFlags);
        if (rootFd < 0) {
            struct statx sx {};
            if (statAt(at.dirfd(), at.name(), STATX_TYPE, sx) == 0 && S_ISDIR(sx.stx_mode))
                return 0; // there, but not readable
            return std::nullopt;
        }
        struct statx rootStat {};
        if (statAt(rootFd, "", STATX_MNT_ID, rootStat) != 0) {
            ::close(rootFd);
            return 0;
        }
        const Mount rootMount = mountOf(rootStat);

        OpenFolders open;
        if (!open.enter(rootFd)) return 0;
        while (!open.empty()) {
            if (stop && stop->load(std::memory_order_relaxed)) break;
            DIR* dir = open.innermost();
            const dirent* entry = ::readdir(dir);
            if (!entry) {
                open.closeInnermost();
                continue;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;

            unsigned char type = entry->d_type;
            struct statx sx {};
            bool haveStat = false;
            constexpr unsigned kMask = STATX_TYPE | STATX_SIZE | STATX_MNT_ID;
            if (type == DT_UNKNOWN) {
                if (statAt(::dirfd(dir), name, kMask, sx) != 0) continue;
                haveStat = true;
                type = S_ISREG(sx.stx_mode) ? DT_REG : S_ISDIR(sx.stx_mode) ? DT_DIR : DT_LNK;
            }

            if (type == DT_REG) {
                if (!haveStat && statAt(::dirfd(dir), name, kMask, sx) != 0) continue;
                if (S_ISREG(sx.stx_mode) && sameMount(mountOf(sx), rootMount))
                    addSaturating(total, qint64(sx.stx_size));
            } else if (type == DT_DIR && depth == Depth::AllLevels) {
                // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
                const int fd = ::openat(::dirfd(dir), name, openFlags);
                if (fd < 0) continue;
                struct statx folderStat {};
                if (statAt(fd, "", STATX_MNT_ID, folderStat) != 0 ||
                    !sameMount(mountOf(folderStat), rootMount)) {
                    ::close(fd);
                    continue;
                }
                open.enter(fd);
            }
            // Links, devices, pipes and sockets count nothing.
        }
    } catch (...) {
        // Out of memory for the folder list: report what was counted.
        qWarning("folder size: counted in part: %s", fw::currentErrorText().constData());
    }
    return total;
}

} // namespace FolderSize
