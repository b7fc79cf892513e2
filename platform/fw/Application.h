// The application object of the framework layer: event-loop helpers, the quit request and a
// safety net that keeps an exception escaping an event handler from ending the program.
#pragma once

#include <QApplication>
#include <QString>

namespace fw {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);
    ~Application() override;

    // Lets events run inside the caller's step. ms > 0: a nested event loop for that long
    // (timers and input are served meanwhile); ms <= 0: the pending events, once.
    static void DoEvents(int ms = -1);

    // Asks the application to quit with `code` once control is back in the event loop; works
    // also before the loop has started. From now on ShuttingDown() is true.
    static void Quit(int code = 0);

    // The desktop's Quit: closes every window, the most recently made first, each of which may
    // refuse (Event_CancelClose, told that the application is quitting); when one refuses, the
    // quit is given up and false returned. Otherwise quits with `code`.
    static bool CloseAllAndQuit(int code = 0);

    // Delivers every event; an exception that escapes a handler is caught here, reported
    // through MsgBox (after the handler has unwound) and the program goes on. A window about
    // to be shown is first fitted to its screen (fw::keepOnScreen), and a dialog without a
    // parent made transient for the window in front (fw::placeAboveFront).
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void reportEscapedError(const QString& what);
    bool m_reportPending = false;
};

// The application object, or nullptr when the running application is not an fw::Application.
Application* App();

// Short for Application::DoEvents(ms).
void DoEvents(int ms = -1);

// True once the application has begun to quit: shared windows are then no longer created.
bool ShuttingDown();

// Sets or clears the shutdown state; Quit() and the end of the event loop set it. Tests reset
// it.
void setShuttingDown(bool on);

} // namespace fw
