#include "controls/hud/HUDButton.h"

#include "app/ResourcePictures.h"
#include "controls/hud/HUDSkin.h"
#include "platform/fw/Application.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kCapWidth = 10;
constexpr int kBaseline = 13;
// No size is given for the caption: the classic 12 on a 20-pixel button.
constexpr int kCaptionPixels = 12;
const QColor kCaptionColour{240, 240, 240};
} // namespace

HUDButton::HUDButton(QWidget* parent) : fw::Canvas(parent) {}

void HUDButton::setCaption(const QString& text) {
    m_caption = text;
    update();
}

QSize HUDButton::textRoomNeeded() const {
    if (m_caption.isEmpty()) return {};
    const QFontMetricsF fm(HUDSkin::font(kCaptionPixels));
    // Centred on the whole button, caps included: the caption shows whole while it is no
    // wider than the button, less a pixel each side.
    return {int(std::ceil(fm.horizontalAdvance(m_caption))) + 2, int(std::ceil(fm.height()))};
}

void HUDButton::Event_Paint(QPainter& g) {
    fw::applyTransparency(g, transparency);
    const int w = width();
    if (Pushed)
        HUDSkin::drawThreePart(g, ResourcePictures::butleftpush(),
                               ResourcePictures::butmiddlepush(), ResourcePictures::butrightpush(),
                               kCapWidth, w - kCapWidth - 1, w - kCapWidth);
    else
        HUDSkin::drawThreePart(
            g, ResourcePictures::butleftactive(), ResourcePictures::butmiddleactive(),
            ResourcePictures::butrightactive(), kCapWidth, w - kCapWidth - 1, w - kCapWidth);
    const QFont f = HUDSkin::font(kCaptionPixels);
    g.setFont(f);
    g.setPen(kCaptionColour);
    const double textWidth = QFontMetricsF(f).horizontalAdvance(m_caption);
    g.drawText(QPointF(HUDSkin::toPx(w / 2.0 - textWidth / 2.0), kBaseline), m_caption);
}

bool HUDButton::Event_MouseDown(int, int) {
    // The pushed look shows only during this short let-run, not while the button is held.
    Pushed = true;
    update();
    fw::DoEvents(10);
    Pushed = false;
    update();
    return true;
}

void HUDButton::Event_MouseUp(int, int) {
    emit Action();
}
