// The two lookups of an item by path that the actions use: the resolving one follows a
// symbolic link (our alias) to its target, the literal one takes the link itself.
#pragma once

#include <QString>

#include <optional>

namespace platform::desktop {

// The item at `path`, a link followed to its target (whose path is then canonical). None when
// nothing is there, or the link dangles.
std::optional<QString> resolvedItem(const QString& path);

// The item at `path` itself, a link standing for itself, dangling or not. None when nothing is
// there.
std::optional<QString> literalItem(const QString& path);

// Why the literal lookup of `path` finds nothing: 0 when it finds the item, ENOENT or ENOTDIR
// when nothing is there, another errno when something may be there but cannot be reached
// (a path too long for the system, a folder on the way that may not be searched).
int literalLookupError(const QString& path);

// The folder that holds `path` ("/" for a top-level item); none for "/" and for a path that
// is not absolute.
std::optional<QString> parentFolder(const QString& path);

// The last component of `path` ("/" for the root).
QString lastComponent(const QString& path);

} // namespace platform::desktop
