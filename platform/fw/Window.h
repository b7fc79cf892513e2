// A program window: an open step that runs the controls' open steps and then the window's,
// close events that may refuse the close, and geometry measured on the content area (below a
// menu bar, if the window has one).
#pragma once

#include <QMainWindow>
#include <QPointer>

class QPainter;

namespace fw {

class Window : public QMainWindow {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    // The content area. Controls belong here; controls created directly on the window are
    // moved here, at the same position, when the window opens.
    QWidget* content() const { return m_content; }

    // The open step, once: the controls' Event_Open in creation order, then the window's own,
    // then the window is shown unless setVisibleAtOpen(false) was called. fw::Shared and
    // fw::Create call it.
    void Open();
    bool hasOpened() const { return m_opened; }

    // True once a close went through (the window then goes away).
    bool isClosed() const { return m_closed; }
    // Order of making: a window made later has a higher serial.
    quint64 serial() const { return m_serial; }

    // Whether Open() shows the window (default true). Set it in the constructor.
    void setVisibleAtOpen(bool on) { m_visibleAtOpen = on; }

    // Content-area geometry in screen coordinates. The setters keep the other values.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int x);
    void setTop(int y);
    void setWidth(int w);
    void setHeight(int h);

    // A window that is not resizable keeps the size its setters give it.
    void setResizeable(bool on);
    bool Resizeable() const { return m_resizeable; }

protected:
    // Runs in Open() after every control's Event_Open.
    virtual void Event_Open() {}
    // The window is about to close; return true to refuse. appQuitting: the application is
    // quitting.
    virtual bool Event_CancelClose(bool appQuitting);
    // The window has closed (it goes away afterwards).
    virtual void Event_Close() {}
    // Draws the content area's background, under the controls.
    virtual void Event_Paint(QPainter& g);

    void closeEvent(QCloseEvent* event) override;

private:
    friend class ContentArea;
    friend struct SharedAccess;
    void setContentGeometry(const QRect& r);
    int contentOffset() const;

    QWidget* m_content = nullptr;
    QPointer<Window>* m_sharedSlot = nullptr;
    bool m_opened = false;
    bool m_visibleAtOpen = true;
    bool m_resizeable = true;
    bool m_closed = false;
    quint64 m_serial = 0;
};

} // namespace fw
