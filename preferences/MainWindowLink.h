// What the preferences reach of the main window — its position and its transparency overlay —
// as hooks the main window sets, so this subsystem does not depend on the main window's class.
#pragma once

#include <QPoint>

#include <functional>

namespace Preferences {

struct MainWindowLink {
    // The main window's left and top as the preferences file keeps them.
    std::function<QPoint()> position;
    // Moves the main window to a position read from the file.
    std::function<void(const QPoint&)> setPosition;
    // Writes the main window's HUDTransparency (percent, 0 opaque) for the chosen row.
    std::function<void(qint32)> setHUDTransparency;
    // Asks the main window to repaint itself.
    std::function<void()> repaint;
};

// The one link; unset hooks are skipped.
MainWindowLink& mainWindowLink();

} // namespace Preferences
