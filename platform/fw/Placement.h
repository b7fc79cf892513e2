// Keeping windows on screen: every window the program places or sizes lies within the free
// area of its screen, its frame (title bar and borders) included.
#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

namespace fw {

// The client rectangle `client`, whose frame adds `frame` around it, moved and where larger
// shrunk so that the whole frame lies inside `area`: first the size is cut to what the area
// leaves for the client, then the frame is moved in. `minimum` is the smallest client size the
// window accepts; a window that cannot be as small as the area keeps its minimum and its top
// left corner (with the title bar) inside the area.
QRect fitInside(const QRect& client, const QMargins& frame, const QRect& area,
                const QSize& minimum = QSize());

// The free area (without panels and docks) of the screen under the middle of `rect`, else
// under its top left corner, else the nearest screen; an empty rectangle when there is none.
QRect availableAreaFor(const QRect& rect);

// The frame that the window system gives `window`, or while it has not given one yet (before
// the window is first mapped), that of another of the program's framed windows.
QMargins frameMarginsOf(const QWidget* window);

// The property a window sets to true when it keeps itself on screen: it is then not fitted
// when it is shown.
constexpr const char* KeepsItselfOnScreen = "fw-keeps-itself-on-screen";

// Moves and shrinks the top-level `window` so that it lies, frame included, within the free
// area of its screen. A window whose frame is not known yet is fitted again, once, when the
// window system gives it its frame.
void keepOnScreen(QWidget* window);

} // namespace fw
