// The busy spinner that every results window shows: one 32 x 32 view that draws a turning
// arc while its animation runs.
#pragma once

#include <QTimer>
#include <QWidget>

class BusySpinner : public QWidget {
    Q_OBJECT
public:
    explicit BusySpinner(QWidget* parent = nullptr);

    // 0 bar, 1 spinning (the look the results windows ask for). Only the spinning look is
    // drawn; the bar look draws nothing.
    int style() const { return m_style; }
    void setStyle(int style);

    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_timer.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer m_timer;
    int m_style = 0;
    int m_step = 0;
};
