#include "platform/fw/Placement.h"

#include "platform/fw/FrameExtents.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>

namespace fw {

namespace {

// How long a window may take to get its frame from the window system after it is shown.
constexpr int kFrameWaitMs = 2000;

bool framed(const QWidget* w) {
    const Qt::WindowType type = w->windowType();
    return (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet || type == Qt::Tool) &&
           !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

QMargins realFrame(const QWidget* w) {
    const QWindow* handle = w->windowHandle();
    return handle && w->isVisible() ? handle->frameMargins() : QMargins();
}

// Fits the window once more when its frame arrives, then goes. The window system tells no
// change of frame: the frame is looked at whenever the window is shown, exposed, moved or
// resized. A window that was moved or resized since its fit is the user's: it is left alone.
class FrameWatch : public QObject {
public:
    static constexpr const char* Name = "fw-frame-watch";

    FrameWatch(QWidget* window, const QMargins& used, const QRect& fitted, bool placed)
        : QObject(window), m_window(window), m_used(used), m_fitted(fitted), m_placed(placed) {
        setObjectName(QLatin1String(Name));
        window->installEventFilter(this);
        watchHandle();
        QTimer::singleShot(kFrameWaitMs, this, &QObject::deleteLater);
    }

    ~FrameWatch() override {
        if (m_handle) m_handle->removeEventFilter(this);
    }

    // The window was fitted again, with `used` as its frame.
    void refitted(const QMargins& used, const QRect& fitted, bool placed) {
        m_used = used;
        m_fitted = fitted;
        m_placed = placed;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool widgetEvent =
            watched == m_window &&
            (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize);
        const bool exposed = m_handle && watched == m_handle && type == QEvent::Expose;
        if (!m_window || m_fitting || (!widgetEvent && !exposed)) return false;
        if (type == QEvent::Show) watchHandle();
        const QMargins now = realFrame(m_window);
        if (type == QEvent::Show || (!now.isNull() && now != m_used && untouched())) {
            m_fitting = true;
            keepOnScreen(m_window);
            m_fitting = false;
        }
        if (!now.isNull()) deleteLater();
        return false;
    }

private:
    // The window handle gets the expose events; it is made when the window is first shown.
    void watchHandle() {
        QWindow* handle = m_window ? m_window->windowHandle() : nullptr;
        if (!handle || handle == m_handle) return;
        m_handle = handle;
        handle->installEventFilter(this);
    }

    // Still the size (and, once placed, the place) that the last fit gave the window.
    bool untouched() const {
        const QRect now = m_window->geometry();
        return now.size() == m_fitted.size() && (!m_placed || now.topLeft() == m_fitted.topLeft());
    }

    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
    QMargins m_used;
    QRect m_fitted;
    bool m_placed = false;
    bool m_fitting = false;
};

} // namespace

QRect fitInside(const QRect& client, const QMargins& frame, const QRect& area,
                const QSize& minimum) {
    if (area.isEmpty()) return client;
    const QSize room(area.width() - frame.left() - frame.right(),
                     area.height() - frame.top() - frame.bottom());
    const QSize size = client.size().boundedTo(room).expandedTo(minimum).expandedTo(QSize(1, 1));
    const QSize outer(size.width() + frame.left() + frame.right(),
                      size.height() + frame.top() + frame.bottom());
    const int left = client.left() - frame.left();
    const int top = client.top() - frame.top();
    // Right and bottom edges first, so that a frame larger than the area keeps its top left
    // corner inside.
    const int x = std::max(area.left(), std::min(left, area.left() + area.width() - outer.width()));
    const int y = std::max(area.top(), std::min(top, area.top() + area.height() - outer.height()));
    return QRect(QPoint(x + frame.left(), y + frame.top()), size);
}

QRect availableAreaFor(const QRect& rect) {
    for (const QPoint& at : {rect.center(), rect.topLeft()})
        if (const QScreen* s = QGuiApplication::screenAt(at)) return s->availableGeometry();
    const QScreen* nearest = nullptr;
    qint64 best = 0;
    for (const QScreen* s : QGuiApplication::screens()) {
        const QPoint d = s->geometry().center() - rect.center();
        const qint64 distance = qint64(d.x()) * d.x() + qint64(d.y()) * d.y();
        if (!nearest || distance < best) {
            best = distance;
            nearest = s;
        }
    }
    return nearest ? nearest->availableGeometry() : QRect();
}

QMargins frameMarginsOf(const QWidget* window) {
    if (!window || !framed(window)) return QMargins();
    const QMargins own = realFrame(window);
    if (!own.isNull()) return own;
    // Before the window is mapped, the window manager can tell the frame it will draw.
    if (QWindow* handle = window->windowHandle())
        if (const std::optional<QMargins> told = requestFrameExtents(handle)) return *told;
    // The window system decorates the program's windows alike.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == window || !framed(other)) continue;
        const QMargins m = realFrame(other);
        if (!m.isNull()) return m;
    }
    return QMargins();
}

void keepOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->isFullScreen() || window->isMaximized()) return;
    const QMargins frame = frameMarginsOf(window);
    const QRect client = window->geometry();
    const QRect area = availableAreaFor(client.marginsAdded(frame));
    const QRect fitted = fitInside(client, frame, area, window->minimumSize());
    // A window that was never placed is left where the window system or its parent puts it;
    // only its size is fitted until then.
    const QWindow* handle = window->windowHandle();
    const bool placed = window->testAttribute(Qt::WA_Moved) || (handle && handle->isVisible());
    if (placed && fitted != client)
        window->setGeometry(fitted);
    else if (fitted.size() != client.size())
        window->resize(fitted.size());
    if (!framed(window) || !realFrame(window).isNull()) return;
    auto* watch = static_cast<FrameWatch*>(
        window->findChild<QObject*>(QLatin1String(FrameWatch::Name), Qt::FindDirectChildrenOnly));
    if (watch)
        watch->refitted(frame, window->geometry(), placed);
    else
        new FrameWatch(window, frame, window->geometry(), placed);
}

} // namespace fw
