#include "platform/desktop/Trash.h"

#include "platform/desktop/FileUri.h"
#include "platform/files/Fd.h"
#include "platform/paths/PathBytes.h"

#include <QDateTime>

#include <cerrno>
#include <cstdio>
#include <optional>

#include <fcntl.h>
#include <linux/stat.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::desktop {

namespace {

// A name's bytes plus ".trashinfo" must fit one directory entry.
constexpr qsizetype kNameMax = 255;
constexpr qsizetype kInfoSuffix = 10; // ".trashinfo"
constexpr int kMaxNameTries = 10000;

using files::Fd;

QByteArray chopSlashes(QByteArray p) {
    while (p.size() > 1 && p.endsWith('/'))
        p.chop(1);
    return p;
}

QByteArray parentOf(const QByteArray& p) {
    const qsizetype slash = p.lastIndexOf('/');
    return slash <= 0 ? QByteArrayLiteral("/") : p.left(slash);
}

QByteArray join(const QByteArray& folder, const QByteArray& name) {
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QByteArray homeFolder() {
    QByteArray home = qgetenv("HOME");
    if (home.startsWith('/')) return chopSlashes(home);
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found &&
        found->pw_dir && found->pw_dir[0] == '/')
        return chopSlashes(QByteArray(found->pw_dir));
    return QByteArray();
}

QByteArray homeTrashBytes() {
    QByteArray data = qgetenv("XDG_DATA_HOME");
    if (!data.startsWith('/')) {
        const QByteArray home = homeFolder();
        if (home.isEmpty()) return QByteArray();
        data = join(home, ".local/share");
    }
    return join(chopSlashes(data), "Trash");
}

// A folder of ours to keep trashed items in: a real folder (no link), owned by us.
bool isOwnFolder(const QByteArray& path) {
    struct stat st;
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// `path` as a private folder of ours: made (mode 0700) when missing, else checked.
bool ensureOwnFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) == 0) return true;
    return errno == EEXIST && isOwnFolder(path);
}

// Makes the missing folders of `path` (mode 0700) and checks the last one is ours (a link to
// a folder of ours will do: some keep their home trash elsewhere).
bool ensureOwnFolderPath(const QByteArray& path) {
    struct stat st;
    if (::stat(path.constData(), &st) == 0) return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
    const QByteArray parent = parentOf(path);
    if (parent != path && ::stat(parent.constData(), &st) != 0 && !ensureOwnFolderPath(parent))
        return false;
    return ensureOwnFolder(path);
}

// The nearest folder on the way up from `path` that exists, as stat sees it.
std::optional<dev_t> deviceOfNearest(QByteArray path) {
    struct stat st;
    while (true) {
        if (::stat(path.constData(), &st) == 0) return st.st_dev;
        if (path == "/") return std::nullopt;
        path = parentOf(path);
    }
}

// The top folder of the file system that holds the entries of `folder` (on device `dev`).
QByteArray volumeTop(QByteArray folder, dev_t dev) {
    struct stat st;
    while (folder != "/") {
        const QByteArray up = parentOf(folder);
        if (::stat(up.constData(), &st) != 0 || st.st_dev != dev) return folder;
        folder = up;
    }
    return folder;
}

// A volume's trash for us: $top/.Trash/$uid when $top/.Trash is a sticky folder (not a link),
// else $top/.Trash-$uid. Empty when neither can be had.
QByteArray volumeTrash(const QByteArray& top) {
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray shared = join(top, ".Trash");
    struct stat st;
    if (::lstat(shared.constData(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
        const QByteArray mine = join(shared, uid);
        if (ensureOwnFolder(mine)) return mine;
    }
    const QByteArray own = join(top, ".Trash-" + uid);
    return ensureOwnFolder(own) ? own : QByteArray();
}

// "name", then "name.2", "name.3", ... with the number before an extension ("a.2.txt"), cut
// so that the info file's name still fits.
QByteArray candidateName(const QByteArray& base, int n) {
    QByteArray stem = base;
    QByteArray ext;
    if (n > 1) {
        const qsizetype dot = base.lastIndexOf('.');
        if (dot > 0 && base.size() - dot <= 16) {
            stem = base.left(dot);
            ext = base.mid(dot);
        }
        ext = '.' + QByteArray::number(n) + ext;
    }
    const qsizetype room = kNameMax - kInfoSuffix - ext.size();
    if (stem.size() > room) stem.truncate(room);
    return stem + ext;
}

QByteArray infoText(const QByteArray& pathValue) {
    const QByteArray date =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1();
    return QByteArrayLiteral("[Trash Info]\nPath=") + percentEncodedPath(pathValue) +
           QByteArrayLiteral("\nDeletionDate=") + date + '\n';
}

bool writeAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

// Moves `from` into `filesFd` under `name` without replacing anything there.
int renameNoReplace(const QByteArray& from, int filesFd, const QByteArray& name) {
    if (::renameat2(AT_FDCWD, from.constData(), filesFd, name.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without RENAME_NOREPLACE: the info file we hold already reserves the name
    // against every other trash user, so only a stray entry can be there.
    struct stat st;
    if (::fstatat(filesFd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(AT_FDCWD, from.constData(), filesFd, name.constData()) == 0 ? 0 : errno;
}

TrashOutcome moveOne(const QString& pathText) {
    TrashOutcome outcome;
    outcome.path = pathText;
    const QByteArray path = chopSlashes(paths::toBytes(pathText));
    struct stat st;
    if (!path.startsWith('/') || path == "/") {
        outcome.error = EINVAL;
        return outcome;
    }
    if (::lstat(path.constData(), &st) != 0) {
        outcome.error = errno;
        return outcome;
    }
    if (isVolumeRoot(pathText)) {
        outcome.error = EBUSY;
        return outcome;
    }

    // The home trash serves the file system it lies on; every other volume has its own.
    QByteArray trashFolder;
    QByteArray pathValue;
    const QByteArray home = homeTrashBytes();
    const std::optional<dev_t> homeDev = home.isEmpty() ? std::nullopt : deviceOfNearest(home);
    if (homeDev && *homeDev == st.st_dev) {
        if (!ensureOwnFolderPath(home)) {
            outcome.error = EACCES;
            return outcome;
        }
        trashFolder = home;
        pathValue = path;
    } else {
        const QByteArray top = volumeTop(parentOf(path), st.st_dev);
        trashFolder = volumeTrash(top);
        if (trashFolder.isEmpty()) {
            outcome.error = EXDEV;
            return outcome;
        }
        pathValue = top == "/" ? path.mid(1) : path.mid(top.size() + 1);
    }
    const QByteArray filesPath = join(trashFolder, "files");
    const QByteArray infoPath = join(trashFolder, "info");
    if (!ensureOwnFolder(filesPath) || !ensureOwnFolder(infoPath)) {
        outcome.error = EACCES;
        return outcome;
    }
    Fd filesFd(::open(filesPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Fd infoFd(::open(infoPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!filesFd.ok() || !infoFd.ok()) {
        outcome.error = errno;
        return outcome;
    }

    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    const QByteArray info = infoText(pathValue);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QByteArray name = candidateName(base, n);
        const QByteArray infoName = name + ".trashinfo";
        Fd fd(::openat(infoFd.get(), infoName.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok()) {
            if (errno == EEXIST) continue;
            outcome.error = errno;
            return outcome;
        }
        if (!writeAll(fd.get(), info)) {
            outcome.error = errno ? errno : EIO;
            ::unlinkat(infoFd.get(), infoName.constData(), 0);
            return outcome;
        }
        const int err = renameNoReplace(path, filesFd.get(), name);
        if (err == 0) {
            outcome.moved = true;
            outcome.placeInTrash = paths::fromBytes(join(filesPath, name));
            return outcome;
        }
        ::unlinkat(infoFd.get(), infoName.constData(), 0);
        if (err != EEXIST) {
            outcome.error = err;
            return outcome;
        }
    }
    outcome.error = EEXIST;
    return outcome;
}

class FreedesktopTrash : public Trash {
public:
    QList<TrashOutcome> moveToTrash(const QList<QString>& paths) override {
        QList<TrashOutcome> outcomes;
        outcomes.reserve(paths.size());
        for (const QString& p : paths)
            outcomes.append(moveOne(p));
        return outcomes;
    }
};

Trash* g_replacement = nullptr;

struct ItemStatx {
    bool ok = false;
    struct statx sx {};
};

ItemStatx statxOf(const QByteArray& path) {
    ItemStatx r;
    r.ok = ::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                   STATX_BASIC_STATS, &r.sx) == 0;
    return r;
}

bool hasAttribute(const struct statx& sx, quint64 attribute) {
    return (sx.stx_attributes_mask & attribute) && (sx.stx_attributes & attribute);
}

} // namespace

Trash& trash() {
    static FreedesktopTrash real;
    return g_replacement ? *g_replacement : real;
}

void setTrash(Trash* replacement) {
    g_replacement = replacement;
}

QString homeTrashFolder() {
    return paths::fromBytes(homeTrashBytes());
}

bool isInTrash(const QString& path, const QString& homeTrash) {
    if (!homeTrash.isEmpty() && path.startsWith(homeTrash) &&
        (path.size() == homeTrash.size() || path.at(homeTrash.size()) == u'/'))
        return true;
    // Every trash folder's name begins with a ".": look only at such components.
    const QStringView p(path);
    for (qsizetype dot = p.indexOf(u"/."); dot >= 0; dot = p.indexOf(u"/.", dot + 1)) {
        qsizetype end = p.indexOf(u'/', dot + 1);
        if (end < 0) end = p.size();
        const QStringView c = p.mid(dot + 1, end - dot - 1);
        if (c.compare(u".trash", Qt::CaseInsensitive) == 0 ||
            c.startsWith(u".trash-", Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isInTrash(const QString& path) {
    return isInTrash(path, homeTrashFolder());
}

bool isVolumeRoot(const QString& pathText) {
    const QByteArray path = chopSlashes(paths::toBytes(pathText));
    if (path == "/") return true;
    const ItemStatx item = statxOf(path);
    if (!item.ok) return false;
    if (item.sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return item.sx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    struct stat up;
    return ::stat(parentOf(path).constData(), &up) == 0 &&
           up.st_dev != makedev(item.sx.stx_dev_major, item.sx.stx_dev_minor);
}

bool userMayMove(const QString& pathText) {
    const QByteArray path = chopSlashes(paths::toBytes(pathText));
    if (!path.startsWith('/') || path == "/") return false;
    const QByteArray parent = parentOf(path);
    const ItemStatx item = statxOf(path);
    const ItemStatx folder = statxOf(parent);
    if (!item.ok || !folder.ok) return false;
    if (::faccessat(AT_FDCWD, parent.constData(), W_OK | X_OK, AT_EACCESS) != 0) return false;
    const uid_t me = ::geteuid();
    if ((folder.sx.stx_mode & S_ISVTX) && me != 0 && me != item.sx.stx_uid &&
        me != folder.sx.stx_uid)
        return false;
    for (const quint64 lock : {quint64(STATX_ATTR_IMMUTABLE), quint64(STATX_ATTR_APPEND)})
        if (hasAttribute(item.sx, lock) || hasAttribute(folder.sx, lock)) return false;
    // A folder that changes parent rewrites its own ".." entry.
    if (S_ISDIR(item.sx.stx_mode) && ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) != 0)
        return false;
    return true;
}

} // namespace platform::desktop
