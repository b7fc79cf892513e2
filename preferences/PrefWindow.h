// The preferences window: a toolbar over two panes whose controls are the program's live
// preference values. Built hidden once, it only hides on close until the program quits.
#pragma once

#include "platform/fw/Window.h"

#include <QToolBar>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVariantAnimation;

// The window's toolbar with its two pane buttons.
class Toolbar1 : public QToolBar {
    Q_OBJECT
public:
    explicit Toolbar1(QWidget* parent = nullptr);

    QAction* ToolbarGeneral = nullptr;
    QAction* ToolbarCheckUpdate = nullptr;
};

class PrefWindow : public fw::Window {
    Q_OBJECT
public:
    PrefWindow();

    // Pages of PagePanel1.
    enum Page { GeneralPage = 0, CheckUpdatePage = 1, SwitchingPage = 2 };

    // Content size of each pane as laid out for the system font (the General pane is laid out
    // one pixel shorter at first); at a larger font the panes grow by what their texts need.
    static constexpr int PaneWidth = 475;
    static constexpr int GeneralHeight = 265;
    static constexpr int CheckUpdateHeight = 100;
    static constexpr int InitialHeight = 264;

    // The controls, in the order they are built.
    Toolbar1* Toolbar11 = nullptr;
    QStackedWidget* PagePanel1 = nullptr;
    QCheckBox* PrefGlobalFloating = nullptr;
    QFrame* Separator1 = nullptr;
    QCheckBox* PrefBold = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QCheckBox* PrefUpdate = nullptr;
    QLabel* Label3 = nullptr;
    QPushButton* PushButton1 = nullptr;
    QCheckBox* PrefScanBigFolders = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* PrefFontSize = nullptr;
    QComboBox* PrefDoubleClick = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* PrefShowWarning = nullptr;
    QCheckBox* PrefUnfoldTreeList = nullptr;
    QFrame* Separator2 = nullptr;
    QComboBox* PrefTransparacyLevel = nullptr;
    QLabel* PrefLabelHUDTransparency = nullptr;

    // The content area's size: the pane's size without the toolbar.
    QSize contentSize() const;
    // Each pane's content size at the font in use.
    QSize generalPaneSize() const { return m_generalPane; }
    QSize checkUpdatePaneSize() const { return m_checkUpdatePane; }
    // True while the window changes size between panes.
    bool isSwitching() const;

    // Switches to the pane of the clicked button ("ToolbarGeneral" or "ToolbarCheckUpdate");
    // the pane on show and any other button do nothing. The resize is animated without a
    // nested event loop; a click during a switch redirects it.
    void Toolbar11_Action(Toolbar1* toolbar, QAction* item);
    // Starts an interactive update check.
    void PushButton1_Action(QPushButton* button);
    // Gives the main window the transparency of the selected row and has it repaint.
    void PrefTransparacyLevel_Change(QComboBox* popup);
    // Binds the menu item "FiileClose" to tr_FiileClose_Action while this window is in front.
    void AddMenuHandlers();
    // The Close Window command: closes (so hides) the window; returns true.
    bool tr_FiileClose_Action();
    // Escape, or Ctrl+W without other modifiers, closes (so hides) the window. Never uses the
    // key up: returns false.
    bool Event_KeyDown(const QKeyEvent& key);

protected:
    // Hides instead of closing; lets the close go ahead only when the program quits.
    bool Event_CancelClose(bool appQuitting) override;
    // Leaves the stored preferences where the save at quit can still read them.
    void Event_Close() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void tr_CreateControls0();
    void setContentSize(const QSize& size);
    void switchTo(int page, const QSize& size);
    // Grows the panes where their texts need more room than the table gives.
    void fitPanes(QWidget* general, QWidget* checkUpdate);

    QVariantAnimation* m_resize = nullptr;
    QSize m_generalPane{PaneWidth, GeneralHeight};
    QSize m_checkUpdatePane{PaneWidth, CheckUpdateHeight};
    int m_targetPage = GeneralPage;
};

namespace win {

// The one preferences window, created hidden on first use. Once the program has begun to quit
// and the window has closed, it returns nullptr.
::PrefWindow* PrefWindow();

} // namespace win
