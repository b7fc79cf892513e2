// What the results window asks of the file manager and the Trash for its actions on hits:
// revealing an item, its information window, and moving items to the Trash.
#pragma once

#include "platform/desktop/Trash.h"

#include <QList>
#include <QString>

#include <optional>

namespace GlobalMethods {

// Shows the item at `path` selected in a file manager window; when no file manager answers,
// opens the folder that holds it with the default application. True when the file manager
// took the request.
bool revealInFileManager(const QString& path);

// The information window of the item at `path`: the file manager's properties window, or,
// when no file manager answers, a small information window of ours.
void openGetInfo(const QString& path);

// Moves `items` to the Trash, in the order given, each only while it is still the item
// expected, and tells what became of each (where it went, or that it stayed). `item` is the
// last item looked up; it is not read.
QList<platform::desktop::TrashOutcome>
DeleteFiles(const std::optional<QString>& item, const QList<platform::desktop::TrashItem>& items);

} // namespace GlobalMethods
