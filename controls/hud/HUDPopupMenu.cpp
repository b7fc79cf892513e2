/*
 * Applies its own fade to the painter before the shared painting, and anchors the menu to the main
 * window.
 */
#include "controls/hud/HUDPopupMenu.h"

#include "controls/hud/HUDMenuAnchors.h"

#include <QPainter>

HUDPopupMenu::HUDPopupMenu(QWidget* parent) : HUDPopupCore(parent) {}

void HUDPopupMenu::Event_Paint(QPainter& g) {
    fw::applyTransparency(g, Transparency);
    paintPopup(g);
}

std::optional<QPoint> HUDPopupMenu::menuOrigin() const {
    return HUDMenuAnchors::mainWindowOrigin();
}
