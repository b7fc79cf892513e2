#include "platform/fw/Stacking.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace fw {

namespace {

QPointer<QWidget>& floating() {
    static QPointer<QWidget> w;
    return w;
}

QMetaObject::Connection& focusWatch() {
    static QMetaObject::Connection c;
    return c;
}

bool shown(const QWidget* w) {
    return w && w->isVisible() && !w->isMinimized();
}

// The floating window stays on top only while it, or nothing of the program, is active.
void updateFloatingLayer() {
    QWidget* f = floating();
    if (!f || !f->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) return;
    QWindow* handle = f->windowHandle();
    if (!handle) return;
    const QWidget* active = QApplication::activeWindow();
    const bool onTop = !active || active == f;
    // On the window handle only: the widget keeps its flags (and its window is not made
    // again, as a change of the widget's flags would do).
    if (handle->flags().testFlag(Qt::WindowStaysOnTopHint) != onTop)
        handle->setFlag(Qt::WindowStaysOnTopHint, onTop);
}

// True when `w` is `window` or is transient for it, at any depth.
bool leadsTo(const QWindow* w, const QWindow* window) {
    for (int depth = 0; w && depth < 64; ++depth, w = w->transientParent()) {
        if (w == window) return true;
    }
    return false;
}

} // namespace

void setFloatingWindow(QWidget* window) {
    QObject::disconnect(focusWatch());
    floating() = window;
    if (window && qApp)
        focusWatch() = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, window,
                                        [] { updateFloatingLayer(); });
}

QWidget* floatingWindow() {
    return floating();
}

QWidget* frontWindow() {
    if (QWidget* active = QApplication::activeWindow(); shown(active)) return active;
    QWidget* f = floating();
    return shown(f) ? f : nullptr;
}

void placeAboveFront(QWidget* window) {
    if (!window || !window->isWindow() || window->parentWidget() || window == floating()) return;
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Dialog && type != Qt::Sheet && type != Qt::Tool) return;
    QWindow* handle = window->windowHandle();
    if (!handle) return;
    QWindow* above = nullptr;
    for (QWidget* candidate : {QApplication::activeWindow(), floatingWindow()}) {
        if (!shown(candidate) || candidate == window) continue;
        QWindow* h = candidate->windowHandle();
        // Never a loop: a window already below this one cannot carry it.
        if (h && !leadsTo(h, handle)) {
            above = h;
            break;
        }
    }
    if (handle->transientParent() != above) handle->setTransientParent(above);
}

} // namespace fw
