// The frame a window manager is going to draw around a window, asked of it before the window
// is mapped: until then the window system knows no frame, and an estimate may be off.
#pragma once

#include <QMargins>

#include <optional>

class QWindow;

namespace fw {

// The frame the window manager says it will draw around `window`, whose native window exists
// and is not shown yet (X11: _NET_REQUEST_FRAME_EXTENTS). Nothing where the window system is
// not X11, the window is shown, or the window manager does not offer the request or does not
// answer within a short wait (that window is then not asked about again).
std::optional<QMargins> requestFrameExtents(QWindow* window);

} // namespace fw
