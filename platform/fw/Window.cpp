/*
 * Builds a main window around a painted content area and carries it from construction through
 * Open() to close. The constructor claims the shared slot, Open() gathers the controls, runs their
 * open steps, then Event_Open, and shows the window last. Position and size are those of the
 * content below the menu bar, so getters and setters convert by contentOffset(). Closing frees the
 * shared slot before Event_Close runs.
 */
#include "platform/fw/Window.h"

#include "platform/fw/Control.h"
#include "platform/fw/Shared.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>

namespace fw {

thread_local QPointer<Window>* SharedAccess::pending = nullptr;

namespace {
// isHidden() is also true for a child that simply has not been shown with its window yet.
bool explicitlyHidden(const QWidget* w) {
    // The attribute records an explicit show() or hide(), so together with isHidden() it singles
    // out a deliberate hide.
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}
} // namespace

// The content area: paints the window's background through Event_Paint.
class ContentArea : public QWidget {
public:
    explicit ContentArea(Window* w) : QWidget(w), m_window(w) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter g(this);
        m_window->Event_Paint(g);
    }

private:
    Window* m_window;
};

Window::Window(QWidget* parent) : QMainWindow(parent) {
    static quint64 made = 0;
    m_serial = ++made;
    if (SharedAccess::pending) {
        SharedAccess::bind(this, SharedAccess::pending);
        // Taken once: another window made while the derived constructor runs must not bind itself
        // to this slot.
        SharedAccess::pending = nullptr;
    }
    setAttribute(Qt::WA_DeleteOnClose);
    m_content = new ContentArea(this);
    m_content->setObjectName(QStringLiteral("content"));
    setCentralWidget(m_content);
}

Window::~Window() = default;

void Window::Open() {
    if (m_opened) return;
    // Set before any work, so that a nested Open() from a control's open step or Event_Open
    // returns at once.
    m_opened = true;
    // Controls made on the window itself belong in the content area.
    const QObjectList direct = children();
    // The loop walks a copy, because setParent() below removes entries from the window's own child
    // list.
    for (QObject* o : direct) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w == m_content || w == menuWidget() || w->isWindow() ||
            qobject_cast<QStatusBar*>(w) || qobject_cast<QToolBar*>(w) ||
            qobject_cast<QDockWidget*>(w))
            continue;
        // setParent() hides the widget and resets its position, so both are read first and
        // restored afterwards.
        const QPoint at = w->pos();
        const bool hidden = explicitlyHidden(w);
        w->setParent(m_content);
        w->move(at);
        w->setVisible(!hidden);
    }
    // findChildren walks depth first in creation order.
    const QList<QWidget*> all = m_content->findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (auto* c = dynamic_cast<Control*>(w)) c->runOpen();
    }
    Event_Open();
    // Event_Open may already have closed the window; showing it then would bring a closed window
    // back.
    if (m_visibleAtOpen && !m_closed) show();
}

int Window::contentOffset() const {
    QWidget* bar = menuWidget();
    if (!bar || explicitlyHidden(bar)) return 0;
    // Before the window is shown the bar has no laid-out height yet, so its size hint stands in.
    return bar->isVisible() ? bar->height() : bar->sizeHint().height();
}

int Window::Left() const {
    return geometry().x();
}
int Window::Top() const {
    return geometry().y() + contentOffset();
}
int Window::Width() const {
    return geometry().width();
}
int Window::Height() const {
    return geometry().height() - contentOffset();
}

void Window::setContentGeometry(const QRect& r) {
    const int off = contentOffset();
    // With a 20 pixel menu bar, content at y 100 and 200 high gives a window at y 80 and 220 high.
    const QRect g(r.x(), r.y() - off, r.width(), r.height() + off);
    // The fixed size must change first, or the old limits would clamp the new geometry.
    if (!m_resizeable) setFixedSize(g.size());
    setGeometry(g);
}

void Window::setLeft(int x) {
    setContentGeometry(QRect(x, Top(), Width(), Height()));
}
void Window::setTop(int y) {
    setContentGeometry(QRect(Left(), y, Width(), Height()));
}
void Window::setWidth(int w) {
    setContentGeometry(QRect(Left(), Top(), w, Height()));
}
void Window::setHeight(int h) {
    setContentGeometry(QRect(Left(), Top(), Width(), h));
}

void Window::setResizeable(bool on) {
    m_resizeable = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(size());
    }
}

bool Window::Event_CancelClose(bool) {
    return false;
}

void Window::Event_Paint(QPainter&) {}

void Window::closeEvent(QCloseEvent* event) {
    if (Event_CancelClose(ShuttingDown())) {
        event->ignore();
        return;
    }
    event->accept();
    m_closed = true;
    // From now on the accessor makes a new window.
    if (m_sharedSlot && *m_sharedSlot == this) *m_sharedSlot = nullptr;
    Event_Close();
}

} // namespace fw
