// The preferences window: its controls and defaults, hiding instead of closing, the
// transparency popup and the pane switch.
#include "PrefTestSupport.h"

#include "app/MenuBar1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

QStringList rows(const QComboBox* popup) {
    QStringList texts;
    for (int i = 0; i < popup->count(); ++i)
        texts << popup->itemText(i);
    return texts;
}

void click(PrefWindow* w, QAction* item) {
    auto* button = qobject_cast<QToolButton*>(w->Toolbar11->widgetForAction(item));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

class PrefWindowTest : public PrefTest {};

} // namespace

TEST_F(PrefWindowTest, BuiltHiddenWithItsDefaults) {
    PrefWindow* w = win::PrefWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win::PrefWindow(), w);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Preferences");
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::GeneralPage);
    EXPECT_EQ(w->PagePanel1->count(), 3);
    EXPECT_EQ(w->contentSize(), QSize(475, 264));

    EXPECT_TRUE(w->PrefGlobalFloating->isChecked());
    EXPECT_TRUE(w->PrefBold->isChecked());
    EXPECT_TRUE(w->PrefShowWarning->isChecked());
    EXPECT_TRUE(w->PrefUnfoldTreeList->isChecked());
    EXPECT_FALSE(w->PrefScanBigFolders->isChecked());
    EXPECT_FALSE(w->PrefUpdate->isChecked());
    EXPECT_FALSE(GlobalProperties::PrefScanBigFoldersMirror.load());

    EXPECT_EQ(rows(w->PrefFontSize), QStringList({"8", "9", "10", "11", "12", "14", "16"}));
    EXPECT_EQ(w->PrefFontSize->currentText(), "12");
    EXPECT_EQ(rows(w->PrefDoubleClick),
              QStringList({"Open", "Show in File Manager", "Preview", "Show Permissions",
                           "Get Info", "Open Terminal"}));
    EXPECT_EQ(w->PrefDoubleClick->currentIndex(), 0);
    EXPECT_EQ(
        rows(w->PrefTransparacyLevel),
        QStringList({"Default", "Medium tranparency", "Less transparency", "Little transparency"}));
    EXPECT_EQ(w->PrefTransparacyLevel->currentIndex(), 0);
    // Building the window runs no handler: the main window heard nothing.
    EXPECT_EQ(main.transparencyWrites, 0);
    EXPECT_EQ(main.repaints, 0);

    const QList<QAction*> buttons = w->Toolbar11->actions();
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[0], w->Toolbar11->ToolbarGeneral);
    EXPECT_EQ(buttons[0]->objectName(), "ToolbarGeneral");
    EXPECT_EQ(buttons[0]->text(), "General");
    EXPECT_EQ(buttons[1]->objectName(), "ToolbarCheckUpdate");
    EXPECT_EQ(buttons[1]->text(), "Check Update");
    EXPECT_EQ(w->PushButton1->text(), "Check Now");
}

TEST_F(PrefWindowTest, ControlsSitOnTheirPages) {
    PrefWindow* w = win::PrefWindow();
    const QWidget* general = w->PagePanel1->widget(PrefWindow::GeneralPage);
    const QWidget* checkUpdate = w->PagePanel1->widget(PrefWindow::CheckUpdatePage);
    const struct {
        const char* name;
        const QWidget* page;
        QRect frame;
    } controls[] = {
        {"PrefGlobalFloating", general, {157, 15, 298, 20}},
        {"Separator1", general, {20, 136, 435, 26}},
        {"PrefBold", general, {157, 161, 298, 20}},
        {"Label1", general, {7, 14, 141, 20}},
        {"Label2", general, {20, 160, 128, 20}},
        {"PrefUpdate", checkUpdate, {160, 15, 294, 26}},
        {"Label3", checkUpdate, {8, 18, 140, 20}},
        {"PushButton1", checkUpdate, {124, 53, 238, 22}},
        {"PrefScanBigFolders", general, {157, 40, 298, 20}},
        {"Label4", general, {157, 185, 120, 20}},
        {"PrefFontSize", general, {289, 183, 60, 22}},
        {"PrefDoubleClick", general, {289, 63, 166, 22}},
        {"Label5", general, {157, 64, 120, 20}},
        {"PrefShowWarning", general, {157, 90, 298, 20}},
        {"PrefUnfoldTreeList", general, {157, 118, 298, 20}},
        {"Separator2", general, {20, 207, 435, 12}},
        {"PrefTransparacyLevel", general, {157, 224, 192, 22}},
        {"PrefLabelHUDTransparency", general, {7, 225, 141, 20}},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const auto* control = w->findChild<QWidget*>(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), c.page);
        EXPECT_EQ(control->geometry(), c.frame);
    }
    EXPECT_EQ(w->PagePanel1->objectName(), "PagePanel1");
    EXPECT_EQ(w->PagePanel1->geometry(), QRect(0, 0, 475, 265));
    EXPECT_EQ(w->PagePanel1->widget(PrefWindow::SwitchingPage)->children().size(), 0);
}

TEST_F(PrefWindowTest, TransparencyRowsDriveTheMainWindow) {
    PrefWindow* w = win::PrefWindow();
    const struct {
        int row;
        qint32 transparency;
    } cases[] = {{1, 80}, {2, 50}, {3, 25}, {0, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const int repaints = main.repaints;
        w->PrefTransparacyLevel->setCurrentIndex(c.row);
        EXPECT_EQ(main.HUDTransparency, c.transparency);
        EXPECT_EQ(main.repaints, repaints + 1);
    }
}

TEST_F(PrefWindowTest, ScanBigFoldersMirrorFollowsTheBox) {
    PrefWindow* w = win::PrefWindow();
    w->PrefScanBigFolders->setChecked(true);
    EXPECT_TRUE(GlobalProperties::PrefScanBigFoldersMirror.load());
    QTest::mouseClick(w->PrefScanBigFolders, Qt::LeftButton);
    EXPECT_FALSE(w->PrefScanBigFolders->isChecked());
    EXPECT_FALSE(GlobalProperties::PrefScanBigFoldersMirror.load());
}

TEST_F(PrefWindowTest, ClosingOnlyHidesAndKeepsTheValues) {
    PrefWindow* w = win::PrefWindow();
    const struct {
        const char* how;
        std::function<void()> close;
        bool closes;
    } cases[] = {
        {"close box", [w] { w->close(); }, true},
        {"Close Window command", [w] { EXPECT_TRUE(win::MenuBar1()->dispatch("FiileClose", w)); },
         true},
        {"Escape", [w] { QTest::keyClick(w->PrefBold, Qt::Key_Escape); }, true},
        {"Ctrl+W", [w] { QTest::keyClick(w->PrefBold, Qt::Key_W, Qt::ControlModifier); }, true},
        {"Ctrl+Shift+W",
         [w] { QTest::keyClick(w->PrefBold, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier); },
         false},
        {"W", [w] { QTest::keyClick(w->PrefBold, Qt::Key_W); }, false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Keys reach the front window: Ctrl+W comes through the menu's shortcut.
        w->show();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        row = (row + 1) % 6;
        w->PrefDoubleClick->setCurrentIndex(row);
        w->PrefBold->setFocus();
        c.close();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->isVisible(), !c.closes);
        EXPECT_EQ(win::PrefWindow(), w);
        EXPECT_EQ(w->PrefDoubleClick->currentIndex(), row);
    }
}

TEST_F(PrefWindowTest, KeyHandlerNeverUsesUpTheKey) {
    PrefWindow* w = win::PrefWindow();
    for (int key : {int(Qt::Key_Escape), int(Qt::Key_W), int(Qt::Key_A)}) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        EXPECT_FALSE(w->Event_KeyDown(event)) << key;
    }
}

TEST_F(PrefWindowTest, QuitLetsTheCloseGoAhead) {
    PrefWindow* w = win::PrefWindow();
    w->show();
    fw::setShuttingDown(true);
    EXPECT_TRUE(w->close());
    EXPECT_FALSE(w->isVisible());
}

TEST_F(PrefWindowTest, SwitchingPanes) {
    PrefWindow* w = win::PrefWindow();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const int toolbarHeight = w->height() - w->contentSize().height();
    Toolbar1* bar = w->Toolbar11;

    // The pane on show: nothing happens.
    click(w, bar->ToolbarGeneral);
    EXPECT_FALSE(w->isSwitching());
    EXPECT_EQ(w->contentSize(), QSize(475, 264));

    click(w, bar->ToolbarCheckUpdate);
    EXPECT_TRUE(w->isSwitching());
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::SwitchingPage);
    QTRY_VERIFY(!w->isSwitching());
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::CheckUpdatePage);
    EXPECT_EQ(w->contentSize(), QSize(475, 100));
    EXPECT_EQ(w->height(), 100 + toolbarHeight);

    click(w, bar->ToolbarCheckUpdate);
    EXPECT_FALSE(w->isSwitching());

    click(w, bar->ToolbarGeneral);
    QTRY_VERIFY(!w->isSwitching());
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::GeneralPage);
    EXPECT_EQ(w->contentSize(), QSize(475, 265));

    // A click in the middle of a switch turns it round.
    click(w, bar->ToolbarCheckUpdate);
    click(w, bar->ToolbarGeneral);
    QTRY_VERIFY(!w->isSwitching());
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::GeneralPage);
    EXPECT_EQ(w->contentSize(), QSize(475, 265));

    // Hidden and shown again, it keeps its pane and size.
    click(w, bar->ToolbarCheckUpdate);
    QTRY_VERIFY(!w->isSwitching());
    w->close();
    w->show();
    EXPECT_EQ(w->PagePanel1->currentIndex(), PrefWindow::CheckUpdatePage);
    EXPECT_EQ(w->contentSize(), QSize(475, 100));
}
