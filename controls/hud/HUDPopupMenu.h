// The single-choice pop-up of the translucent main window: shows the selected row and, on a
// press, a menu of its rows beside the main window; a choice selects the row and raises Change.
#pragma once

#include "controls/hud/HUDPopupCore.h"

class HUDPopupMenu : public HUDPopupCore {
    Q_OBJECT
public:
    explicit HUDPopupMenu(QWidget* parent = nullptr);

    // Drawing transparency, 0 opaque to 100 invisible. Writing it does not redraw.
    qint32 Transparency = 0;

protected:
    void Event_Paint(QPainter& g) override;
    std::optional<QPoint> menuOrigin() const override;
};
