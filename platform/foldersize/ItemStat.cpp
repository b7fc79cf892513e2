/*
 * Reads and sets the metadata of a single item, turning the path into bytes and reaching it
 * through PathAt, so both functions act on a link itself and treat an empty path as failure.
 */
#include "platform/foldersize/ItemStat.h"

#include "platform/catalog/PathAt.h"
#include "platform/paths/PathBytes.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace ItemStat {

std::optional<Facts> read(const QString& path) {
    const std::string native = platform::paths::toBytes(path).toStdString();
    if (native.empty()) return std::nullopt;
    const platform::catalog::PathAt at(native); // any length
    struct statx sx {};
    if (!at.ok() || ::statx(at.dirfd(), at.name(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                            STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME, &sx) != 0)
        return std::nullopt;
    Facts facts;
    facts.isFolder = S_ISDIR(sx.stx_mode);
    facts.isAlias = S_ISLNK(sx.stx_mode);
    facts.size = qint64(sx.stx_size);
    facts.modificationTime = sx.stx_mtime.tv_sec;
    // The call can succeed without a birth time, so the mask is checked and the field stays empty
    // instead of showing a false 0.
    if (sx.stx_mask & STATX_BTIME) facts.birthTime = sx.stx_btime.tv_sec;
    return facts;
}

bool setTimes(const QString& path, qint64 accessSecs, qint64 modificationSecs) {
    const std::string native = platform::paths::toBytes(path).toStdString();
    if (native.empty()) return false;
    const platform::catalog::PathAt at(native);
    // Both times are always written, with the fraction of a second set to zero.
    const struct timespec times[2] = {{time_t(accessSecs), 0}, {time_t(modificationSecs), 0}};
    return at.ok() && ::utimensat(at.dirfd(), at.name(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace ItemStat
