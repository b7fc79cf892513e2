/*
 * Asks for a folder through a modal dialog, or through the driver when one is set.
 */
#include "search/FolderChooser.h"

#include "platform/fw/Stacking.h"

#include <QDir>
#include <QFileDialog>

namespace search {

namespace {
std::function<std::optional<QString>()>& driver() {
    static std::function<std::optional<QString>()> d;
    return d;
}
} // namespace

std::optional<QString> chooseFolder() {
    if (driver()) return driver()();
    const QString path = QFileDialog::getExistingDirectory(
        fw::frontWindow(), QStringLiteral("Folder to search"), QDir::homePath());
    // The dialog reports a cancel as an empty path, which becomes nothing here, so callers never
    // get an empty folder from it.
    if (path.isEmpty()) return std::nullopt;
    return path;
}

void setFolderChooserDriver(std::function<std::optional<QString>()> d) {
    driver() = std::move(d);
}

} // namespace search
