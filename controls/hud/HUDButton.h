// The translucent push button of the main window: drawn from the button skin with a light
// centred caption; raises Action when the mouse is released after a press on it.
#pragma once

#include "platform/fw/Canvas.h"
#include "platform/fw/TextFit.h"

#include <QString>

class HUDButton : public fw::Canvas, public fw::PaintsText {
    Q_OBJECT
public:
    explicit HUDButton(QWidget* parent = nullptr);

    // Paint with the pushed pictures; true only during the short let-run of a press.
    bool Pushed = false;
    // Drawing transparency, 0 opaque to 100 invisible. Writing it does not redraw.
    qint32 transparency = 0;

    QString Caption() const { return m_caption; }
    // Stores the text and asks for a redraw, also when it is unchanged; raises no Action.
    void setCaption(const QString& text);

    // The caption's width (it is centred on the button) and its line height.
    QSize textRoomNeeded() const override;

signals:
    // Raised by the release that follows a press, wherever the release happens.
    void Action();

protected:
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;

private:
    QString m_caption;
};
