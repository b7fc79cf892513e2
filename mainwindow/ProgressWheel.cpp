/*
 * A timer advances the current step and requests a repaint, and painting works out the look of
 * each spoke from that step alone. Show, hide and enabled-change events all lead to one function
 * that starts or stops the timer, so callers just show or enable the widget.
 */
#include "mainwindow/ProgressWheel.h"

#include <QEvent>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
} // namespace

ProgressWheel::ProgressWheel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    m_timer.setInterval(kStepMs);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

// Stopping leaves m_step alone, so the wheel resumes where it stood.
void ProgressWheel::updateAnimation() {
    // Turning costs nothing while nobody can see it.
    if (isVisible() && isEnabled())
        m_timer.start();
    else
        m_timer.stop();
}

void ProgressWheel::showEvent(QShowEvent*) {
    updateAnimation();
}

void ProgressWheel::hideEvent(QHideEvent*) {
    updateAnimation();
}

void ProgressWheel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange) updateAnimation();
    QWidget::changeEvent(event);
}

void ProgressWheel::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const double side = qMin(width(), height());
    const double outer = side / 2.0 - 2.0;
    const double inner = outer * 0.45;
    g.translate(width() / 2.0, height() / 2.0);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is brightest; the ones behind it fade out.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor c(235, 235, 235);
        // Opacity falls evenly with age: 1.0 at age 0, 0.575 at age 6, about 0.22 at age 11.
        c.setAlphaF(1.0 - age / double(kSpokes) * 0.85);
        g.setPen(QPen(c, qMax(2.0, side / 12.0), Qt::SolidLine, Qt::RoundCap));
        // Angle 0 points up and grows clockwise: i = 3 gives a quarter turn, pointing right.
        const double a = i * 2.0 * M_PI / kSpokes;
        g.drawLine(QPointF(std::sin(a) * inner, -std::cos(a) * inner),
                   QPointF(std::sin(a) * outer, -std::cos(a) * outer));
    }
}
