// What the preferences reach of the main window — its position and its transparency overlay —
// as hooks the main window sets, so this subsystem does not depend on the main window's class.
#pragma once

#include <QPoint>

#include <functional>

class QWidget;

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

// Sets the position hooks to `window`'s client-area position: the same notion to save and to
// restore, so the window does not creep by its frame on every start (a position set before
// the window is first shown places its client area, not its frame). Also
// sets `repaint` to the window's update(). The hooks do nothing once the window is gone.
void linkMainWindowPosition(QWidget* window);

} // namespace Preferences
