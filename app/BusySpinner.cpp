/*
 * Turns a timer into a rotating arc: each tick advances a step and asks for a repaint, and
 * paintEvent draws only while the timer runs.
 */
#include "app/BusySpinner.h"

#include <QPainter>

BusySpinner::BusySpinner(QWidget* parent) : QWidget(parent) {
    setGeometry(0, 0, 32, 32);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // 12 steps of 30 degrees close the circle, so at 80 ms a turn takes about 960 ms.
        m_step = (m_step + 1) % 12;
        update();
    });
}

void BusySpinner::setStyle(int style) {
    m_style = style;
    update();
}

void BusySpinner::startAnimation() {
    m_timer.start();
}

void BusySpinner::stopAnimation() {
    m_timer.stop();
    // One more repaint erases the last arc.
    update();
}

void BusySpinner::paintEvent(QPaintEvent*) {
    if (m_style != 1 || !isAnimating()) return;
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF box((width() - side) / 2 + 3, (height() - side) / 2 + 3, side - 6, side - 6);
    g.setPen(QPen(palette().color(QPalette::WindowText), 3, Qt::SolidLine, Qt::RoundCap));
    // A 270-degree arc turning 30 degrees per step.
    g.drawArc(box, -m_step * 30 * 16, 270 * 16);
}
