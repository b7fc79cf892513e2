// A window's timer with the three modes the program's windows use: off, single firing and
// repeating. It fires on the event-loop thread, also inside modal loops.
#pragma once

#include <QObject>
#include <QTimer>

namespace fw {

class Timer : public QObject {
    Q_OBJECT
public:
    enum { ModeOff = 0, ModeSingle = 1, ModeMultiple = 2 };

    explicit Timer(QObject* parent = nullptr);

    // 0 off, 1 fire once, 2 fire every Period. Writing 1 or 2 starts a fresh countdown of a
    // whole Period, also when the timer was already running; after a single firing the mode
    // reads 0 (before Action is raised).
    int Mode() const { return m_mode; }
    void setMode(int mode);

    // Milliseconds between firings. Changing it restarts a running countdown.
    int Period() const { return m_period; }
    void setPeriod(int ms);

    // A disabled timer keeps its mode but does not fire; enabling it again starts a countdown.
    bool Enabled() const { return m_enabled; }
    void setEnabled(bool on);

    // True while a countdown runs.
    bool isActive() const { return m_timer.isActive(); }

signals:
    // The timer fired. Public, so tests can step a timer by emitting it.
    void Action();

private:
    void rearm();
    void fire();

    QTimer m_timer;
    int m_mode = ModeOff;
    int m_period = 1000;
    bool m_enabled = true;
};

} // namespace fw
