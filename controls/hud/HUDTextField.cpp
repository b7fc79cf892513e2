#include "controls/hud/HUDTextField.h"

#include <QGraphicsOpacityEffect>
#include <QPalette>

#include <algorithm>

HUDTextField::HUDTextField(QWidget* parent) : fw::TextField(parent) {}

void HUDTextField::Event_Open() {
    // No bezel, a thin border, no background: the panel shows through.
    setFrame(true);
    setStyleSheet(QStringLiteral("HUDTextField { background: transparent; color: #ffffff;"
                                 " border: 1px solid rgba(255, 255, 255, 150);"
                                 " padding: 0px 2px; }"));
    QPalette pal = palette();
    pal.setColor(QPalette::Text, Qt::white);
    pal.setColor(QPalette::Base, Qt::transparent);
    setPalette(pal);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    // QLineEdit's read-only flag already does both halves of the native one: a read-only field
    // shows its text and takes no typing, an editable one stays editable.
}

void HUDTextField::setAlphaValue(double alpha) {
    // Kept as given (a fade-out steps below 0); only the drawing is held to 0..1.
    m_alpha = alpha;
    const double drawn = std::clamp(alpha, 0.0, 1.0);
    if (!m_opacity) {
        m_opacity = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_opacity);
    }
    m_opacity->setOpacity(drawn);
    // The effect draws through an off-screen picture; keep it off while fully opaque.
    m_opacity->setEnabled(drawn < 1.0);
}
