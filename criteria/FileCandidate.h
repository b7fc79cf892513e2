// One item a running search hands to the match test, with what its walk already knows of it.
#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

struct FileCandidate {
    QString path;                           // POSIX path
    bool isFolder = false;                  // a directory (a link to one is an alias, not a folder)
    bool isAlias = false;                   // a symbolic link
    std::optional<qint64> size;             // bytes, when the walk has stat'ed the item
    std::optional<qint64> contentSize;      // a folder's content, when its walk summed it
    std::optional<qint64> birthTime;        // seconds since the epoch, where known
    std::optional<qint64> modificationTime; // seconds since the epoch, where known

    // The item at path as the file system describes it now; nothing when it is not there.
    static std::optional<FileCandidate> fromPath(const QString& path);

    // The last component of the path, as the name tests read it.
    QString name() const;

    // The creation date: the birth time where the file system keeps one, else the
    // modification date.
    std::optional<qint64> creationTime() const { return birthTime ? birthTime : modificationTime; }
};
