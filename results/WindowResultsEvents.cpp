// The results window's own events (geometry remembered for the next window, closing, focus
// looks of the toolbar) and the Results menu's commands.
#include "results/WindowResults.h"

#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"
#include "controls/scopebar/RvScopeBar.h"
#include "platform/fw/Application.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>

namespace {
// How long a close request waits for a listing pass about to end.
constexpr int kCloseWaitMs = 40;
} // namespace

// Ties seven menu item names to this window's _Action methods. The lambdas hold a bare this, so a
// handler must not run once the window is destroyed.
void WindowResults::AddMenuHandlers() {
    MenuBar1* bar = win::MenuBar1();
    bar->AddMenuHandler(this, QStringLiteral("ResultsQuickLookMenu"),
                        [this] { return _ResultsQuickLookMenu_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("ResultGetinfoMenu"),
                        [this] { return _ResultGetinfoMenu_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("ResultRevealMenu"),
                        [this] { return _ResultRevealMenu_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("ResultsTerminalMenu"),
                        [this] { return _ResultsTerminalMenu_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("ResultsOpen"),
                        [this] { return _ResultsOpen_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("ResultFullScreen"),
                        [this] { return _ResultFullScreen_Action(); });
    bar->AddMenuHandler(this, QStringLiteral("FiileClose"),
                        [this] { return _FiileClose_Action(); });
}

// The menu commands call the launcher directly and leave the toolbar pictures alone. The matching
// toolbar buttons end in the same launch methods, but go through pushButton first.
bool WindowResults::_ResultsQuickLookMenu_Action() {
    m_actions->launchQuickLook();
    return true;
}

bool WindowResults::_ResultGetinfoMenu_Action() {
    m_actions->launchGetInfo();
    return true;
}

bool WindowResults::_ResultRevealMenu_Action() {
    m_actions->launchReveal();
    return true;
}

bool WindowResults::_ResultsTerminalMenu_Action() {
    m_actions->launchTerminal();
    return true;
}

bool WindowResults::_ResultsOpen_Action() {
    m_actions->launchOpen();
    return true;
}

// A toggle: the window's present state picks the direction, so no flag of its own has to be kept
// in step.
bool WindowResults::_ResultFullScreen_Action() {
    if (isFullScreen())
        showNormal();
    else
        showFullScreen();
    return true;
}

// Returns true whether or not the window really closed, since the result of close() is dropped.
bool WindowResults::_FiileClose_Action() {
    close();
    return true;
}

// --- Toolbar buttons of the actions.

bool WindowResults::pushButton(results::PictureCanvas* button, const QPixmap& pushed,
                               const QString& pushedName, const QPixmap& active,
                               const QString& activeName,
                               void (results::ResultActions::*action)()) {
    // DoEvents below lets other events run, and one of them may close or delete this window. The
    // guarded pointer turns null on deletion and is tested first, because m_closing may only be
    // read while the object still exists.
    QPointer<WindowResults> self(this);
    // The pressed picture needs a turn of the event loop to be painted. The active picture is put
    // back before the action starts, so the button does not look pressed while the action runs.
    button->setBackdrop(pushed, pushedName);
    fw::DoEvents(20);
    if (!self || m_closing) return false;
    button->setBackdrop(active, activeName);
    fw::DoEvents(10);
    // The second DoEvents can end the window just as the first can, so the test is repeated before
    // m_actions is touched.
    if (!self || m_closing) return false;
    (m_actions.get()->*action)();
    // The result is false on every path, so a caller cannot tell from it whether the action ran.
    return false;
}

// The press position is ignored, and the action starts from the press itself, not from the
// release.
bool WindowResults::ToolButtonPreview_MouseDown(int, int) {
    using namespace ResourcePictures;
    return pushButton(ToolButtonPreview(), Button_QL_Pushed(), QStringLiteral("Button_QL_Pushed"),
                      Button_QL_Active(), QStringLiteral("Button_QL_Active"),
                      &results::ResultActions::launchQuickLook);
}

bool WindowResults::ToolButtonPreview2_MouseDown(int, int) {
    using namespace ResourcePictures;
    return pushButton(ToolButtonPreview2(), Button_GetInfo_Pushed(),
                      QStringLiteral("Button_GetInfo_Pushed"), Button_GetInfo_Active(),
                      QStringLiteral("Button_GetInfo_Active"),
                      &results::ResultActions::launchGetInfo);
}

bool WindowResults::ToolButtonTerminal_MouseDown(int, int) {
    using namespace ResourcePictures;
    return pushButton(ToolButtonTerminal(), Button_Terminal_Pushed(),
                      QStringLiteral("Button_Terminal_Pushed"), Button_Terminal_Active(),
                      QStringLiteral("Button_Terminal_Active"),
                      &results::ResultActions::launchTerminal);
}

// --- Window events.

void WindowResults::Event_Resized() {
    // Runs before the full-screen test, because the controls must follow the new size in both
    // states.
    layoutControls();
    if (isFullScreen()) {
        if (results::ResultsMainWindow* main = mainWindow()) main->setFocus();
        ScopeBar()->update();
        // The full-screen size is not a size to open the next window with.
        return;
    }
    // openSettings is true from Event_Open until its zero-delay timer fires, which keeps the sizes
    // set by the opening step from being stored as the user's. hasOpened() keeps out resizes that
    // come earlier still.
    if (!openSettings && hasOpened()) {
        GlobalProperties::setWindowWidth = Width();
        GlobalProperties::setWindowHeight = Height();
    }
}

// True means the window stays open. The size is stored before that is decided, so a refused close
// has updated it as well.
bool WindowResults::Event_CancelClose(bool appQuitting) {
    if (!isFullScreen()) {
        GlobalProperties::setWindowWidth = Width();
        GlobalProperties::setWindowHeight = Height();
    }
    // While its listing pass runs the window stays open (a pass about to end is waited for a
    // moment); quitting stops the pass instead. An import is simply stopped.
    if (isBusyUpdateListingThread && !appQuitting && !UpdateListingThread1()->wait(kCloseWaitMs))
        return true;
    // Reached with no pass running, when quitting, or when the thread ended within kCloseWaitMs.
    // In the last case isBusyUpdateListingThread can still be true, as handOver clears it later in
    // the window's thread; once m_closing is set, handOver drops the late tree.
    return false;
}

void WindowResults::Event_Close() {
    GlobalProperties::setposTop = Top();
    GlobalProperties::setposLeft = Left();
    // Sets m_closing and QuitProcessing and joins the importer and the listing thread, so neither
    // is at work when the timers and flags below are reset.
    stopWork();
    addListBoxTimer()->setMode(fw::Timer::ModeOff);
    editfieldDelayTimer()->setMode(fw::Timer::ModeOff);
    // With this left true, a timer tick could take the stopped pass for a finished one and run
    // finishListing.
    m_listingOpen = false;
    // Gives up this window's share in busyWindows; the last busy window stops the spinner and
    // enables the Stop button again. The destructor calls this too, and m_busyCounted makes the
    // second call do nothing.
    endBusy();
}

// Sets the inactive pictures without looking at the page. Nothing has to be remembered, since
// Event_Activate works out the right pair again from PagesValue().
void WindowResults::Event_Deactivate() {
    using namespace ResourcePictures;
    ToolButtonMerge()->setBackdrop(RightButton_TreeView_Inactive1(),
                                   QStringLiteral("RightButton_TreeView_Inactive1"));
    ToolButtonMerge1()->setBackdrop(LeftButton_List_Inactive(),
                                    QStringLiteral("LeftButton_List_Inactive"));
    ToolButtonPreview()->setBackdrop(Button_QL_Inactive(), QStringLiteral("Button_QL_Inactive"));
    ToolButtonDelete()->setBackdrop(Button_Delete_Inactive(),
                                    QStringLiteral("Button_Delete_Inactive"));
    ToolButtonPreview2()->setBackdrop(Button_GetInfo_Inactive(),
                                      QStringLiteral("Button_GetInfo_Inactive"));
    ToolButtonTerminal()->setBackdrop(Button_Terminal_Inactive(),
                                      QStringLiteral("Button_Terminal_Inactive"));
}

void WindowResults::Event_Activate() {
    using namespace ResourcePictures;
    // The button of the page on view looks pushed and the other one active: page 0 pushes the list
    // button, page 1 the tree button.
    if (PagesValue() == 0) {
        ToolButtonMerge()->setBackdrop(RightButton_TreeView_Active(),
                                       QStringLiteral("RightButton_TreeView_Active"));
        ToolButtonMerge1()->setBackdrop(LeftButton_List_Pushed(),
                                        QStringLiteral("LeftButton_List_Pushed"));
    } else {
        ToolButtonMerge()->setBackdrop(RightButton_TreeView_Pushed(),
                                       QStringLiteral("RightButton_TreeView_Pushed"));
        ToolButtonMerge1()->setBackdrop(LeftButton_List_Active(),
                                        QStringLiteral("LeftButton_List_Active"));
    }
    ToolButtonPreview()->setBackdrop(Button_QL_Active(), QStringLiteral("Button_QL_Active"));
    ToolButtonDelete()->setBackdrop(Button_Delete_Active(), QStringLiteral("Button_Delete_Active"));
    ToolButtonPreview2()->setBackdrop(Button_GetInfo_Active(),
                                      QStringLiteral("Button_GetInfo_Active"));
    ToolButtonTerminal()->setBackdrop(Button_Terminal_Active(),
                                      QStringLiteral("Button_Terminal_Active"));
}

bool WindowResults::Event_KeyDown(const QKeyEvent* key) {
    if ((key->modifiers() & Qt::ControlModifier) && key->text() == QLatin1String("w")) close();
    return false;
}

bool WindowResults::Event_MouseDown(int, int) {
    m_actions->HidePopup();
    return false;
}

// setposFirstTime turns true once Event_Open has applied the stored position. Until then a move
// must not be recorded: one arriving between setTop and setLeft would overwrite setposLeft before
// it is read.
void WindowResults::Event_Moved() {
    if (GlobalProperties::setposFirstTime && !isFullScreen()) {
        GlobalProperties::setposTop = Top();
        GlobalProperties::setposLeft = Left();
    }
}

void WindowResults::resizeEvent(QResizeEvent* event) {
    fw::Window::resizeEvent(event);
    Event_Resized();
}

void WindowResults::moveEvent(QMoveEvent* event) {
    fw::Window::moveEvent(event);
    if (hasOpened()) Event_Moved();
}

void WindowResults::changeEvent(QEvent* event) {
    fw::Window::changeEvent(event);
    // One event type reports both gaining and losing activation, so isActiveWindow() has to tell
    // which it was.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    }
}

void WindowResults::keyPressEvent(QKeyEvent* event) {
    // Event_KeyDown may call close(), which can delete the window. The base class gets the key
    // only if the window is still there.
    QPointer<WindowResults> self(this);
    Event_KeyDown(event);
    if (self) fw::Window::keyPressEvent(event);
}

bool WindowResults::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes are only watched here: they go on to the base filter below, so the field still
    // handles them itself.
    if (watched == GoogleText()) {
        if (event->type() == QEvent::FocusIn)
            GoogleText_GotFocus();
        else if (event->type() == QEvent::FocusOut)
            GoogleText_LostFocus();
    } else if (watched == FindLabel() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        FindLabel_MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
        // Swallows the press, so the label never sees it; FindLabel_MouseDown has already moved
        // the focus to the field.
        return true;
    } else if (watched == content() && event->type() == QEvent::MouseButtonPress) {
        const auto* e = static_cast<QMouseEvent*>(event);
        Event_MouseDown(e->position().toPoint().x(), e->position().toPoint().y());
    } else if (watched == content() && event->type() == QEvent::Resize) {
        // The content area can be resized apart from the window, so its own resize lays out the
        // controls as well as Event_Resized.
        layoutControls();
    }
    return fw::Window::eventFilter(watched, event);
}
