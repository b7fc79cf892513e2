// The updater's private folders: made for this user only (mode 0700), checked to be ours and
// not a link, fresh empty folders inside them, and the test that an unpacked tree holds no
// link pointing out of it.
#pragma once

#include <QString>

#include <optional>

namespace platform::update {

// Makes `path` (and missing parents) and makes sure it is a real folder, not a symbolic link,
// owned by this user and closed to everyone else (0700; a wider mode of our own folder is
// narrowed). Returns false, with the reason in `why`, when it cannot be made so.
bool ensurePrivateFolder(const QString& path, QString* why);

// A new empty folder inside `parent`, named `prefix` plus random letters, mode 0700; "" when
// it cannot be made.
QString makeFreshFolder(const QString& parent, const QString& prefix);

// Removes `path` and all it holds, never following a link; true when nothing is left.
bool removeTree(const QString& path);

// True when `path` is a folder itself (not a link to one), or a regular file itself.
bool isRealFolder(const QString& path);
bool isRealFile(const QString& path);

// An item under an unpacked tree that may not be installed, and why ("points out of it",
// "cannot be read", ...).
struct Refusal {
    QString path;
    QString why;
};

// The first item under `root` that could reach outside it: a symbolic link that, followed with
// every link on its way, leads out of `root` (or in a loop); a device, pipe or socket; a folder
// that cannot be read. nullopt when every item stays inside.
std::optional<Refusal> itemLeaving(const QString& root);

// The names in `folder` (not "." and ".."), or an empty list when it cannot be read.
QStringList folderNames(const QString& folder);

} // namespace platform::update
