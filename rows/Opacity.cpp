/*
 * Applies fade levels to the row controls and ties their input to them, so a control that can't be
 * seen doesn't catch clicks meant for what lies under it. Popups, buttons and strips only store
 * the number, and the caller asks for the redraw; text fields also lose and regain keyboard focus.
 */
#include "rows/Opacity.h"

#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"

namespace Rows {

namespace {

const char* const kFocusPolicy = "rowsFocusPolicy";

void passClicksWhenInvisible(QWidget* w, int t) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents, t >= 100);
}

} // namespace

void setTransparency(HUDPopupMenu* c, int t) {
    c->Transparency = t;
    passClicksWhenInvisible(c, t);
}
void setTransparency(HUDButton* c, int t) {
    c->transparency = t;
    passClicksWhenInvisible(c, t);
}
void setTransparency(HUDBackground* c, int t) {
    c->transparency = t;
    passClicksWhenInvisible(c, t);
}

int transparency(const HUDPopupMenu* c) {
    return c->Transparency;
}
int transparency(const HUDButton* c) {
    return c->transparency;
}
int transparency(const HUDBackground* c) {
    return c->transparency;
}

void setAlpha(HUDTextField* f, double alpha) {
    f->setAlphaValue(alpha);
    const bool gone = alpha <= 0.0;
    f->setAttribute(Qt::WA_TransparentForMouseEvents, gone);
    // Keep the field's own focus policy to give back when it is seen again.
    const QVariant kept = f->property(kFocusPolicy);
    if (gone) {
        // Saved only on the first call at 0; a second one would otherwise record NoFocus as the
        // field's own policy.
        if (!kept.isValid()) f->setProperty(kFocusPolicy, int(f->focusPolicy()));
        if (f->hasFocus()) f->clearFocus();
        f->setFocusPolicy(Qt::NoFocus);
    } else if (kept.isValid()) {
        f->setFocusPolicy(Qt::FocusPolicy(kept.toInt()));
        // An invalid value removes the property, so the next fade-out saves the policy afresh.
        f->setProperty(kFocusPolicy, QVariant());
    }
}

void repaint(QWidget* w) {
    w->update();
}

} // namespace Rows
