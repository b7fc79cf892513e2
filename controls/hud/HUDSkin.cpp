#include "controls/hud/HUDSkin.h"

#include <QGuiApplication>
#include <QPainter>

namespace HUDSkin {

QFont font(int pixels) {
    QFont f = QGuiApplication::font();
    f.setPixelSize(pixels);
    return f;
}

void drawThreePart(QPainter& g, const QPixmap& left, const QPixmap& middle, const QPixmap& right,
                   int tileFrom, int tileTo, int rightX) {
    if (!left.isNull()) g.drawPixmap(0, 0, left);
    if (!middle.isNull())
        for (int x = tileFrom; x <= tileTo; ++x)
            g.drawPixmap(x, 0, middle);
    if (!right.isNull()) g.drawPixmap(rightX, 0, right);
}

} // namespace HUDSkin
