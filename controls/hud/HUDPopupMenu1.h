// The calendar's month and year pop-up: the HUD pop-up without a transparency of its own,
// whose menu opens beside the calendar window.
#pragma once

#include "controls/hud/HUDPopupCore.h"

class HUDPopupMenu1 : public HUDPopupCore {
    Q_OBJECT
public:
    explicit HUDPopupMenu1(QWidget* parent = nullptr);

protected:
    void Event_Paint(QPainter& g) override;
    std::optional<QPoint> menuOrigin() const override;
};
