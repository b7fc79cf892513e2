// The application's menus: File, Edit, Results and Window, built once and shared by every
// window, and the binding of menu commands to handlers by item name.
#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QAction;
class QMainWindow;
class QMenu;
class QWidget;

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    // Where the platform places an item: ordinary items stay in their menu; application-menu,
    // preferences and quit items go where the desktop expects them (here: the top of the File
    // menu in appended order, then preferences, then the ordinary items, then quit).
    enum class Kind { Ordinary, ApplicationMenu, Preferences, Quit };

    // Builds the four menus (Untitled0 to Untitled3).
    MenuBar1();
    ~MenuBar1() override;

    // The four menus in order: File, Edit, Results, Window.
    QList<QMenu*> menus() const { return m_menus; }
    // The menu or item with that name, or nullptr.
    QAction* item(const QString& name) const;
    // The kind an item was built with.
    Kind kind(const QString& name) const { return m_kinds.value(name, Kind::Ordinary); }

    // A handler answers one item; it returns true when it has handled the command.
    using Handler = std::function<bool()>;
    // Binds at application level: answers when the front window binds no handler of its own.
    void AddMenuHandler(const QString& itemName, Handler handler);
    // Binds for `window`: answers while it is the front window; dropped when it goes.
    void AddMenuHandler(QWidget* window, const QString& itemName, Handler handler);

    // Runs the command of an item as if the user chose it, with `front` as the front window
    // (default: the active window): the front window's handler, else the application's, else
    // what the platform does itself (Quit, the Edit commands). Returns whether it was handled.
    bool dispatch(const QString& itemName, QWidget* front = nullptr);

    // Gives a window the menus in a menu bar of its own.
    void installIn(QMainWindow* window);
    // For a window without a menu bar: it takes the items' shortcuts and offers the four menus
    // from its context menu.
    void installAsContextMenu(QWidget* window);
    // For a window without the menus: Close Window (Ctrl+W) closes it, by `close` when given,
    // else as its close box does, and Quit (Ctrl+Q) quits, as from the menu.
    void installWindowKeys(QWidget* window, std::function<void()> close = {});
    // The context menu such a window shows: the four menus as submenus. The caller owns it.
    QMenu* contextMenu() const;

    // Enables each Edit item only when the focused widget can do it now. Runs on every focus
    // change, when the Edit menu opens and before a key is matched against the shortcuts.
    void updateEditItems();

    // Enables each item that only windows answer (no application handler, no command of the
    // platform's) only while the front window (default: the active window) has bound a
    // handler to it: otherwise the command would have no window to act on. Runs with
    // updateEditItems and when any menu opens.
    void updateWindowItems(QWidget* front = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();

    QMenu* addMenu(const QString& name, const QString& caption);
    void addItem(const QString& menuName, const QString& name, Kind kind, const QString& caption,
                 const QList<QKeySequence>& keys);
    bool platformCommand(const QString& itemName, QWidget* front);

    QList<QMenu*> m_menus;
    QHash<QString, QAction*> m_items;
    QHash<QString, Kind> m_kinds;
    QHash<QString, Handler> m_appHandlers;
    struct WindowHandler {
        QPointer<QWidget> window;
        QString item;
        Handler handler;
    };
    QList<WindowHandler> m_windowHandlers;
};

namespace win {
// The shared menu bar, made on first use.
::MenuBar1* MenuBar1();
// Drops the shared menu bar (process end).
void releaseMenuBar1();
} // namespace win
