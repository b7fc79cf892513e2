// The animated resize the criteria rows give the main window when rows come and go: the window
// glides to the requested size, and a newer request always replaces one still under way.
#pragma once

#include <QWidget>

namespace Rows {

// Animates `window`'s content area to width x height. The top-left stays put unless the window
// would pass its screen's edge: a shown window is kept on its screen, frame included, at every
// step. A request made while an earlier one still runs stops that one and starts from the
// current size, so the window always ends at the size asked for last. With a duration of 0
// the size is set at once.
void SmoothResize(QWidget* window, int width, int height);

// Length of the animation in milliseconds (default 150). Tests set 0 for an immediate resize.
void setSmoothResizeDuration(int ms);

} // namespace Rows
