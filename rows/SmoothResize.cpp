/*
 * Glides a window to a new size with a single animation, owned by the window and found again by
 * its object name. Each step sets the size and then keeps a visible window on its screen.
 */
#include "rows/SmoothResize.h"

#include "platform/fw/Placement.h"
#include "platform/fw/Window.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

namespace Rows {

namespace {

int gDuration = 150;

const char* const kAnimationName = "rowsSmoothResize";

QSize contentSize(const QWidget* window) {
    if (auto* w = qobject_cast<const fw::Window*>(window)) return QSize(w->Width(), w->Height());
    return window->size();
}

void applySize(QWidget* window, const QSize& size) {
    if (auto* w = qobject_cast<fw::Window*>(window)) {
        if (w->Width() != size.width()) w->setWidth(size.width());
        if (w->Height() != size.height()) w->setHeight(size.height());
    } else {
        window->resize(size);
    }
    // A window low on the screen moves up as it grows, so that its new rows and their
    // buttons stay within reach.
    if (window->isVisible()) fw::keepOnScreen(window);
}

} // namespace

void SmoothResize(QWidget* window, int width, int height) {
    if (!window) return;
    const QSize target(width, height);
    // One animation per window: the newest request wins.
    if (auto* running =
            window->findChild<QVariantAnimation*>(kAnimationName, Qt::FindDirectChildrenOnly)) {
        running->stop();
        // Deleted at once, not later, so that the next request can't find the old animation by
        // name.
        delete running;
    }
    // Read after the stop: a window caught at height 150 on its way to 160 and now asked for 190
    // starts from 150.
    const QSize from = contentSize(window);
    if (gDuration <= 0 || from == target) {
        applySize(window, target);
        return;
    }
    auto* anim = new QVariantAnimation(window);
    anim->setObjectName(kAnimationName);
    anim->setStartValue(from);
    anim->setEndValue(target);
    anim->setDuration(gDuration);
    anim->setEasingCurve(QEasingCurve::OutCubic);
    // The animation is a child of the window, so the guard covers a step that arrives while the
    // window is going away.
    QPointer<QWidget> guard(window);
    QObject::connect(anim, &QVariantAnimation::valueChanged, window, [guard](const QVariant& v) {
        if (guard) applySize(guard, v.toSize());
    });
    QObject::connect(anim, &QVariantAnimation::finished, window, [guard, anim, target] {
        // Sets the exact target once more, so the end size doesn't hang on the last interpolated
        // step.
        if (guard) applySize(guard, target);
        anim->deleteLater();
    });
    anim->start();
}

void setSmoothResizeDuration(int ms) {
    gDuration = ms;
}

} // namespace Rows
