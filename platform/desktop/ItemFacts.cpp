/*
 * Gathers an item's ownership, mode, size, dates and access rights into one ItemFacts value.
 * itemFacts takes most of them from a single catalog::FileItem, then looks up the user and group
 * names and probes the current user's own access separately. accessWord packs that access and the
 * three permission classes of the mode into one number.
 */
#include "platform/desktop/ItemFacts.h"

#include "platform/catalog/FileItem.h"
#include "platform/paths/PathBytes.h"

#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktop {

namespace {

QDateTime fromNs(std::int64_t ns) {
    return QDateTime::fromMSecsSinceEpoch(ns / 1000000);
}

// Permission bits of one class (shift 6 owner, 3 group, 0 others) as AccessBits.
quint8 classAccess(quint32 mode, int shift) {
    // AccessBits orders its bits differently from the mode, so they are mapped one by one: 0754
    // with shift 3 gives 5 (r-x), which becomes AccessRead | AccessSearch = 3.
    const quint32 bits = (mode >> shift) & 7; // r=4 w=2 x=1
    quint8 access = 0;
    if (bits & 4) access |= AccessRead;
    if (bits & 2) access |= AccessWrite;
    if (bits & 1) access |= AccessSearch;
    return access;
}

// Checks with the effective user and group ids. The probes follow a link, so a dangling one gives
// 0.
quint8 ownAccess(const QByteArray& path) {
    quint8 access = 0;
    if (::faccessat(AT_FDCWD, path.constData(), R_OK, AT_EACCESS) == 0) access |= AccessRead;
    if (::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS) == 0) access |= AccessWrite;
    if (::faccessat(AT_FDCWD, path.constData(), X_OK, AT_EACCESS) == 0) access |= AccessSearch;
    return access;
}

} // namespace

// With mode 0754 and userAccess 7 the result is 0x07020307.
quint32 ItemFacts::accessWord() const {
    return quint32(userAccess) << 24 | quint32(classAccess(mode, 0)) << 16 |
           quint32(classAccess(mode, 3)) << 8 | quint32(classAccess(mode, 6));
}

QString userName(quint32 uid) {
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A missing entry also returns 0 but leaves `found` null, so both are tested; an error, even a
    // buffer too small, falls back to the number.
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_name && found->pw_name[0])
        return paths::fromBytes(QByteArray(found->pw_name));
    return QString::number(uid);
}

QString groupName(quint32 gid) {
    struct group gr;
    struct group* found = nullptr;
    std::vector<char> buffer(65536);
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->gr_name && found->gr_name[0])
        return paths::fromBytes(QByteArray(found->gr_name));
    return QString::number(gid);
}

std::optional<ItemFacts> itemFacts(const QString& path) {
    const QByteArray bytes = paths::toBytes(path);
    const auto item = catalog::FileItem::fromPath(bytes.toStdString());
    if (!item) return std::nullopt;
    ItemFacts facts;
    facts.path = path;
    facts.ownerId = item->ownerId();
    facts.groupId = item->groupId();
    facts.owner = userName(facts.ownerId);
    facts.group = groupName(facts.groupId);
    facts.mode = item->mode();
    facts.size = item->size();
    facts.isFolder = item->isFolder();
    facts.isLink = item->isAlias();
    facts.hasBirthTime = item->hasBirthTime();
    facts.created = fromNs(item->creationNs());
    facts.modified = fromNs(item->modificationNs());
    facts.accessed = fromNs(item->accessNs());
    facts.userAccess = ownAccess(bytes);
    return facts;
}

} // namespace platform::desktop
