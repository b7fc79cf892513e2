// The modal folder chooser of a folder search, with a test seam that answers it.
#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace search {

// Asks for the folder to search ("Folder to search", starting in the home folder) and waits.
// Returns its path, or nothing when the user cancels.
std::optional<QString> chooseFolder();

// Test seam: while set, chooseFolder returns what the driver returns instead of showing a
// dialog. An empty function shows the dialog again.
void setFolderChooserDriver(std::function<std::optional<QString>()> driver);

} // namespace search
