// A one-line text field whose window binds handlers for keys and mouse presses, with keys
// given as text ("\r" for Return), and which takes part in the window's open step.
#pragma once

#include "platform/fw/Control.h"

#include <QLineEdit>

#include <functional>

class QKeyEvent;

namespace fw {

// The text of a key: Return "\r", keypad Enter "\x03", Tab "\t", Backspace "\x08", Escape
// "\x1b", Delete "\x7f", arrows left/right/up/down "\x1c".."\x1f"; otherwise the typed text.
QString keyText(const QKeyEvent* event);

class TextField : public QLineEdit, public Control {
    Q_OBJECT
public:
    explicit TextField(QWidget* parent = nullptr);

    QString Text() const { return text(); }
    void setText(const QString& t) { QLineEdit::setText(t); }

    // Handlers the owner binds. KeyDown gets the key's text and returns true to swallow the
    // key; MouseDown returns true to claim the press (the field then ignores it and MouseUp
    // gets its release).
    std::function<bool(const QString& key)> KeyDown;
    std::function<bool(int x, int y)> MouseDown;
    std::function<void(int x, int y)> MouseUp;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_claimed = false;
};

} // namespace fw
