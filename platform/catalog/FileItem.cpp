/*
 * Builds a snapshot of one file-system entry, either by asking the kernel with statx or by taking
 * over what a directory walk has already read. Both ways fill the same fields, so later readers
 * need not care which was used, except that a walked item leaves device, mount-root and immutable
 * at their defaults. Nothing is refreshed afterwards: whoever needs the present state must take a
 * new item.
 */
#include "platform/catalog/FileItem.h"

#include "platform/catalog/PathAt.h"
#include "platform/engine/Engine.h"

#include "platform/paths/PathBytes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace platform::catalog {

namespace {

std::int64_t toNs(const struct statx_timestamp& t) {
    // Times before 1970 work with plain addition, since the nanosecond part counts forward: tv_sec
    // -1 with tv_nsec 500000000 gives -500000000, half a second before the epoch.
    return std::int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

FileItem::Type FileItem::typeOfMode(unsigned mode) {
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return Type::Folder;
    case S_IFLNK:
        return Type::Symlink;
    case S_IFREG:
        return Type::File;
    default:
        return Type::Other;
    }
}

std::optional<FileItem> FileItem::fromPath(std::string path, int* error) {
    const auto fail = [error](int err) {
        if (error) *error = err;
        return std::nullopt;
    };
    if (path.empty()) return fail(ENOENT);
    struct statx sx {};
    const unsigned mask = STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID;
    {
        // The PathAt has to outlive the statx call, which uses its dirfd and name. The errno value
        // is read before its destructor runs, so cleaning up cannot change the reported error.
        const PathAt at(path);
        if (!at.ok()) return fail(at.error());
        if (::statx(at.dirfd(), at.name(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &sx) != 0)
            return fail(errno);
    }

    FileItem item;
    item.mPath = std::move(path);
    item.mType = typeOfMode(sx.stx_mode);
    item.mSize = static_cast<std::int64_t>(sx.stx_size);
    item.mBlocks = static_cast<std::int64_t>(sx.stx_blocks);
    item.mModifiedNs = toNs(sx.stx_mtime);
    // The kernel reports in stx_mask which fields it really filled. Without the STATX_BTIME bit
    // stx_btime holds no usable time, so the modification time stands in.
    item.mHasBirthTime = (sx.stx_mask & STATX_BTIME) != 0;
    item.mCreatedNs = item.mHasBirthTime ? toNs(sx.stx_btime) : item.mModifiedNs;
    item.mAccessNs = toNs(sx.stx_atime);
    item.mChangedNs = toNs(sx.stx_ctime);
    item.mDevice = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    item.mInode = sx.stx_ino;
    item.mMountId = (sx.stx_mask & STATX_MNT_ID) ? sx.stx_mnt_id : 0;
    item.mMode = sx.stx_mode;
    item.mLinks = sx.stx_nlink;
    item.mUid = sx.stx_uid;
    item.mGid = sx.stx_gid;
    item.mImmutable = (sx.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;

    if (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        item.mMountRoot = (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    } else if (item.isFolder()) {
        // Older kernels: a folder is a mount root when its parent lies on another mount, or
        // when it is its own parent.
        struct statx up {};
        const PathAt at(item.mPath + "/..");
        if (at.ok() &&
            ::statx(at.dirfd(), at.name(), AT_NO_AUTOMOUNT, STATX_INO | STATX_MNT_ID, &up) == 0)
            item.mMountRoot = up.stx_mnt_id != sx.stx_mnt_id ||
                              (up.stx_ino == sx.stx_ino && up.stx_dev_major == sx.stx_dev_major &&
                               up.stx_dev_minor == sx.stx_dev_minor);
    }
    return item;
}

std::optional<FileItem> FileItem::fromWalk(engine::Hit&& hit, std::uint64_t mountId) {
    // A hit with only some fields would leave zeros that look like real values, so a single
    // missing bit refuses it. Its path is then still in place, as the move comes later.
    if ((hit.have & engine::FieldAll) != engine::FieldAll) return std::nullopt;
    FileItem item;
    item.mPath = std::move(hit.path);
    item.mType = typeOfMode(hit.mode);
    const auto ns = [](const engine::Time& t) { return t.sec * 1000000000 + std::int64_t(t.nsec); };
    item.mSize = static_cast<std::int64_t>(hit.size);
    item.mBlocks = static_cast<std::int64_t>(hit.blocks);
    if (hit.contentSized) item.mContentSize = static_cast<std::int64_t>(hit.contentSize);
    item.mModifiedNs = ns(hit.modified);
    item.mHasBirthTime = hit.hasBirthTime;
    item.mCreatedNs = hit.hasBirthTime ? ns(hit.created) : item.mModifiedNs;
    item.mAccessNs = ns(hit.accessed);
    item.mChangedNs = ns(hit.changed);
    item.mInode = hit.ino;
    item.mMountId = mountId;
    item.mMode = hit.mode;
    item.mLinks = hit.nlink;
    item.mUid = hit.uid;
    item.mGid = hit.gid;
    return item;
}

QString FileItem::posixPath() const {
    return paths::fromBytes(mPath.data(), qsizetype(mPath.size()));
}

std::string FileItem::name() const {
    // The search for the last slash would find the one at 0 and leave the root an empty name.
    if (mPath == "/") return mPath;
    const auto slash = mPath.rfind('/');
    return slash == std::string::npos ? mPath : mPath.substr(slash + 1);
}

bool FileItem::isInvisible() const {
    const std::string n = name();
    return !n.empty() && n[0] == '.' && n != "/";
}

} // namespace platform::catalog
