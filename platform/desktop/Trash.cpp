#include "platform/desktop/Trash.h"

#include "platform/desktop/FileUri.h"
#include "platform/files/Fd.h"
#include "platform/paths/PathBytes.h"

#include <QDateTime>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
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

// True when the entry at `path` (not followed, if a link) is the top of a mount.
bool isMountRoot(const QByteArray& path) {
    if (path == "/") return true;
    struct statx sx {};
    if (::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_BASIC_STATS, &sx) != 0)
        return false;
    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)
        return sx.stx_attributes & STATX_ATTR_MOUNT_ROOT;
    struct stat up;
    return ::stat(parentOf(path).constData(), &up) == 0 &&
           up.st_dev != makedev(sx.stx_dev_major, sx.stx_dev_minor);
}

// Where the folder open as `folderFd` really is: a path without links.
QByteArray realPathOf(int folderFd, const QByteArray& asNamed) {
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", folderFd);
    QByteArray buffer(PATH_MAX + 1, Qt::Uninitialized);
    const ssize_t n = ::readlink(link, buffer.data(), size_t(buffer.size()));
    if (n > 0 && n < buffer.size() && buffer.startsWith('/')) return buffer.left(n);
    // No /proc: the folder's name resolved now.
    char* real = ::realpath(asNamed.constData(), nullptr);
    if (!real) return QByteArray();
    QByteArray out(real);
    ::free(real);
    return out;
}

// The top of the mount that holds `folder`, a path without links: the nearest folder on the
// way up that is a mount's top. Its own text can be walked, as no link turns the way.
QByteArray mountTop(QByteArray folder) {
    while (folder != "/" && !isMountRoot(folder))
        folder = parentOf(folder);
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

// Moves `name` of `fromFd` into `filesFd` under `trashName` without replacing anything there.
int renameNoReplace(int fromFd, const QByteArray& name, int filesFd, const QByteArray& trashName) {
    if (::renameat2(fromFd, name.constData(), filesFd, trashName.constData(), RENAME_NOREPLACE) ==
        0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
    // A file system without RENAME_NOREPLACE: the info file we hold already reserves the name
    // against every other trash user, so only a stray entry can be there.
    struct stat st;
    if (::fstatat(filesFd, trashName.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
    return ::renameat(fromFd, name.constData(), filesFd, trashName.constData()) == 0 ? 0 : errno;
}

// The identity of the entry `name` of `folderFd` (a link not followed): 0, or the errno why
// it cannot be had.
int identityIn(int folderFd, const char* name, ItemIdentity& identity) {
    struct statx sx {};
    if (::statx(folderFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, STATX_INO | STATX_BTIME,
                &sx) != 0)
        return errno;
    identity.device = quint64(makedev(sx.stx_dev_major, sx.stx_dev_minor));
    identity.inode = sx.stx_ino;
    identity.birthNs.reset();
    if (sx.stx_mask & STATX_BTIME)
        identity.birthNs = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
    return 0;
}

// The entry `name` of `folderFd` as it stands now: 0, or the errno why it cannot be had;
// `replaced` when another item than the expected one stands there.
int checkItem(int folderFd, const QByteArray& name, const std::optional<ItemIdentity>& expected,
              ItemIdentity& now, bool& replaced) {
    if (const int err = identityIn(folderFd, name.constData(), now)) return err;
    replaced = expected && !expected->sameItemAs(now);
    return 0;
}

TrashOutcome moveOne(const TrashItem& request) {
    TrashOutcome outcome;
    outcome.path = request.path;
    const auto fail = [&outcome](int error) {
        outcome.error = error;
        return outcome;
    };
    const QByteArray path = chopSlashes(paths::toBytes(request.path));
    if (!path.startsWith('/') || path == "/") return fail(EINVAL);
    const QByteArray parent = parentOf(path);
    const QByteArray base = path.mid(path.lastIndexOf('/') + 1);
    if (base == "." || base == "..") return fail(EINVAL);

    // The folder that holds the item, reached through whatever links lie on the way: the item
    // is moved from this very folder, and its volume is the one this folder is on.
    Fd folderFd(::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.ok()) return fail(errno);
    ItemIdentity now;
    if (const int err = checkItem(folderFd.get(), base, request.expected, now, outcome.replaced))
        return fail(err);
    if (outcome.replaced) return outcome;
    const QByteArray realFolder = realPathOf(folderFd.get(), parent);
    if (realFolder.isEmpty()) return fail(errno ? errno : ENOENT);
    const QByteArray realPath = join(realFolder, base);
    if (isMountRoot(realPath)) return fail(EBUSY);

    // The home trash serves the file system it lies on; every other volume has its own.
    QByteArray trashFolder;
    QByteArray pathValue;
    const QByteArray home = homeTrashBytes();
    const std::optional<dev_t> homeDev = home.isEmpty() ? std::nullopt : deviceOfNearest(home);
    if (homeDev && quint64(*homeDev) == now.device) {
        if (!ensureOwnFolderPath(home)) return fail(EACCES);
        trashFolder = home;
        pathValue = path;
    } else {
        const QByteArray top = mountTop(realFolder);
        trashFolder = volumeTrash(top);
        if (trashFolder.isEmpty()) return fail(EXDEV);
        pathValue = top == "/" ? realPath.mid(1) : realPath.mid(top.size() + 1);
    }
    const QByteArray filesPath = join(trashFolder, "files");
    const QByteArray infoPath = join(trashFolder, "info");
    if (!ensureOwnFolder(filesPath) || !ensureOwnFolder(infoPath)) return fail(EACCES);
    Fd filesFd(::open(filesPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Fd infoFd(::open(infoPath.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!filesFd.ok() || !infoFd.ok()) return fail(errno);

    const QByteArray info = infoText(pathValue);
    for (int n = 1; n <= kMaxNameTries; ++n) {
        const QByteArray name = candidateName(base, n);
        const QByteArray infoName = name + ".trashinfo";
        Fd fd(::openat(infoFd.get(), infoName.constData(),
                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!fd.ok()) {
            if (errno == EEXIST) continue;
            return fail(errno);
        }
        if (!writeAll(fd.get(), info)) {
            const int err = errno ? errno : EIO;
            ::unlinkat(infoFd.get(), infoName.constData(), 0);
            return fail(err);
        }
        // Once more, as close to the move as it can be: the item may have changed meanwhile.
        int err = checkItem(folderFd.get(), base, request.expected, now, outcome.replaced);
        if (err == 0 && !outcome.replaced)
            err = renameNoReplace(folderFd.get(), base, filesFd.get(), name);
        if (err == 0 && !outcome.replaced) {
            outcome.moved = true;
            outcome.placeInTrash = paths::fromBytes(join(filesPath, name));
            return outcome;
        }
        ::unlinkat(infoFd.get(), infoName.constData(), 0);
        if (outcome.replaced) return outcome;
        if (err != EEXIST) return fail(err);
    }
    return fail(EEXIST);
}

class FreedesktopTrash : public Trash {
public:
    QList<TrashOutcome> moveToTrash(const QList<TrashItem>& items) override {
        QList<TrashOutcome> outcomes;
        outcomes.reserve(items.size());
        for (const TrashItem& item : items)
            outcomes.append(moveOne(item));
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

std::optional<ItemIdentity> identityAt(const QString& path) {
    ItemIdentity identity;
    if (identityIn(AT_FDCWD, paths::toBytes(path).constData(), identity) != 0) return std::nullopt;
    return identity;
}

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
    return isMountRoot(chopSlashes(paths::toBytes(pathText)));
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
