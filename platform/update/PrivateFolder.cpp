#include "platform/update/PrivateFolder.h"

#include "platform/paths/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform::update {

namespace {

QByteArray bytes(const QString& path) {
    return platform::paths::toBytes(path);
}
QString text(const QByteArray& path) {
    return platform::paths::fromBytes(path);
}

bool lstatOf(const QString& path, struct stat* st) {
    return ::lstat(bytes(path).constData(), st) == 0;
}

// `target` read from a link that lies in `linkFolder` (relative to the root, "" for the root
// itself): whether it stays inside the root, judged on the names alone.
bool staysInside(const QByteArray& linkFolder, const QByteArray& target) {
    if (target.isEmpty() || target.startsWith('/')) return false;
    QList<QByteArray> parts = linkFolder.isEmpty() ? QList<QByteArray>() : linkFolder.split('/');
    for (const QByteArray& part : target.split('/')) {
        if (part.isEmpty() || part == ".") continue;
        if (part == "..") {
            if (parts.isEmpty()) return false;
            parts.removeLast();
        } else {
            parts.append(part);
        }
    }
    return true;
}

std::optional<QString> walk(const QByteArray& root, const QByteArray& relative, int depth) {
    if (depth > 256) return text(root + "/" + relative);
    const QByteArray folder = relative.isEmpty() ? root : root + "/" + relative;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) return std::nullopt;
    std::optional<QString> found;
    while (!found) {
        const dirent* e = ::readdir(dir);
        if (!e) break;
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + "/" + name;
        const QByteArray full = root + "/" + rel;
        struct stat st;
        if (::lstat(full.constData(), &st) != 0) continue;
        if (S_ISLNK(st.st_mode)) {
            QByteArray target(4096, '\0');
            const ssize_t n = ::readlink(full.constData(), target.data(), target.size());
            if (n < 0 || n >= target.size() || !staysInside(relative, target.left(n)))
                found = text(full);
        } else if (S_ISDIR(st.st_mode)) {
            found = walk(root, rel, depth + 1);
        } else if (!S_ISREG(st.st_mode)) {
            found = text(full);
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

bool ensurePrivateFolder(const QString& path, QString* why) {
    const QFileInfo info(path);
    QDir().mkpath(info.absolutePath());
    if (::mkdir(bytes(path).constData(), 0700) != 0 && errno != EEXIST) {
        *why = QStringLiteral("cannot make %1: %2")
                   .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    struct stat st;
    if (!lstatOf(path, &st) || !S_ISDIR(st.st_mode)) {
        *why = QStringLiteral("%1 is not a folder of its own").arg(path);
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        *why = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    if ((st.st_mode & 077) != 0 && ::chmod(bytes(path).constData(), 0700) != 0) {
        *why = QStringLiteral("%1 cannot be closed to other users").arg(path);
        return false;
    }
    return true;
}

QString makeFreshFolder(const QString& parent, const QString& prefix) {
    QByteArray pattern = bytes(parent + QLatin1Char('/') + prefix) + "XXXXXX";
    if (!::mkdtemp(pattern.data())) return QString();
    return text(pattern);
}

bool removeTree(const QString& path) {
    struct stat st;
    if (!lstatOf(path, &st)) return errno == ENOENT;
    if (!S_ISDIR(st.st_mode)) return ::unlink(bytes(path).constData()) == 0;
    return QDir(path).removeRecursively();
}

bool isRealFolder(const QString& path) {
    struct stat st;
    return lstatOf(path, &st) && S_ISDIR(st.st_mode);
}

bool isRealFile(const QString& path) {
    struct stat st;
    return lstatOf(path, &st) && S_ISREG(st.st_mode);
}

std::optional<QString> itemLeaving(const QString& root) {
    return walk(bytes(root), QByteArray(), 0);
}

QStringList folderNames(const QString& folder) {
    QStringList names;
    DIR* dir = ::opendir(bytes(folder).constData());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (name != "." && name != "..") names.append(text(name));
    }
    ::closedir(dir);
    return names;
}

} // namespace platform::update
