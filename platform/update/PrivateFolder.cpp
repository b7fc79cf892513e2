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

// Most links one resolution follows, as the kernel allows.
constexpr int kMaxLinks = 40;

std::optional<QByteArray> linkTarget(const QByteArray& path) {
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
    if (n < 0 || n >= target.size()) return std::nullopt;
    return target.left(n);
}

QList<QByteArray> components(const QByteArray& path) {
    QList<QByteArray> parts;
    for (const QByteArray& part : path.split('/'))
        if (!part.isEmpty() && part != ".") parts.append(part);
    return parts;
}

// Whether the link at `link` (relative to `root`) leads to a place inside `root`, following
// every link on the way as the system would. A name that does not exist (yet) is taken as a
// folder, so the rest of the way is judged by its names.
bool resolvesInside(const QByteArray& root, const QByteArray& link) {
    QList<QByteArray> at = components(link);
    at.removeLast();
    QList<QByteArray> pending;
    int links = 0;
    QByteArray next = link;
    for (;;) {
        if (++links > kMaxLinks) return false;
        const std::optional<QByteArray> target = linkTarget(root + '/' + next);
        if (!target || target->isEmpty() || target->startsWith('/')) return false;
        pending = components(*target) + pending;
        next.clear();
        while (!pending.isEmpty() && next.isEmpty()) {
            const QByteArray part = pending.takeFirst();
            if (part == "..") {
                if (at.isEmpty()) return false;
                at.removeLast();
                continue;
            }
            const QByteArray rel = at.isEmpty() ? part : at.join('/') + '/' + part;
            struct stat st;
            if (::lstat((root + '/' + rel).constData(), &st) != 0) {
                if (errno != ENOENT && errno != ENOTDIR) return false;
                at.append(part);
            } else if (S_ISLNK(st.st_mode)) {
                next = rel;
            } else {
                at.append(part);
            }
        }
        if (next.isEmpty()) return true;
    }
}

std::optional<Refusal> walk(const QByteArray& root, const QByteArray& relative, int depth) {
    const QByteArray folder = relative.isEmpty() ? root : root + "/" + relative;
    if (depth > 256) return Refusal{text(folder), QStringLiteral("lies too deep")};
    DIR* dir = ::opendir(folder.constData());
    // A folder that cannot be read could hold anything: it is refused, not passed over.
    if (!dir) return Refusal{text(folder), QStringLiteral("cannot be read")};
    std::optional<Refusal> found;
    while (!found) {
        errno = 0;
        const dirent* e = ::readdir(dir);
        if (!e) {
            if (errno != 0) found = Refusal{text(folder), QStringLiteral("cannot be read")};
            break;
        }
        const QByteArray name(e->d_name);
        if (name == "." || name == "..") continue;
        const QByteArray rel = relative.isEmpty() ? name : relative + "/" + name;
        const QByteArray full = root + "/" + rel;
        struct stat st;
        if (::lstat(full.constData(), &st) != 0)
            found = Refusal{text(full), QStringLiteral("cannot be read")};
        else if (S_ISLNK(st.st_mode)) {
            if (!resolvesInside(root, rel))
                found = Refusal{text(full), QStringLiteral("points out of it")};
        } else if (S_ISDIR(st.st_mode))
            found = walk(root, rel, depth + 1);
        else if (!S_ISREG(st.st_mode))
            found = Refusal{text(full), QStringLiteral("is not a file, folder or link")};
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

std::optional<Refusal> itemLeaving(const QString& root) {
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
