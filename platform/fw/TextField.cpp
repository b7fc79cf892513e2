/*
 * Offers each key and left press to the owner's handlers before QLineEdit sees it. Keys are first
 * turned into text by keyText, so handlers compare strings rather than key codes. A press that
 * MouseDown claims is remembered in m_claimed until the left release, which then goes to MouseUp
 * instead of the line edit.
 */
#include "platform/fw/TextField.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace fw {

QString keyText(const QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Enter:
        return QString(QChar(3));
    case Qt::Key_Tab:
        return QStringLiteral("\t");
    case Qt::Key_Backspace:
        return QString(QChar(8));
    case Qt::Key_Escape:
        return QString(QChar(27));
    case Qt::Key_Delete:
        return QString(QChar(127));
    case Qt::Key_Left:
        return QString(QChar(28));
    case Qt::Key_Right:
        return QString(QChar(29));
    case Qt::Key_Up:
        return QString(QChar(30));
    case Qt::Key_Down:
        return QString(QChar(31));
    default:
        break;
    }
    // A Ctrl combination types a control character (Ctrl+C is code 3, like keypad Enter):
    // only the keys named above may stand for those codes.
    const QString text = event->text();
    if (text.size() == 1 && (text[0].unicode() < 32 || text[0].unicode() == 127)) return QString();
    return text;
}

TextField::TextField(QWidget* parent) : QLineEdit(parent) {}

void TextField::keyPressEvent(QKeyEvent* event) {
    // The handler runs before the edit, so Text() still gives the content without this key.
    if (KeyDown && KeyDown(keyText(event))) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TextField::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_claimed = event->button() == Qt::LeftButton && MouseDown && MouseDown(p.x(), p.y());
    if (m_claimed) {
        event->accept();
        return;
    }
    QLineEdit::mousePressEvent(event);
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    if (m_claimed && event->button() == Qt::LeftButton) {
        // The claim ends before MouseUp runs, so a release that arrives while the handler is still
        // running goes to QLineEdit.
        m_claimed = false;
        const QPoint p = event->position().toPoint();
        if (MouseUp) MouseUp(p.x(), p.y());
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

} // namespace fw
