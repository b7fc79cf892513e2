// Drawing helpers shared by the translucent (HUD) controls: the three-piece skin (left cap,
// a middle tile at every pixel column, right cap), the caption font and the pixel rule.
#pragma once

#include "platform/fw/Canvas.h"

#include <QFont>
#include <QPixmap>

class QPainter;

namespace HUDSkin {

// The one conversion of fractional positions to whole pixels (floor), shared with the bar.
using fw::toPx;

// The default font at `pixels` pixels: text sizes here are 72-dpi points, and pixel
// sizes keep text inside the 20-pixel skins on any screen.
QFont font(int pixels);

// Draws `left` at (0, 0), `middle` at (x, 0) for every x from tileFrom to tileTo inclusive,
// and `right` at (rightX, 0), each at its natural size. A missing (null) picture is skipped.
void drawThreePart(QPainter& g, const QPixmap& left, const QPixmap& middle, const QPixmap& right,
                   int tileFrom, int tileTo, int rightX);

} // namespace HUDSkin
