// Keeping the program's windows above its floating main window. A window manager keeps a
// window that stays on top above every ordinary window; only a window transient for it (or
// for a window above it) comes higher.
#pragma once

class QWidget;

namespace fw {

// Hands down the program's floating window (the main window); nullptr forgets it. While it
// asks to stay on top (Qt::WindowStaysOnTopHint), it leaves the top layer whenever another
// window of the program is active, so that window can come in front of it, and goes back
// when itself or no window of the program is active.
void setFloatingWindow(QWidget* window);
QWidget* floatingWindow();

// The window a new window of the program belongs above: the program's active window, else
// the floating window while it is shown; nullptr when there is neither.
QWidget* frontWindow();

// Makes the top-level dialog `window`, about to be shown, transient for the front window
// when it has no parent of its own: the window manager then keeps it above that window
// rather than under the floating one. Windows with a parent, the floating window itself and
// ordinary windows (which the floating window gives way to) are left alone.
void placeAboveFront(QWidget* window);

} // namespace fw
