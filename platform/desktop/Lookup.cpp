/*
 * Looks items up by absolute path and takes paths apart. The lookups start with lstat, so a link
 * is seen as itself, and resolvedItem goes on to realpath only for a link. parentFolder and
 * lastComponent work on the text alone and never touch the disk.
 */
#include "platform/desktop/Lookup.h"

#include "platform/paths/PathBytes.h"

#include <cerrno>
#include <cstdlib>
#include <memory>

#include <sys/stat.h>

namespace platform::desktop {

namespace {

bool lstatPath(const QString& path, struct stat& st) {
    // A relative path would otherwise be looked up from the process's working directory.
    if (!path.startsWith(u'/')) return false;
    return ::lstat(paths::toBytes(path).constData(), &st) == 0;
}

} // namespace

std::optional<QString> literalItem(const QString& path) {
    struct stat st;
    if (!lstatPath(path, st)) return std::nullopt;
    return path;
}

int literalLookupError(const QString& path) {
    if (!path.startsWith(u'/')) return ENOENT;
    struct stat st;
    return ::lstat(paths::toBytes(path).constData(), &st) == 0 ? 0 : errno;
}

std::optional<QString> resolvedItem(const QString& path) {
    struct stat st;
    if (!lstatPath(path, st)) return std::nullopt;
    // An item that is no link keeps its path as given, even when a folder on the way is a link.
    if (!S_ISLNK(st.st_mode)) return path;
    std::unique_ptr<char, decltype(&std::free)> real(
        ::realpath(paths::toBytes(path).constData(), nullptr), &std::free);
    if (!real) return std::nullopt;
    return paths::fromBytes(QByteArray(real.get()));
}

std::optional<QString> parentFolder(const QString& path) {
    if (!path.startsWith(u'/')) return std::nullopt;
    QString p = path;
    // "/a/b//" becomes "/a/b", whose parent is "/a"; the size test keeps the root's own slash.
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    if (p == u"/") return std::nullopt;
    const qsizetype slash = p.lastIndexOf(u'/');
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

QString lastComponent(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    if (p == u"/") return p;
    return p.mid(p.lastIndexOf(u'/') + 1);
}

} // namespace platform::desktop
