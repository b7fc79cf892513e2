#include "platform/foldersize/FolderSize.h"

#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

std::optional<qint64> calculate(const QString& folder, Depth depth,
                                const std::atomic<bool>* stop) noexcept {
    qint64 total = 0;
    try {
        const QByteArray native = QFile::encodeName(folder);
        if (native.isEmpty()) return std::nullopt;
        const int rootFd = ::open(native.constData(), openFlags);
        if (rootFd < 0) {
            struct stat st {};
            if (::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode))
                return 0; // there, but not readable
            return std::nullopt;
        }
        struct stat rootStat {};
        if (::fstat(rootFd, &rootStat) != 0) {
            ::close(rootFd);
            return 0;
        }
        const dev_t rootDevice = rootStat.st_dev;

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
            struct stat st {};
            bool haveStat = false;
            if (type == DT_UNKNOWN) {
                if (::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
                haveStat = true;
                type = S_ISREG(st.st_mode) ? DT_REG : S_ISDIR(st.st_mode) ? DT_DIR : DT_LNK;
            }

            if (type == DT_REG) {
                if (!haveStat && ::fstatat(::dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                    continue;
                if (S_ISREG(st.st_mode) && st.st_dev == rootDevice)
                    addSaturating(total, qint64(st.st_size));
            } else if (type == DT_DIR && depth == Depth::AllLevels) {
                // O_NOFOLLOW: a folder swapped for a link since it was listed is not entered.
                const int fd = ::openat(::dirfd(dir), name, openFlags);
                if (fd < 0) continue;
                struct stat folderStat {};
                if (::fstat(fd, &folderStat) != 0 || folderStat.st_dev != rootDevice) {
                    ::close(fd);
                    continue;
                }
                open.enter(fd);
            }
            // Links, devices, pipes and sockets count nothing.
        }
    } catch (...) {
        // Out of memory for the folder list: report what was counted.
    }
    return total;
}

} // namespace FolderSize
