/*
 * Drives one QTimer from mode, period and enabled state; rearm() turns these three into a stopped
 * or freshly started countdown.
 */
#include "platform/fw/Timer.h"

namespace fw {

Timer::Timer(QObject* parent) : QObject(parent) {
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &Timer::fire);
}

void Timer::setMode(int mode) {
    m_mode = (mode == ModeSingle || mode == ModeMultiple) ? mode : ModeOff;
    rearm();
}

void Timer::setPeriod(int ms) {
    m_period = qMax(0, ms);
    if (m_timer.isActive()) rearm();
}

void Timer::setEnabled(bool on) {
    if (on == m_enabled) return;
    m_enabled = on;
    rearm();
}

void Timer::rearm() {
    m_timer.stop();
    if (!m_enabled || m_mode == ModeOff) return;
    m_timer.setSingleShot(m_mode == ModeSingle);
    m_timer.start(m_period);
}

void Timer::fire() {
    if (m_mode == ModeSingle) {
        // The mode goes off before Action is emitted, so a handler can call setMode(ModeSingle) to
        // start another countdown.
        m_mode = ModeOff;
        m_timer.stop();
    }
    emit Action();
}

} // namespace fw
