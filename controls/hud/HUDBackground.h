// The translucent strip drawn behind a criteria row's value field: one row of 20 x 20 tiles.
// It handles no input and raises no event.
#pragma once

#include "platform/fw/Canvas.h"

class HUDBackground : public fw::Canvas {
    Q_OBJECT
public:
    explicit HUDBackground(QWidget* parent = nullptr);

    // Drawing transparency, 0 opaque to 100 invisible. Writing it does not redraw.
    qint32 transparency = 0;

protected:
    void Event_Paint(QPainter& g) override;
};
