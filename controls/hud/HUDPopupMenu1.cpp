#include "controls/hud/HUDPopupMenu1.h"

#include "controls/hud/HUDMenuAnchors.h"

HUDPopupMenu1::HUDPopupMenu1(QWidget* parent) : HUDPopupCore(parent) {}

void HUDPopupMenu1::Event_Paint(QPainter& g) {
    // Painted at whatever opacity the window hands over: this pop-up cannot be faded.
    paintPopup(g);
}

std::optional<QPoint> HUDPopupMenu1::menuOrigin() const {
    return HUDMenuAnchors::calendarOrigin();
}
