// The main window's text field restyled for the translucent panel when it opens: a thin border
// without a bezel, no background of its own, white text, no focus ring; a read-only field
// shows its text and takes no typing.
#pragma once

#include "platform/fw/TextField.h"

class QGraphicsOpacityEffect;

class HUDTextField : public fw::TextField {
    Q_OBJECT
public:
    explicit HUDTextField(QWidget* parent = nullptr);

    // Applies the look once, when the window opens; a later change of the read-only flag or
    // colours is not answered.
    void Event_Open() override;

    // Opacity of the whole field (the fades of the criteria rows): 0 transparent, 1 plain.
    // Stored as set, outside 0..1 too; the field draws it held to that range.
    double alphaValue() const { return m_alpha; }
    void setAlphaValue(double alpha);

private:
    double m_alpha = 1.0;
    QGraphicsOpacityEffect* m_opacity = nullptr;
};
