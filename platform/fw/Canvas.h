// A custom-drawn control: it paints itself in Event_Paint and claims a mouse press by
// returning true from Event_MouseDown, after which it gets the drags and the release.
#pragma once

#include "platform/fw/Control.h"

#include <QWidget>

#include <optional>

#include <cmath>

class QPainter;

namespace fw {

class Canvas : public QWidget, public Control {
    Q_OBJECT
public:
    explicit Canvas(QWidget* parent = nullptr);

    // Redraw later / now.
    void Invalidate() { update(); }
    void Refresh() { repaint(); }

protected:
    // Draws the control; the painter is set up on the control, nothing is drawn before.
    virtual void Event_Paint(QPainter& g);
    // A press at (x, y); return true to claim it (then MouseDrag and MouseUp follow), false to
    // let it pass to what lies below.
    virtual bool Event_MouseDown(int x, int y);
    // The release of a claimed press, wherever it happens.
    virtual void Event_MouseUp(int x, int y);
    // The pointer moved over the control with no button down.
    virtual void Event_MouseMove(int x, int y);
    // The pointer moved with a claimed press held.
    virtual void Event_MouseDrag(int x, int y);
    // The pointer left the control.
    virtual void Event_MouseExit();

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool m_claimed = false;
    // A press handler may let events run (a pushed look shown for a moment); a release that
    // arrives meanwhile is kept and delivered once the press is known to be claimed.
    bool m_inPress = false;
    std::optional<QPoint> m_releaseDuringPress;
};

// Sets the painter's opacity for a transparency in percent (0 opaque, 100 invisible).
void applyTransparency(QPainter& g, double percent);

// Converts a drawing coordinate to whole pixels. Rounds down, so adding a whole number before
// or after the conversion gives the same result, for negative values too.
inline int toPx(double v) {
    return int(std::floor(v));
}

} // namespace fw
