/*
 * Gives tests byte-exact access to real files and undoes their changes to the environment and
 * mounts. Paths go to the system calls as raw bytes, so names that are not UTF-8 survive. The
 * helpers that create things assert success, but such a failure ends only the helper and the
 * calling test goes on. Those that read return an empty result instead.
 */
#include "DesktopTestSupport.h"

#include <algorithm>

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace desktoptest {

std::string show(const QByteArray& bytes) {
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, 0xe9 would otherwise print as \xffffffe9, too long for the buffer.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

bool exists(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0;
}

bool isSymlink(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

void writeBytes(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << show(path);
    ASSERT_EQ(::write(fd, content.constData(), size_t(content.size())), content.size());
    ::close(fd);
}

QByteArray readBytes(const QByteArray& path) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened reads like an empty one; exists() tells them apart.
    if (fd < 0) return QByteArray();
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    ::close(fd);
    return out;
}

void makeFolder(const QByteArray& path) {
    ASSERT_EQ(::mkdir(path.constData(), 0755), 0) << show(path);
}

void makeLink(const QByteArray& target, const QByteArray& path) {
    ASSERT_EQ(::symlink(target.constData(), path.constData()), 0) << show(path);
}

QByteArrayList entries(const QByteArray& folder) {
    QByteArrayList names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names.append(name);
    }
    ::closedir(dir);
    // readdir promises no order, so sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

TempTree::TempTree() : m_root(QFile::encodeName(m_dir.path())) {}

ScopedEnv::ScopedEnv(const char* name, const QByteArray& value) : m_name(name) {
    // Keeps a variable that was unset apart from one set to an empty value, so the destructor
    // knows whether to unset it.
    if (qEnvironmentVariableIsSet(name)) m_old = qgetenv(name);
    qputenv(name, value);
}

ScopedEnv::~ScopedEnv() {
    if (m_old)
        qputenv(m_name, *m_old);
    else
        qunsetenv(m_name);
}

TmpfsMount::TmpfsMount(const QByteArray& folder, const char* options) : m_folder(folder) {
    ::mkdir(folder.constData(), 0755);
    m_mounted = ::mount("tmpfs", folder.constData(), "tmpfs", 0, options) == 0;
}

TmpfsMount::~TmpfsMount() {
    // A lazy unmount succeeds even while something still holds a file open in there.
    if (m_mounted) ::umount2(m_folder.constData(), MNT_DETACH);
}

bool TmpfsMount::setReadOnly(bool on) {
    const unsigned long flags = MS_REMOUNT | (on ? MS_RDONLY : 0);
    return ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, nullptr) == 0;
}

} // namespace desktoptest
