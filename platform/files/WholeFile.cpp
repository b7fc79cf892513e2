#include "platform/files/WholeFile.h"

#include "platform/files/Fd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

WriteResult failed(std::string_view step, int error) {
    return {WriteStatus::Failed, error, step};
}

WriteResult notRegular() {
    return {WriteStatus::NotRegularFile, 0, "check"};
}

// The regular file a name stands for: the name itself, or where a symbolic link leads.
// Nothing when it is anything else; `exists` tells whether there is a file yet.
struct Target {
    std::string path;
    bool exists = false;
    mode_t mode = 0;
};

std::optional<Target> targetOf(const std::string& path, int& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        error = errno;
        if (errno == ENOENT) return Target{path, false, 0};
        return std::nullopt;
    }
    Target t{path, true, st.st_mode};
    if (S_ISLNK(st.st_mode)) {
        // Settings kept in a dotfiles folder: write where the link leads, keep the link.
        char* real = ::realpath(path.c_str(), nullptr);
        if (!real) return Target{}; // dangling or looping: nothing to write to
        t.path = real;
        std::free(real);
        if (::stat(t.path.c_str(), &st) != 0) {
            error = errno;
            return std::nullopt;
        }
        t.mode = st.st_mode;
    }
    if (!S_ISREG(t.mode)) return Target{};
    return t;
}

std::string tempName(std::string_view name) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string temp = ".";
    temp += name;
    temp += ".tmp-";
    for (int i = 0; i < 8; ++i)
        temp += digits[random() % (sizeof(digits) - 1)];
    return temp;
}

bool writeAll(int fd, std::string_view bytes, int& error) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            error = errno;
            return false;
        }
        if (n == 0) {
            error = EIO;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

} // namespace

WriteResult replaceWhole(const std::string& path, std::string_view bytes) {
    int error = 0;
    const std::optional<Target> found = targetOf(path, error);
    if (!found) return failed("check", error);
    if (found->path.empty()) return notRegular();
    const Target& target = *found;

    const std::size_t slash = target.path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".")
                               : slash == 0               ? std::string("/")
                                                          : target.path.substr(0, slash);
    const std::string name =
        slash == std::string::npos ? target.path : target.path.substr(slash + 1);

    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return failed("open folder", errno);

    std::string temp;
    Fd file;
    for (int attempt = 0; attempt < 100 && file.get() < 0; ++attempt) {
        temp = tempName(name);
        const int fd = ::openat(dir.get(), temp.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            file.reset(fd);
        } else if (errno != EEXIST) {
            return failed("create", errno);
        }
    }
    if (file.get() < 0) return failed("create", EEXIST);

    const auto giveUp = [&](std::string_view step, int code) {
        ::unlinkat(dir.get(), temp.c_str(), 0);
        return failed(step, code);
    };
    if (target.exists) ::fchmod(file.get(), target.mode & 07777);
    if (!writeAll(file.get(), bytes, error)) return giveUp("write", error);
    // A file system may hold back its failure (a full disk, a quota) until the data goes out.
    if (::fsync(file.get()) != 0) return giveUp("sync", errno);
    if (::close(file.release()) != 0) return giveUp("close", errno);

    // The name may have changed hands since it was looked at: never rename over anything but
    // a regular file.
    struct stat now {};
    if (::fstatat(dir.get(), name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0) {
        if (!S_ISREG(now.st_mode)) {
            ::unlinkat(dir.get(), temp.c_str(), 0);
            return notRegular();
        }
    } else if (errno != ENOENT) {
        return giveUp("check", errno);
    }
    if (::renameat(dir.get(), temp.c_str(), dir.get(), name.c_str()) != 0)
        return giveUp("rename", errno);
    // The rename itself reaches the disk with the folder; a failure here changes nothing
    // already done.
    ::fsync(dir.get());
    return {WriteStatus::Written, 0, {}};
}

std::string describe(const WriteResult& result) {
    switch (result.status) {
    case WriteStatus::Written:
        return {};
    case WriteStatus::NotRegularFile:
        return "it is not a regular file (nor a link to one)";
    case WriteStatus::Failed:
        break;
    }
    std::string text = "could not ";
    text += result.step;
    text += ": ";
    text += std::strerror(result.error);
    return text;
}

} // namespace platform::files
