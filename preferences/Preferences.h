// Saving the settings to the preferences file in the user's preferences folder and reading
// them back into the preferences window, the results-window variables and the main window.
#pragma once

#include <QString>

class PrefWindow;

namespace GlobalMethods {

// Writes the preferences file from the live values. The file is written whole to a temporary
// file beside it and renamed over the old one, so a failure never leaves a cut-off file. Only a
// regular file is written, or the regular file a symbolic link leads to (the link stays).
// Returns false, after logging a warning that says why, when nothing could be written (no
// preferences folder, a name that is no regular file, a full disk...); the old file is then
// left exactly as it was.
bool Save_Preferences();

// Reads the preferences file, if there is one, into the preference controls, the results-
// window geometry and columns, the results page and the main window's position. An entry that
// is missing or damaged takes its fallback. Once a file is read, the results window's geometry
// (setposLeft, setposTop, setWindowWidth, setWindowHeight) lies wholly inside one screen's
// available area, so the results window can use it as it stands. Always returns true; a
// failure is silent.
bool Load_Preferences();

} // namespace GlobalMethods

namespace Preferences {

// Full path of the preferences file ("" when the preferences folder cannot be had).
QString preferencesFilePath();

// Keeps the stored controls' values of a preferences window that closes as the program quits,
// so a save after that writes them rather than a new window's defaults.
void keepClosedWindowValues(const PrefWindow& window);

} // namespace Preferences
