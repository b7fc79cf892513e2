// Where the program finds its own files (the Resources folder) and the user's settings folder.
#pragma once

#include <QString>

namespace platform::paths {

// The Resources folder of the running program: the executable's folder (read from
// /proc/self/exe, never the working directory), its parent, then "Resources". Looked up anew
// on every call. Returns "" when that folder does not exist or the executable cannot be found.
QString resourcesFolder();

// Makes resourcesFolder() answer from `folder` instead of the executable's place (still ""
// while `folder` does not exist). An empty text restores the normal lookup. For tests.
void setResourcesFolderForTesting(const QString& folder);

// The user's Preferences folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; created when missing. Returns "" when it is missing and cannot be created.
QString preferencesFolder();

} // namespace platform::paths
