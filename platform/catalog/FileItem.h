// A file item: one file-system entry named by its path (kept as the bytes the kernel gave),
// with the facts of one status call made when the item was taken, never following a link.
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <optional>
#include <string>

namespace platform::engine {
struct Hit;
}

namespace platform::catalog {

class FileItem {
public:
    // The item as a walk examined it, without a further system call; none unless the hit
    // carries every stat field. Its device is unknown (0). Takes the hit's path.
    static std::optional<FileItem> fromWalk(engine::Hit&& hit, std::uint64_t mountId);
    // The item at path, or none when nothing is there (or it cannot be examined); then *error,
    // where given, holds the errno value why.
    static std::optional<FileItem> fromPath(std::string path, int* error = nullptr);

    const std::string& path() const { return mPath; }
    // The path as text that leads back to the same bytes (platform::paths::fromBytes).
    QString posixPath() const;
    // The last path component ("/" for the root).
    std::string name() const;

    bool isFolder() const { return mType == Type::Folder; }
    // An alias is a symbolic link; it is never followed.
    bool isAlias() const { return mType == Type::Symlink; }
    // Dot files are invisible.
    bool isInvisible() const;

    // Size in bytes as the status call gave it (a link's own size).
    std::int64_t size() const { return mSize; }
    // A folder's content as the walk that found it summed it (see engine::Request::sizeFolders);
    // none when the walk did not, or could not enter it (a mount point).
    std::optional<std::int64_t> contentSize() const { return mContentSize; }
    std::int64_t allocatedSize() const { return mBlocks * 512; }
    // Nanoseconds since 1970 UTC. Creation is the birth time where the file system keeps one,
    // else the modification time: the one rule used everywhere.
    std::int64_t modificationNs() const { return mModifiedNs; }
    std::int64_t creationNs() const { return mCreatedNs; }
    // The file system keeps a birth time for the item (creationNs() is not the fallback).
    bool hasBirthTime() const { return mHasBirthTime; }
    std::int64_t accessNs() const { return mAccessNs; }
    std::int64_t changeNs() const { return mChangedNs; }

    std::uint64_t device() const { return mDevice; }
    std::uint64_t inode() const { return mInode; }
    std::uint64_t mountId() const { return mMountId; }
    bool isMountRoot() const { return mMountRoot; }
    std::uint32_t mode() const { return mMode; }
    std::uint32_t linkCount() const { return mLinks; }
    std::uint32_t ownerId() const { return mUid; }
    std::uint32_t groupId() const { return mGid; }
    bool isImmutable() const { return mImmutable; }

private:
    enum class Type { File, Folder, Symlink, Other };
    static Type typeOfMode(unsigned mode);

    std::string mPath;
    Type mType = Type::Other;
    std::int64_t mSize = 0;
    std::int64_t mBlocks = 0;
    std::optional<std::int64_t> mContentSize;
    std::int64_t mModifiedNs = 0;
    std::int64_t mCreatedNs = 0;
    std::int64_t mAccessNs = 0;
    std::int64_t mChangedNs = 0;
    std::uint64_t mDevice = 0;
    std::uint64_t mInode = 0;
    std::uint64_t mMountId = 0;
    bool mMountRoot = false;
    bool mHasBirthTime = false;
    bool mImmutable = false;
    std::uint32_t mMode = 0;
    std::uint32_t mLinks = 0;
    std::uint32_t mUid = 0;
    std::uint32_t mGid = 0;
};

} // namespace platform::catalog
