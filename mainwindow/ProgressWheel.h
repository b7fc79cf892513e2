// The spinning busy wheel of the main window: spokes that turn while the wheel is shown and
// enabled; it takes no clicks or focus.
#pragma once

#include <QTimer>
#include <QWidget>

class ProgressWheel : public QWidget {
    Q_OBJECT
public:
    explicit ProgressWheel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateAnimation();

    QTimer m_timer;
    int m_step = 0;
};
