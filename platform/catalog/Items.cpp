/*
 * Turns paths into item references and answers questions about the item behind one. A reference
 * pairs a small identity block with a path, and the services that take one first pass it through
 * resolve, which examines the path afresh and refuses it when another item has taken its place.
 * What they report therefore comes from that new examination, not from the block. Failures travel
 * as ResultCode values, with errno numbers translated in one place. References made from a walk
 * carry no device, so for them the path alone decides.
 */
#include "platform/catalog/Items.h"

#include "platform/catalog/PathAt.h"

#include "platform/paths/PathBytes.h"

#include <QMimeDatabase>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::catalog {

namespace {

// Identity block layout (ours; nothing outside this file looks inside).
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kKindAt = 4;
constexpr std::size_t kDeviceAt = 8;
constexpr std::size_t kInodeAt = 16;
constexpr std::size_t kMountAt = 24;
constexpr std::size_t kBirthAt = 32;         // birth time in ns, 0 where the file system keeps none
constexpr std::uint32_t kMagic = 0x52565254; // "TRVR"
constexpr std::uint32_t kKindFolder = 0x1;
constexpr std::uint32_t kKindSymlink = 0x2;
constexpr std::uint32_t kKindMountRoot = 0x4;

} // namespace

ResultCode resultCodeForErrno(int err) {
    switch (err) {
    case ENOENT:
    case ENOTDIR:
    case ELOOP:
        return kFileNotFound;
    case EACCES:
    case EPERM:
        return kPermissionDenied;
    case EEXIST:
    case ENOTEMPTY:
        return kDuplicateName;
    case ENAMETOOLONG:
    case EINVAL:
        return kParamErr;
    default:
        return kIoErr;
    }
}

namespace {

ResultCode codeFor(int err) {
    return resultCodeForErrno(err);
}

// "." and empty components dropped, no closing "/"; ".." is resolved by the kernel
// (the path is made canonical, as a shell's cd -P would).
std::string cleanedPath(const std::string& path) {
    std::string in = path;
    if (in.empty() || in[0] != '/') {
        // The working directory's own bytes, not a decoded and encoded copy of them.
        std::string cwd(256, '\0');
        // getcwd reports ERANGE when the buffer is too small, so it doubles from 256 to 512 and on
        // until the path fits. On another error the relative path is returned as it came.
        while (!::getcwd(cwd.data(), cwd.size())) {
            if (errno != ERANGE) return in;
            cwd.resize(cwd.size() * 2);
        }
        cwd.resize(std::strlen(cwd.c_str()));
        in = cwd + "/" + in;
    }
    std::string out;
    bool hasDotDot = false;
    std::size_t i = 0;
    while (i < in.size()) {
        while (i < in.size() && in[i] == '/')
            ++i;
        std::size_t j = in.find('/', i);
        if (j == std::string::npos) j = in.size();
        const std::string_view part(in.data() + i, j - i);
        // Each kept part is written with a slash before it, so "/a//./b/" comes out as "/a/b". A
        // path of slashes and dots alone leaves out empty and becomes "/" below.
        if (!part.empty() && part != ".") {
            hasDotDot = hasDotDot || part == "..";
            out += '/';
            out += part;
        }
        i = j;
    }
    if (out.empty()) out = "/";
    // realpath follows symbolic links, so it runs only where a ".." makes it necessary; otherwise
    // a path to a link goes on naming the link. When realpath fails, the path keeps its ".." and
    // the later status call decides.
    if (hasDotDot && out.size() < PATH_MAX) {
        if (char* real = ::realpath(out.c_str(), nullptr)) {
            out = real;
            std::free(real);
        }
    }
    return out;
}

std::uint32_t kindOf(const ItemRef& ref) {
    return loadLE<std::uint32_t>(ref.bytes.data() + kKindAt);
}

// The item of a reference, only while the path still names that same item.
std::optional<FileItem> resolve(const ItemRef& ref, ResultCode& code) {
    if (ref.isEmpty() || ref.path.empty()) {
        code = kParamErr;
        return std::nullopt;
    }
    auto item = FileItem::fromPath(ref.path);
    // A reference from a walk knows no device (a mount point or a subvolume below the root
    // reports another one): it names whatever its path names.
    const bool byPath = ref.device() == 0;
    // An inode number freed by a deletion is soon given to a new item: the birth time tells
    // them apart where the file system keeps one.
    const std::int64_t birth = loadLE<std::int64_t>(ref.bytes.data() + kBirthAt);
    // With a device in the reference, inode and device must both match, and the birth time too
    // when both sides have one. A failed examination gives the same kFileNotFound as a mismatch,
    // so callers cannot tell the two apart.
    if (!item ||
        (!byPath && (item->inode() != ref.inode() || item->device() != ref.device() ||
                     (birth != 0 && item->hasBirthTime() && item->creationNs() != birth)))) {
        code = kFileNotFound;
        return std::nullopt;
    }
    code = kNoErr;
    return item;
}

void storeDate(std::uint8_t* p, std::int64_t ns) {
    // 48-bit GMT seconds since 1904 and a 1/65536 fraction; dates before 1904 read as 1904.
    std::int64_t secs = (ns >= 0 ? ns / 1000000000 : (ns - 999999999) / 1000000000);
    // Rounding the seconds down, not toward zero, keeps the rest between 0 and 999999999: for ns =
    // -1 the seconds are -1 and the rest is 999999999, which yields the fraction 65535. The shift
    // by 16 cannot overflow, as such a rest needs no more than 30 bits.
    std::int64_t rest = ns - secs * 1000000000;
    secs += kSecondsFrom1904To1970;
    if (secs < 0) {
        secs = 0;
        rest = 0;
    }
    storeLE<std::uint16_t>(p + datetime::highSeconds,
                           static_cast<std::uint16_t>(std::uint64_t(secs) >> 32));
    storeLE<std::uint32_t>(p + datetime::lowSeconds, static_cast<std::uint32_t>(secs));
    storeLE<std::uint16_t>(p + datetime::fraction,
                           static_cast<std::uint16_t>((rest << 16) / 1000000000));
}

std::uint32_t countEntries(const std::string& path) {
    const PathAt at(path);
    if (!at.ok()) return 0;
    // O_NOFOLLOW together with O_DIRECTORY makes the open fail if a link or a file has come to
    // stand at the path. The count is then 0, the same as for an empty folder.
    const int fd = ::openat(at.dirfd(), at.name(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 0;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return 0;
    }
    std::uint32_t n = 0;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) ++n;
    }
    ::closedir(dir);
    return n;
}

} // namespace

bool ItemRef::isEmpty() const {
    return loadLE<std::uint32_t>(bytes.data() + kMagicAt) != kMagic;
}

std::uint64_t ItemRef::device() const {
    return loadLE<std::uint64_t>(bytes.data() + kDeviceAt);
}

std::uint64_t ItemRef::inode() const {
    return loadLE<std::uint64_t>(bytes.data() + kInodeAt);
}

std::uint64_t ItemRef::mountId() const {
    return loadLE<std::uint64_t>(bytes.data() + kMountAt);
}

bool ItemRef::isFolder() const {
    return kindOf(*this) & kKindFolder;
}

bool ItemRef::isMountRoot() const {
    return kindOf(*this) & kKindMountRoot;
}

void writeName(std::uint8_t* slot, std::string_view name) {
    std::memset(slot, 0, kNameSize);
    const QString text = paths::fromBytes(name.data(), qsizetype(name.size()));
    // The length takes 2 bytes and 255 units take 510, which exactly fills the 512-byte slot; a
    // longer name is cut there.
    const auto units = std::min<qsizetype>(text.size(), 255);
    storeLE<std::uint16_t>(slot, static_cast<std::uint16_t>(units));
    for (qsizetype i = 0; i < units; ++i)
        storeLE<std::uint16_t>(slot + 2 + 2 * i, text.at(i).unicode());
}

std::uint32_t nodeIdFor(std::uint64_t inode, bool isMountRoot) {
    if (isMountRoot) return 2;
    // Inode numbers are 64-bit; fold them, and keep clear of 0 (no item), 1 and 2 (roots).
    const std::uint32_t n =
        static_cast<std::uint32_t>(inode) ^ static_cast<std::uint32_t>(inode >> 32);
    // Inode 2 becomes 0x80000002, while 0x100000001 folds to 0 and becomes 0x80000000. Folding is
    // not unique: 0x100000004 and 5 both give 5, so this ID cannot replace the inode when items
    // are compared.
    return n <= 2 ? (n | 0x80000000u) : n;
}

ItemRef refForItem(const FileItem& item) {
    ItemRef ref;
    std::uint32_t kind = 0;
    if (item.isFolder()) kind |= kKindFolder;
    if (item.isAlias()) kind |= kKindSymlink;
    if (item.isMountRoot()) kind |= kKindMountRoot;
    storeLE<std::uint32_t>(ref.bytes.data() + kMagicAt, kMagic);
    storeLE<std::uint32_t>(ref.bytes.data() + kKindAt, kind);
    storeLE<std::uint64_t>(ref.bytes.data() + kDeviceAt, item.device());
    storeLE<std::uint64_t>(ref.bytes.data() + kInodeAt, item.inode());
    storeLE<std::uint64_t>(ref.bytes.data() + kMountAt, item.mountId());
    // Only a real birth time is kept: without one creationNs gives the modification time, which
    // changes with edits and says nothing about identity.
    storeLE<std::int64_t>(ref.bytes.data() + kBirthAt, item.hasBirthTime() ? item.creationNs() : 0);
    ref.path = item.path();
    return ref;
}

ItemRef refForWalkedItem(const std::string& path, std::uint64_t inode, bool isFolder, bool isAlias,
                         std::uint64_t mountId) {
    ItemRef ref;
    // Device and birth time stay 0, which is how resolve knows to go by the path alone. The
    // mount-root bit is not set either, so isMountRoot is false for such a reference even at a
    // mount point.
    const std::uint32_t kind = (isFolder ? kKindFolder : 0) | (isAlias ? kKindSymlink : 0);
    storeLE<std::uint32_t>(ref.bytes.data() + kMagicAt, kMagic);
    storeLE<std::uint32_t>(ref.bytes.data() + kKindAt, kind);
    storeLE<std::uint64_t>(ref.bytes.data() + kInodeAt, inode);
    storeLE<std::uint64_t>(ref.bytes.data() + kMountAt, mountId);
    ref.path = path;
    return ref;
}

ResultCode refForPath(const std::string& path, ItemRef& out) {
    int err = 0;
    auto item = FileItem::fromPath(cleanedPath(path), &err);
    if (!item) return codeFor(err);
    out = refForItem(*item);
    return kNoErr;
}

std::optional<FileItem> itemForRef(const ItemRef& ref) {
    ResultCode code;
    return resolve(ref, code);
}

ResultCode getCatalogInfo(const ItemRef& ref, std::uint32_t which, std::uint8_t* info,
                          std::uint8_t* name, std::uint8_t* spec, ItemRef* parent) {
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return code;

    const bool isRoot = item->isMountRoot();
    std::optional<FileItem> up;
    // The parent costs another status call, so it is fetched only when asked for. A mount root
    // gets none: its parent ID is 1 and its parent reference is empty.
    if ((parent || (info && (which & kInfoParentDirID))) && !isRoot)
        up = FileItem::fromPath(parentPath(item->path()));

    // Only fields whose bits are set are written. The rest of the record keeps what the caller had
    // in it, so a caller that wants zeros there must clear it first.
    if (info) {
        if (which & kInfoNodeFlags) {
            std::uint16_t flags = 0;
            if (item->isFolder()) flags |= kNodeIsDirectory;
            if (item->isImmutable()) flags |= kNodeLocked;
            // Folders are left out because on many file systems their link count also includes the
            // ".." entries of their subfolders, which are not further names for the folder.
            if (!item->isFolder() && item->linkCount() > 1) flags |= kNodeHardLink;
            storeLE<std::uint16_t>(info + info::nodeFlags, flags);
        }
        if (which & kInfoVolume) {
            // A volume reference number per mount: negative and never 0, the sign callers test for.
            const auto v =
                static_cast<std::int16_t>(-1 - static_cast<std::int16_t>(item->mountId() % 32000));
            // The remainder keeps the number between -1 and -32000, well inside 16 bits: mount 29
            // gives -30. Mounts whose IDs differ by a multiple of 32000 share a number.
            storeLE<std::int16_t>(info + info::volume, v);
        }
        if (which & kInfoParentDirID)
            storeLE<std::uint32_t>(info + info::parentDirID,
                                   isRoot ? 1
                                          : (up ? nodeIdFor(up->inode(), up->isMountRoot()) : 0));
        if (which & kInfoNodeID)
            storeLE<std::uint32_t>(info + info::nodeID, nodeIdFor(item->inode(), isRoot));
        if (which & kInfoCreateDate) storeDate(info + info::createDate, item->creationNs());
        if (which & kInfoContentMod) storeDate(info + info::contentModDate, item->modificationNs());
        if (which & kInfoAttrMod) storeDate(info + info::attributeModDate, item->changeNs());
        if (which & kInfoAccessDate) storeDate(info + info::accessDate, item->accessNs());
        if (which & kInfoPermissions) {
            storeLE<std::uint32_t>(info + info::ownerID, item->ownerId());
            storeLE<std::uint32_t>(info + info::groupID, item->groupId());
            storeLE<std::uint16_t>(info + info::fileMode, static_cast<std::uint16_t>(item->mode()));
            if (!item->isFolder() && item->linkCount() > 1)
                storeLE<std::uint32_t>(info + info::specialWord,
                                       static_cast<std::uint32_t>(item->inode()));
        }
        if (which & kInfoFinderInfo)
            storeLE<std::uint16_t>(info + info::finderFlags, item->isAlias() ? kFinderIsAlias : 0);
        if (which & kInfoDataSizes) {
            storeLE<std::uint64_t>(info + info::dataLogicalSize,
                                   item->isFolder() ? 0 : std::uint64_t(item->size()));
            storeLE<std::uint64_t>(info + info::dataPhysicalSize,
                                   item->isFolder() ? 0 : std::uint64_t(item->allocatedSize()));
        }
        if ((which & kInfoValence) && item->isFolder())
            storeLE<std::uint32_t>(info + info::valence, countEntries(item->path()));
    }
    if (name) writeName(name, lastComponent(item->path()));
    if (spec) std::memset(spec, 0, kSpecSize);
    if (parent) *parent = up ? refForItem(*up) : ItemRef{};
    return kNoErr;
}

ResultCode makePath(const ItemRef& ref, char* buf, std::size_t capacity) {
    ResultCode code;
    if (!resolve(ref, code)) return code;
    // The extra byte is the terminator: "/a/b" has 4 bytes and needs a capacity of 5. buf is not
    // touched when the path does not fit.
    if (ref.path.size() + 1 > capacity) return kPathTooLong;
    std::memcpy(buf, ref.path.c_str(), ref.path.size() + 1);
    return kNoErr;
}

ResultCode compareRefs(const ItemRef& a, const ItemRef& b) {
    ResultCode code;
    const auto ia = resolve(a, code);
    if (!ia) return code;
    const auto ib = resolve(b, code);
    if (!ib) return code;
    // Compared as examined now, not as stored, since a reference from a walk has device 0. Two
    // hard links to one file count as the same item although their paths differ.
    return ia->device() == ib->device() && ia->inode() == ib->inode() ? kNoErr : kRefsDifferent;
}

ResultCode isAliasFile(const ItemRef& ref, bool& isAlias, bool& isFolder) {
    isAlias = false;
    isFolder = false;
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return code;
    isAlias = item->isAlias();
    isFolder = item->isFolder();
    if (isAlias) {
        struct stat target {};
        const PathAt at(item->path());
        // With flags 0 fstatat follows the link, unlike the status call behind resolve. A link
        // whose target is missing or out of reach leaves isFolder false, and the call still
        // succeeds.
        isFolder =
            at.ok() && ::fstatat(at.dirfd(), at.name(), &target, 0) == 0 && S_ISDIR(target.st_mode);
    }
    return kNoErr;
}

ResultCode renameItem(const ItemRef& ref, const std::uint8_t* name, std::size_t units,
                      ItemRef* renamed) {
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return code;
    QString text(static_cast<qsizetype>(units), Qt::Uninitialized);
    for (std::size_t i = 0; i < units; ++i)
        text[static_cast<qsizetype>(i)] = QChar(loadLE<std::uint16_t>(name + 2 * i));
    const std::string newName = paths::toBytes(text).toStdString();
    // The new name stays a name in the same folder: nothing that could point elsewhere.
    if (newName.empty() || newName == "." || newName == ".." ||
        newName.find('/') != std::string::npos || newName.find('\0') != std::string::npos)
        return kParamErr;
    // The kernel would refuse to rename a mount point as busy, which would come out as kIoErr;
    // checking first gives kParamErr.
    if (item->isMountRoot()) return kParamErr;

    const std::string folder = parentPath(item->path());
    const PathAt at(folder);
    if (!at.ok()) return codeFor(at.error());
    // Both names are taken relative to this one descriptor, so the item stays in its folder even
    // if the folder itself is moved meanwhile. O_PATH is enough for that and needs no read
    // permission.
    const int dirfd = ::openat(at.dirfd(), at.name(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dirfd < 0) return codeFor(errno);
    const std::string oldName(lastComponent(item->path()));
    // Never a plain rename: it would silently replace an item that holds the name already.
    const int rc = ::renameat2(dirfd, oldName.c_str(), dirfd, newName.c_str(), RENAME_NOREPLACE);
    // Saved before close, which may overwrite errno.
    const int err = errno;
    ::close(dirfd);
    if (rc != 0) return codeFor(err);
    // Renaming keeps inode, device and birth time, so the old identity block stays valid and only
    // the path changes. In the root folder the prefix is empty, giving "/new" rather than "//new".
    if (renamed) {
        *renamed = ref;
        renamed->path = (folder == "/" ? std::string() : folder) + "/" + newName;
    }
    return kNoErr;
}

ResultCode getItemInformation(const ItemRef& ref, std::uint32_t /*which*/, std::uint8_t* record) {
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return code;
    std::uint32_t flags = 0;
    if (item->isAlias()) flags |= kItemIsAliasFile | kItemIsSymlink;
    if (item->isInvisible()) flags |= kItemIsInvisible;
    std::memset(record, 0, kItemInfoSize);
    storeLE<std::uint32_t>(record + iteminfo::flags, flags);
    return kNoErr;
}

ResultCode kindText(const ItemRef& ref, QString& out) {
    out.clear();
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return code;
    static const QMimeDatabase db; // its functions may be called from any thread
    if (item->isFolder())
        out = db.mimeTypeForName(QStringLiteral("inode/directory")).comment();
    else if (item->isAlias())
        out = db.mimeTypeForName(QStringLiteral("inode/symlink")).comment();
    else {
        const std::string_view name = lastComponent(item->path());
        out = db.mimeTypeForFile(paths::fromBytes(name.data(), qsizetype(name.size())),
                                 QMimeDatabase::MatchExtension)
                  .comment();
    }
    return kNoErr;
}

QString fileUrl(const ItemRef& ref) {
    ResultCode code;
    const auto item = resolve(ref, code);
    if (!item) return {};
    // Percent-encode the path's own bytes, so a name that is not UTF-8 survives.
    QByteArray url = "file://" + QByteArray::fromStdString(item->path()).toPercentEncoding("/");
    if (item->isFolder() && !url.endsWith('/')) url += '/';
    return QString::fromLatin1(url);
}

} // namespace platform::catalog
