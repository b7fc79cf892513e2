/*
 * Offers each request to the desktop's file manager or Trash; the two single-item calls fall back,
 * to opening the folder or to our own window, when the file manager declines.
 */
#include "resultviews/actions/FileManagerCalls.h"

#include "platform/desktop/FileManager.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/Opener.h"
#include "resultviews/actions/InfoWindow.h"

namespace GlobalMethods {

bool revealInFileManager(const QString& path) {
    namespace desktop = platform::desktop;
    if (desktop::fileManager().showItems(path)) return true;
    // The result stays false even if the folder opens, so a caller can tell that the item itself
    // was not shown.
    if (const auto folder = desktop::parentFolder(path)) desktop::opener().open(*folder);
    return false;
}

void openGetInfo(const QString& path) {
    if (platform::desktop::fileManager().showItemProperties(path)) return;
    InfoWindow::showFor(path);
}

QList<platform::desktop::TrashOutcome>
DeleteFiles(const std::optional<QString>& item, const QList<platform::desktop::TrashItem>& items) {
    Q_UNUSED(item);
    if (items.isEmpty()) return {};
    return platform::desktop::trash().moveToTrash(items);
}

} // namespace GlobalMethods
