#include "controls/hud/HUDBackground.h"

#include "app/ResourcePictures.h"

#include <QPainter>

HUDBackground::HUDBackground(QWidget* parent) : fw::Canvas(parent) {}

void HUDBackground::Event_Paint(QPainter& g) {
    fw::applyTransparency(g, transparency);
    const QPixmap& tile = ResourcePictures::HUDAlphaBackground20x20();
    if (tile.isNull()) return;
    // Tiles 18 px apart overlap by 2 px; column 0 and row 0 stay clear.
    for (int x = 1; x <= width(); x += 18)
        g.drawPixmap(x, 1, tile);
}
