/*
 * Builds the four shared menus and turns a chosen item, or its shortcut, into a command. An item's
 * name is the key throughout: addItem registers the action under it, AddMenuHandler binds code to
 * it, and triggering it calls dispatch, which asks the front window's handlers, then the
 * application's, then platformCommand. Enabling runs apart from that: updateEditItems follows the
 * focused widget, and updateWindowItems follows the front window's bindings.
 */
#include "app/MenuBar1.h"

#include "app/EditCommands.h"
#include "app/Translations.h"
#include "platform/fw/Application.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <memory>

namespace {

// Holds a pointer rather than the bar itself, so the menus can be destroyed on request before the
// process tears down its statics.
std::unique_ptr<MenuBar1>& sharedBar() {
    static std::unique_ptr<MenuBar1> bar;
    return bar;
}

// Ordinary items get NoRole because Qt's default role guesses from the caption and may move an
// item to another menu on macOS.
QAction::MenuRole roleOf(MenuBar1::Kind kind) {
    switch (kind) {
    case MenuBar1::Kind::ApplicationMenu:
        return QAction::ApplicationSpecificRole;
    case MenuBar1::Kind::Preferences:
        return QAction::PreferencesRole;
    case MenuBar1::Kind::Quit:
        return QAction::QuitRole;
    default:
        return QAction::NoRole;
    }
}

int placeRank(MenuBar1::Kind kind) {
    switch (kind) {
    case MenuBar1::Kind::ApplicationMenu:
        return 0;
    case MenuBar1::Kind::Preferences:
        return 1;
    case MenuBar1::Kind::Ordinary:
        return 2;
    default:
        return 3;
    }
}

using Command = EditCommands::Command;

// Links each Edit item to its command and text field slot. updateWindowItems skips the items
// listed here, so their enabling follows focus instead of window bindings.
const struct {
    const char* item;
    Command command;
    const char* slot; // the text fields' own slot; Clear is their Delete key
} editItems[] = {
    {"EditUndo", Command::Undo, "undo"},    {"EditCut", Command::Cut, "cut"},
    {"EditCopy", Command::Copy, "copy"},    {"EditPaste", Command::Paste, "paste"},
    {"EditClear", Command::Clear, nullptr}, {"EditSelectAll", Command::SelectAll, "selectAll"},
};

bool clipboardHasText() {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// The text field a widget is, or edits through (an editable combo box); nullptr for none.
QWidget* textFieldOf(QWidget* w) {
    // lineEdit() is null for a combo box that is not editable, so such a box counts as no text
    // field.
    if (auto* combo = qobject_cast<QComboBox*>(w)) return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w))
        return w;
    return nullptr;
}

bool lineEditCan(const QLineEdit* e, Command c) {
    // A password field gives none of its text away.
    const bool shown = e->echoMode() == QLineEdit::Normal;
    const bool writable = !e->isReadOnly();
    switch (c) {
    case Command::Undo:
        return writable && e->isUndoAvailable();
    case Command::Cut:
        return writable && shown && e->hasSelectedText();
    case Command::Copy:
        return shown && e->hasSelectedText();
    case Command::Paste:
        return writable && clipboardHasText();
    case Command::Clear:
        // Delete needs a selection or a character after the cursor: in "abc" without a selection,
        // position 1 passes, but position 3 does not because it equals the length.
        return writable && (e->hasSelectedText() || e->cursorPosition() < e->text().size());
    case Command::SelectAll:
        return !e->text().isEmpty();
    }
    return false;
}

// A template because QTextEdit and QPlainTextEdit offer the same calls without a common text
// editing base.
template <typename Edit> bool textEditCan(const Edit* e, Command c) {
    const QTextCursor cursor = e->textCursor();
    const bool writable = !e->isReadOnly();
    switch (c) {
    case Command::Undo:
        return writable && e->document()->isUndoAvailable();
    case Command::Cut:
        return writable && cursor.hasSelection();
    case Command::Copy:
        return cursor.hasSelection();
    case Command::Paste:
        return writable && e->canPaste();
    case Command::Clear:
        return writable && (cursor.hasSelection() || !cursor.atEnd());
    case Command::SelectAll:
        return !e->document()->isEmpty();
    }
    return false;
}

bool textFieldCan(const QWidget* field, Command c) {
    if (auto* e = qobject_cast<const QLineEdit*>(field)) return lineEditCan(e, c);
    if (auto* e = qobject_cast<const QTextEdit*>(field)) return textEditCan(e, c);
    if (auto* e = qobject_cast<const QPlainTextEdit*>(field)) return textEditCan(e, c);
    return false;
}

bool canEdit(QWidget* focus, Command c) {
    if (!focus) return false;
    // The widget's own interface is asked first, ahead of the text field handling. EditCommands is
    // a plain class without Qt type information, hence dynamic_cast.
    if (auto* commands = dynamic_cast<EditCommands*>(focus)) return commands->canEdit(c);
    QWidget* field = textFieldOf(focus);
    return field && textFieldCan(field, c);
}

} // namespace

MenuBar1::MenuBar1() {
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    connect(qApp, &QApplication::focusChanged, this, &MenuBar1::updateEditItems);
    // Index 1 is the Edit menu only because Untitled0 to Untitled3 ran in that order.
    connect(m_menus.at(1), &QMenu::aboutToShow, this, &MenuBar1::updateEditItems);
    connect(qApp, &QApplication::focusChanged, this, [this] { updateWindowItems(); });
    for (QMenu* m : m_menus)
        connect(m, &QMenu::aboutToShow, this, [this] { updateWindowItems(); });
    qApp->installEventFilter(this);
    updateEditItems();
    updateWindowItems();
}

MenuBar1::~MenuBar1() {
    // qApp is null once the application object is gone.
    if (qApp) qApp->removeEventFilter(this);
    // The menus have no parent, so they are deleted here, and their actions go with them as
    // children.
    qDeleteAll(m_menus);
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event) {
    // Sent to the focused widget before the key is matched against the shortcuts: the Edit
    // items then answer for what the widget holds now (a selection made since focus came).
    if (event->type() == QEvent::ShortcutOverride) {
        updateEditItems();
        updateWindowItems();
    }
    return QObject::eventFilter(watched, event);
}

void MenuBar1::updateEditItems() {
    QWidget* focus = QApplication::focusWidget();
    // With no focus widget reported, the active window's remembered one is used, so the items
    // still refer to the field the user was in.
    if (!focus) {
        if (QWidget* front = QApplication::activeWindow()) focus = front->focusWidget();
    }
    for (const auto& e : editItems) {
        if (QAction* a = item(QLatin1String(e.item))) a->setEnabled(canEdit(focus, e.command));
    }
}

void MenuBar1::updateWindowItems(QWidget* front) {
    if (!front) front = QApplication::activeWindow();
    if (front) front = front->window();
    // m_items also holds the menus' title actions, which have to stay enabled for the menus to
    // open; hence the menu() test. Separators, items with an application handler, Quit and the
    // Edit items are left alone too, as no window binding decides their state.
    for (auto it = m_items.constBegin(); it != m_items.constEnd(); ++it) {
        const QString& name = it.key();
        QAction* a = it.value();
        if (a->menu() || a->isSeparator() || m_appHandlers.contains(name) ||
            name == QLatin1String("FileQuit") ||
            std::any_of(std::begin(editItems), std::end(editItems),
                        [&name](const auto& e) { return name == QLatin1String(e.item); }))
            continue;
        // A destroyed window leaves a null QPointer, which cannot equal the non-null front.
        const bool bound = front && std::any_of(m_windowHandlers.cbegin(), m_windowHandlers.cend(),
                                                [&](const WindowHandler& h) {
                                                    return h.window == front && h.item == name;
                                                });
        a->setEnabled(bound);
    }
}

QMenu* MenuBar1::addMenu(const QString& name, const QString& caption) {
    auto* menu = new QMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    m_menus.append(menu);
    m_items.insert(name, menu->menuAction());
    return menu;
}

void MenuBar1::addItem(const QString& menuName, const QString& name, Kind kind,
                       const QString& caption, const QList<QKeySequence>& keys) {
    QMenu* menu = nullptr;
    for (QMenu* m : m_menus) {
        if (m->objectName() == menuName) menu = m;
    }
    Q_ASSERT(menu);
    QAction* a = caption == QLatin1String("-") ? new QAction(menu) : new QAction(caption, menu);
    a->setSeparator(caption == QLatin1String("-"));
    a->setObjectName(name);
    a->setMenuRole(roleOf(kind));
    if (!a->isSeparator()) {
        a->setShortcuts(keys);
        connect(a, &QAction::triggered, this, [this, name] { dispatch(name); });
    }

    menu->addAction(a);
    m_items.insert(name, a);
    m_kinds.insert(name, kind);
}

void MenuBar1::Untitled0() {
    using namespace Translations;
    addMenu(QStringLiteral("FileMenu"), QStringLiteral("&File"));
    const QString m = QStringLiteral("FileMenu");
    addItem(m, QStringLiteral("FileQuit"), Kind::Quit, QStringLiteral("&Quit"),
            {QKeySequence(Qt::CTRL | Qt::Key_Q)});
    addItem(m, QStringLiteral("itemAbout"), Kind::ApplicationMenu, tr_Toolbar_About(), {});
    addItem(m, QStringLiteral("UntitledItem1"), Kind::ApplicationMenu, QStringLiteral("-"), {});
    addItem(m, QStringLiteral("itemCheckUpdate"), Kind::ApplicationMenu, tr_Menu_CheckUpdate(), {});
    addItem(m, QStringLiteral("UntitledItem2"), Kind::ApplicationMenu, QStringLiteral("-"), {});
    addItem(m, QStringLiteral("itemPreferences"), Kind::Preferences, tr_Toolbar_Preferences(),
            {QKeySequence(Qt::CTRL | Qt::Key_Comma)});
    addItem(m, QStringLiteral("FiileClose"), Kind::Ordinary, QStringLiteral("&Close Window"),
            {QKeySequence(Qt::CTRL | Qt::Key_W)});

    // No application menu here: its items lead the File menu in appended order, then
    // preferences, then the ordinary items, and quit comes last.
    QMenu* file = m_menus.constLast();
    QList<QAction*> order = file->actions();
    // The sort must be stable to keep equal ranks in appended order. FileQuit is added first but
    // has rank 3, so the result is itemAbout, UntitledItem1, itemCheckUpdate, UntitledItem2,
    // itemPreferences, FiileClose, FileQuit.
    std::stable_sort(order.begin(), order.end(), [this](QAction* a, QAction* b) {
        return placeRank(kind(a->objectName())) < placeRank(kind(b->objectName()));
    });
    // Removing an action does not delete it, as the menu remains its parent; adding the list again
    // only changes the order.
    for (QAction* a : order)
        file->removeAction(a);
    file->addActions(order);
}

void MenuBar1::Untitled1() {
    addMenu(QStringLiteral("EditMenu"), QStringLiteral("&Edit"));
    const QString m = QStringLiteral("EditMenu");
    const struct {
        const char* name;
        const char* caption;
        QList<QKeySequence> keys;
    } items[] = {
        {"EditUndo", "&Undo", {QKeySequence(Qt::CTRL | Qt::Key_Z)}},
        {"UntitledMenu1", "-", {}},
        {"EditCut", "Cu&t", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
        {"EditCopy", "&Copy", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
        {"EditPaste", "&Paste", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
        {"EditClear", "&Delete", {}},
        {"UntitledMenu0", "-", {}},
        {"EditSelectAll", "Select &All", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
    };
    for (const auto& i : items)
        addItem(m, QLatin1String(i.name), Kind::Ordinary, QLatin1String(i.caption), i.keys);
}

void MenuBar1::Untitled2() {
    using namespace Translations;
    addMenu(QStringLiteral("ResultMenu"), Menu_Results());
    const QString m = QStringLiteral("ResultMenu");
    addItem(m, QStringLiteral("ResultsOpen"), Kind::Ordinary, tr_Menu_Open(),
            {QKeySequence(Qt::CTRL | Qt::Key_O)});
    addItem(m, QStringLiteral("ResultRevealMenu"), Kind::Ordinary, tr_Menu_RevealFinder(),
            {QKeySequence(Qt::CTRL | Qt::Key_R)});
    addItem(m, QStringLiteral("ResultGetinfoMenu"), Kind::Ordinary, tr_Menu_GetInfo(),
            {QKeySequence(Qt::CTRL | Qt::Key_I)});
    addItem(m, QStringLiteral("ResultsTerminalMenu"), Kind::Ordinary, tr_Menu_Terminal(),
            {QKeySequence(Qt::CTRL | Qt::Key_T)});
    addItem(m, QStringLiteral("ResultsQuickLookMenu"), Kind::Ordinary, tr_Menu_QuickLook(),
            {QKeySequence(Qt::Key_Space)});
    addItem(m, QStringLiteral("UntitledSeparator0"), Kind::Ordinary, QStringLiteral("-"), {});
    // Super chords are often taken by the desktop; F11 is the usual full-screen key.
    addItem(m, QStringLiteral("ResultFullScreen"), Kind::Ordinary, Menu_FullScreen(),
            {QKeySequence(Qt::CTRL | Qt::META | Qt::Key_F), QKeySequence(Qt::Key_F11)});
}

void MenuBar1::Untitled3() {
    addMenu(QStringLiteral("ViewMenu"), QStringLiteral("&Window"));
    const QString m = QStringLiteral("ViewMenu");
    addItem(m, QStringLiteral("Windowminimize"), Kind::Ordinary, QStringLiteral("&Minimize"),
            {QKeySequence(Qt::CTRL | Qt::Key_M)});
    addItem(m, QStringLiteral("Windowzoom"), Kind::Ordinary, QStringLiteral("&Zoom"), {});
    addItem(m, QStringLiteral("UntitledSeparator"), Kind::Ordinary, QStringLiteral("-"), {});
    addItem(m, QStringLiteral("ViewShowHideWindow"), Kind::Ordinary,
            Translations::Menu_HideMainWindow(), {QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W)});
}

QAction* MenuBar1::item(const QString& name) const {
    return m_items.value(name, nullptr);
}

void MenuBar1::AddMenuHandler(const QString& itemName, Handler handler) {
    // A second handler for the same item replaces the first. The item is enabled here because
    // updateWindowItems skips it from now on.
    m_appHandlers.insert(itemName, std::move(handler));
    if (QAction* a = item(itemName)) a->setEnabled(true);
}

void MenuBar1::AddMenuHandler(QWidget* window, const QString& itemName, Handler handler) {
    // Window bindings add up instead: several for one item are tried in the order they were added
    // until one returns true.
    m_windowHandlers.append({window, itemName, std::move(handler)});
    updateWindowItems();
}

bool MenuBar1::dispatch(const QString& itemName, QWidget* front) {
    if (!front) front = QApplication::activeWindow();
    if (front) {
        // Handlers are matched against the top-level window, so a child passed as front is
        // replaced by its window.
        front = front->window();
        // A copy: a handler may bind or close windows.
        const QList<WindowHandler> bound = m_windowHandlers;
        for (const WindowHandler& h : bound) {
            // A handler returning false passes the command on to the next binding, then to the
            // application and the platform.
            if (h.window == front && h.item == itemName && h.handler()) return true;
        }
    }
    // Bindings of destroyed windows are dropped here, after the loop, when no window handler took
    // the command.
    m_windowHandlers.removeIf([](const WindowHandler& h) { return h.window.isNull(); });
    if (const auto it = m_appHandlers.constFind(itemName); it != m_appHandlers.constEnd()) {
        // Copied so that the handler can rebind its own item without destroying itself while it
        // runs.
        const Handler h = it.value();
        if (h()) return true;
    }
    return platformCommand(itemName, front);
}

bool MenuBar1::platformCommand(const QString& itemName, QWidget* front) {
    if (itemName == QLatin1String("FileQuit")) return fw::Application::CloseAllAndQuit(0);

    // The Edit commands act on the front window's focused widget, when it can do them.
    QWidget* focus = front ? front->focusWidget() : QApplication::focusWidget();
    for (const auto& e : editItems) {
        if (itemName != QLatin1String(e.item)) continue;
        // Checked again because dispatch can be called directly, whatever the menu item's enabled
        // state.
        if (!canEdit(focus, e.command)) return false;
        if (auto* commands = dynamic_cast<EditCommands*>(focus)) {
            commands->edit(e.command);
            return true;
        }
        QWidget* field = textFieldOf(focus);
        // The slot is called by name because the field types share no base that declares it; the
        // result tells whether the call was made.
        if (e.slot) return QMetaObject::invokeMethod(field, e.slot);
        // Delete removes the selection, or else the character after the cursor, which matches the
        // Clear tests above. sendEvent delivers before it returns, so the events can live on the
        // stack.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(field, &press);
        QApplication::sendEvent(field, &release);
        return true;
    }
    return false;
}

void MenuBar1::installIn(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    // A menu bar does not take ownership of a menu added this way, so the same four menus can
    // serve several windows and outlive them.
    for (QMenu* m : m_menus)
        bar->addMenu(m);
}

void MenuBar1::installAsContextMenu(QWidget* window) {
    for (QMenu* m : m_menus) {
        for (QAction* a : m->actions()) {
            // An action added to a window brings its shortcuts along; a separator has none.
            if (!a->isSeparator()) window->addAction(a);
        }
    }
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(window, &QWidget::customContextMenuRequested, window, [this, window](const QPoint& p) {
        // Names the window explicitly, as it need not be the active one when the menu is asked
        // for.
        updateWindowItems(window);
        // exec returns once the menu closes; then only the outer menu is deleted, since the shared
        // submenus do not belong to it.
        std::unique_ptr<QMenu> menu(contextMenu());
        menu->exec(window->mapToGlobal(p));
    });
}

void MenuBar1::installWindowKeys(QWidget* window, std::function<void()> close) {
    window->addAction(item(QStringLiteral("FiileClose")));
    window->addAction(item(QStringLiteral("FileQuit")));
    // The raw pointer is used only after dispatch has matched the live window, so it is not
    // followed once the window is gone.
    if (!close) close = [window] { window->close(); };
    AddMenuHandler(window, QStringLiteral("FiileClose"), [close = std::move(close)] {
        close();
        // Counts as handled even if the window refuses to close, so nothing further is tried.
        return true;
    });
}

QMenu* MenuBar1::contextMenu() const {
    auto* menu = new QMenu;
    for (QMenu* m : m_menus)
        menu->addMenu(m);
    return menu;
}

namespace win {

::MenuBar1* MenuBar1() {
    auto& bar = sharedBar();
    if (!bar) bar = std::make_unique<::MenuBar1>();
    return bar.get();
}

void releaseMenuBar1() {
    // QMenu is a widget, so this has to run before the QApplication is destroyed. A later
    // win::MenuBar1 call would build a new bar.
    sharedBar().reset();
}

} // namespace win
