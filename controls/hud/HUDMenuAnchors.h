// Where the HUD pop-ups open their menus: the screen position (left, top) of the main window
// and of the calendar window. Those windows register a hook here, so the controls need not
// know their classes.
#pragma once

#include <QPoint>

#include <functional>
#include <optional>

namespace HUDMenuAnchors {

// Gives the window's left and top on the screen, or nothing when it cannot be had (e.g.
// the program is quitting).
using Origin = std::function<std::optional<QPoint>()>;

// The main window's position, read by HUDPopupMenu and HUDPopupMenuNew.
void setMainWindowOrigin(Origin origin);
std::optional<QPoint> mainWindowOrigin();

// The calendar window's position, read by HUDPopupMenu1.
void setCalendarOrigin(Origin origin);
std::optional<QPoint> calendarOrigin();

} // namespace HUDMenuAnchors
