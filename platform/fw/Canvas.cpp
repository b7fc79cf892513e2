/*
 * Turns Qt mouse, paint and leave events into the Event_ handlers, whose defaults here do nothing
 * and claim no press. A left press asks Event_MouseDown, and its answer in m_claimed decides
 * whether later drags and the release are handed on. A release that arrives while that handler is
 * still running is parked and delivered afterwards.
 */
#include "platform/fw/Canvas.h"

#include <QMouseEvent>
#include <QPainter>

namespace fw {

Canvas::Canvas(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, Qt reports moves only while a button is held, and Event_MouseMove would
    // not run.
    setMouseTracking(true);
}

void Canvas::Event_Paint(QPainter&) {}
bool Canvas::Event_MouseDown(int, int) {
    return false;
}
void Canvas::Event_MouseUp(int, int) {}
void Canvas::Event_MouseMove(int, int) {}
void Canvas::Event_MouseDrag(int, int) {}
void Canvas::Event_MouseExit() {}

void Canvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    Event_Paint(g);
}

void Canvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A modal menu opened by the press may have taken its release: start afresh.
    const QPoint p = event->position().toPoint();
    m_inPress = true;
    m_releaseDuringPress.reset();
    m_claimed = Event_MouseDown(p.x(), p.y());
    m_inPress = false;
    if (!m_claimed) {
        event->ignore();
        return;
    }
    if (m_releaseDuringPress) {
        m_claimed = false;
        const QPoint up = *m_releaseDuringPress;
        m_releaseDuringPress.reset();
        Event_MouseUp(up.x(), up.y());
    }
}

void Canvas::mouseReleaseEvent(QMouseEvent* event) {
    // Checked before m_claimed, which does not yet hold the answer for the press in progress.
    if (event->button() == Qt::LeftButton && m_inPress) {
        m_releaseDuringPress = event->position().toPoint();
        return;
    }
    if (event->button() != Qt::LeftButton || !m_claimed) {
        event->ignore();
        return;
    }
    // Cleared before the handler runs, so events it lets in do not see the press as still held.
    m_claimed = false;
    const QPoint p = event->position().toPoint();
    Event_MouseUp(p.x(), p.y());
}

void Canvas::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    if (m_claimed && (event->buttons() & Qt::LeftButton)) {
        Event_MouseDrag(p.x(), p.y());
    } else if (event->buttons() == Qt::NoButton) {
        m_claimed = false; // its release went elsewhere
        Event_MouseMove(p.x(), p.y());
    } else {
        event->ignore();
    }
}

void Canvas::leaveEvent(QEvent*) {
    Event_MouseExit();
}

void applyTransparency(QPainter& g, double percent) {
    // 25 percent gives opacity 0.75; 150 would give -0.5 and is clamped to 0.
    g.setOpacity(qBound(0.0, 1.0 - percent / 100.0, 1.0));
}

} // namespace fw
