/*
 * Builds a candidate from a single read of the file system and takes its name from the path text
 * alone.
 */
#include "criteria/FileCandidate.h"

#include "platform/foldersize/ItemStat.h"

std::optional<FileCandidate> FileCandidate::fromPath(const QString& path) {
    const std::optional<ItemStat::Facts> facts = ItemStat::read(path);
    if (!facts) return std::nullopt;
    // contentSize stays unset, so the match test measures a folder itself.
    FileCandidate item;
    item.path = path;
    item.isFolder = facts->isFolder;
    item.isAlias = facts->isAlias;
    item.size = facts->size;
    item.birthTime = facts->birthTime;
    item.modificationTime = facts->modificationTime;
    return item;
}

// "/a/b//" gives "b", "/" stays "/", and a path without a slash is returned whole.
QString FileCandidate::name() const {
    QStringView p(path);
    while (p.size() > 1 && p.endsWith(u'/'))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(u'/');
    return (slash < 0 || p.size() == 1 ? p : p.mid(slash + 1)).toString();
}
