#include "platform/fw/Application.h"

#include "platform/fw/Dialog.h"
#include "platform/fw/Placement.h"
#include "platform/fw/Stacking.h"
#include "platform/fw/Window.h"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <exception>

namespace fw {

namespace {
std::atomic<bool> g_shuttingDown{false};
}

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {
    connect(this, &QCoreApplication::aboutToQuit, this, [] { setShuttingDown(true); });
}

Application::~Application() = default;

void Application::DoEvents(int ms) {
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    // processEvents(flags, ms) returns as soon as nothing is pending; a real loop waits.
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void Application::Quit(int code) {
    setShuttingDown(true);
    // Queued, so a request made before exec() (or inside a step) is not lost.
    QMetaObject::invokeMethod(
        qApp, [code] { QCoreApplication::exit(code); }, Qt::QueuedConnection);
}

bool Application::CloseAllAndQuit(int code) {
    setShuttingDown(true);
    QList<Window*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* fwWindow = qobject_cast<Window*>(w); fwWindow && !fwWindow->isClosed())
            windows.append(fwWindow);
    }
    std::sort(windows.begin(), windows.end(),
              [](Window* a, Window* b) { return a->serial() > b->serial(); });
    for (const QPointer<Window> w : windows) {
        if (w && !w->isClosed() && !w->close()) {
            setShuttingDown(false);
            return false;
        }
    }
    Quit(code);
    return true;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    // Every window the program shows lies within its screen, frame included, and a dialog
    // without a parent of its own comes above the window in front (not under the floating
    // main window, as one made transient for nothing would).
    if (event->type() == QEvent::Show && receiver->isWidgetType()) {
        auto* w = static_cast<QWidget*>(receiver);
        if (w->isWindow()) placeAboveFront(w);
        const Qt::WindowType type = w->windowType();
        if (w->isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Sheet) &&
            !w->property(KeepsItselfOnScreen).toBool())
            keepOnScreen(w);
    }
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        reportEscapedError(QString::fromUtf8(e.what()));
    } catch (...) {
        reportEscapedError(QStringLiteral("unknown error"));
    }
    return false;
}

void Application::reportEscapedError(const QString& what) {
    qWarning("fw: an event handler failed: %s", qPrintable(what));
    // One report at a time: a handler that fails on every paint must not stack message boxes.
    if (m_reportPending) return;
    m_reportPending = true;
    // Shown from the event loop, not from inside the failed handler (it may be a paint).
    QMetaObject::invokeMethod(
        this,
        [this, what] {
            MsgBox(QStringLiteral("An unexpected error occurred:\n%1").arg(what));
            m_reportPending = false;
        },
        Qt::QueuedConnection);
}

Application* App() {
    return qobject_cast<Application*>(QCoreApplication::instance());
}

void DoEvents(int ms) {
    Application::DoEvents(ms);
}

bool ShuttingDown() {
    return g_shuttingDown.load();
}

void setShuttingDown(bool on) {
    g_shuttingDown.store(on);
}

} // namespace fw
