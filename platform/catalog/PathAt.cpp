#include "platform/catalog/PathAt.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace platform::catalog {

namespace {
// Each piece handed to the kernel stays well below PATH_MAX.
constexpr std::size_t kPieceLimit = PATH_MAX / 2;
} // namespace

PathAt::PathAt(const std::string& path) : mDirfd(AT_FDCWD) {
    if (path.size() < kPieceLimit) {
        mName = path;
        return;
    }
    // Walk the folders in pieces; links inside the folder part resolve as the kernel would
    // resolve them in a short path, and the last name is left to the caller's call.
    std::size_t start = 0;
    const std::size_t lastSlash = path.rfind('/');
    int fd = AT_FDCWD;
    int err = 0;
    if (path[0] == '/') {
        fd = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) err = errno;
        start = 1;
    }
    while (fd != -1 && start < lastSlash) {
        std::size_t end = std::min(lastSlash, start + kPieceLimit);
        if (end < lastSlash) {
            const std::size_t cut = path.rfind('/', end);
            if (cut == std::string::npos || cut <= start) {
                err = ENAMETOOLONG;
                if (fd != AT_FDCWD) ::close(fd);
                fd = -1;
                break;
            }
            end = cut;
        }
        const std::string piece = path.substr(start, end - start);
        const int next = ::openat(fd, piece.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (next < 0) err = errno;
        if (fd != AT_FDCWD) ::close(fd);
        fd = next;
        start = end + 1;
    }
    if (fd == -1) {
        mOk = false;
        mError = err ? err : EIO;
        mDirfd = -1;
        return;
    }
    mDirfd = fd;
    mOwnsFd = fd != AT_FDCWD;
    mName = path.substr(lastSlash + 1);
    if (mName.empty()) mName.assign(1, '.');
}

PathAt::~PathAt() {
    if (mOwnsFd) ::close(mDirfd);
}

std::string parentPath(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string_view lastComponent(std::string_view path) {
    if (path == "/") return path;
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace platform::catalog
