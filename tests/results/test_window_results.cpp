// The results window: opening step, titles, filter field, scope bar, duplicates, closing and
// the geometry it remembers.
#include "ResultsTestSupport.h"

#include "app/BusySpinner.h"
#include "app/MenuBar1.h"
#include "controls/scopebar/RvScopeBar.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/fw/Menu.h"
#include "platform/fw/TextField.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QSemaphore>
#include <QStackedWidget>
#include <QTreeView>

using results_test::ResultsWindowTest;

namespace {

class WindowResultsTest : public ResultsWindowTest {
protected:
    void SetUp() override {
        ResultsWindowTest::SetUp();
        if (!GlobalProperties::iSpinner) GlobalProperties::iSpinner = new BusySpinner;
    }
    void TearDown() override {
        fw::setMenuDriver({});
        ResultsWindowTest::TearDown();
    }

    // Chooses the menu item with `text` ("" dismisses the menu) at the next pop-up.
    void answerMenu(const QString& text) {
        fw::setMenuDriver([text, this](const fw::MenuItem& root, QPoint) -> const fw::MenuItem* {
            shownMenus << QStringList();
            for (int i = 0; i < root.Count(); ++i)
                shownMenus.last() << root.Item(i)->Text + (root.Item(i)->Checked ? " *" : "");
            for (int i = 0; i < root.Count(); ++i)
                if (root.Item(i)->Text == text) return root.Item(i);
            return nullptr;
        });
    }
    QList<QStringList> shownMenus;

    // Clicks the scope item at `position` as the bar does: flips it, then tells the window.
    static void clickScope(WindowResults* w, int position) {
        const RvScopeBarItemPtr item = w->scopeBarItems().value(position);
        ASSERT_TRUE(item);
        item->Selected = !item->Selected;
        if (item->Selected)
            emit w->ScopeBar()->SelectedItem(item, "hide");
        else
            emit w->ScopeBar()->DeselectedItem(item, "hide");
    }
};

} // namespace

// The opening step gives the main window its Search button back, and the title counts the
// listed rows out of the window's own hits, the trash left out.
TEST_F(WindowResultsTest, OpeningStepAndTitles) {
    const QStringList paths{file("a/one.txt"), file("a/two.txt"), file("b/three.txt"),
                            file("T/.Trash-1000/files/old.txt")};
    WindowResults* w = open(paths + QStringList{tmp.filePath("gone.txt")});
    EXPECT_TRUE(main.runOn);
    EXPECT_FALSE(main.stopOn);
    EXPECT_FALSE(main.wheelOn);
    EXPECT_EQ(main.title, "Trovala");
    EXPECT_EQ(w->displayCount(), 4);
    EXPECT_EQ(w->windowTitle(), "3 items found. (Out of 4)");
    EXPECT_EQ(listed(w), QStringList({"one.txt", "two.txt", "three.txt"}));

    clickScope(w, 3); // Show Trash Items
    ASSERT_TRUE(finish(w));
    EXPECT_TRUE(w->ShowTrashItems);
    EXPECT_EQ(w->windowTitle(), "4 items found.");
    EXPECT_EQ(WindowResults::titleFor(0, 0), "0 items found.");
    EXPECT_EQ(WindowResults::titleFor(0, 7), "0 items found. (Out of 7)");
}

// A burst of typing relists once, eleven delay ticks after its last change, matching the
// field's text against what the field menu chose.
TEST_F(WindowResultsTest, FilterFieldRelistsOnceAfterItsDelay) {
    const QStringList paths{file("Users/notes.txt"), file("x/users.md"), folder("x/report")};
    WindowResults* w = open(paths);
    struct Case {
        const char* menu;
        const char* text;
        QStringList want;
    };
    const Case cases[] = {
        {"File Name", "USERS", {"users.md"}},
        {"Full Path", "users", {"notes.txt", "users.md"}},
        {"Kind", "folder", {"report"}},
        {"File Name", "", {"notes.txt", "users.md", "report"}},
    };
    for (const Case& c : cases) {
        answerMenu(c.menu);
        w->SearchMenuClicker_MouseDown(1, 1);
        const int before = w->listingsFinished();
        for (const QChar ch : QString(c.text))
            w->GoogleText()->insert(ch);
        // Typing a character and deleting it again relists all the same.
        if (QString(c.text).isEmpty()) {
            w->GoogleText()->insert("q");
            w->GoogleText()->backspace();
        }
        EXPECT_EQ(w->SearchDelete()->isVisibleTo(w), !QString(c.text).isEmpty()) << c.text;
        EXPECT_EQ(w->FindLabel()->isVisibleTo(w), QString(c.text).isEmpty()) << c.text;
        for (int tick = 0; tick < 10; ++tick)
            emit w->editfieldDelayTimer()->Action();
        EXPECT_FALSE(w->isListing()) << "relisted before the eleventh tick: " << c.text;
        emit w->editfieldDelayTimer()->Action();
        EXPECT_TRUE(w->isListing()) << c.text;
        ASSERT_TRUE(finish(w));
        EXPECT_EQ(w->listingsFinished(), before + 1) << c.text;
        EXPECT_EQ(listed(w), c.want) << c.menu << " " << c.text;
        filterTo(w, "");
        ASSERT_TRUE(finish(w));
    }
    answerMenu("");
    w->SearchMenuClicker_MouseDown(1, 1);
    EXPECT_EQ(shownMenus.last(), QStringList({"File Name *", "Full Path", "Kind"}));
}

// The field menu's choice is known by its entry, not by the entry's text.
TEST_F(WindowResultsTest, FieldMenuChoicesGoByEntry) {
    WindowResults* w = open({file("a.txt")});
    for (const int entry : {2, 1, 0}) {
        fw::setMenuDriver([entry](const fw::MenuItem& root, QPoint) -> const fw::MenuItem* {
            for (int i = 0; i < root.Count(); ++i)
                root.Item(i)->Text = "Same";
            return root.Item(entry);
        });
        w->SearchMenuClicker_MouseDown(1, 1);
        EXPECT_EQ(w->SearchType, entry);
    }
}

// The hidden-files and alias items open their menu; each choice sets both flags and relists,
// dismissing the menu takes back the bar's flip.
TEST_F(WindowResultsTest, ScopeBarMenus) {
    const QString visible = file("a/seen.txt");
    const QString hidden = file("a/.unseen");
    const QString alias = link("a/link", visible);
    WindowResults* w = open({visible, hidden, alias});
    struct Case {
        int position;
        const char* choice;
        QStringList want;
        bool selected;
    };
    const Case cases[] = {
        {0, "", {"seen.txt", ".unseen", "link"}, false},
        {0, "Only Show Hidden Files", {".unseen"}, true},
        {0, "Hide Hidden Files", {"seen.txt", "link"}, true},
        {0, "Show Hidden Files", {"seen.txt", ".unseen", "link"}, false},
        {1, "Only Show Alias Files", {"link"}, true},
        {1, "Hide Alias Files", {"seen.txt", ".unseen"}, true},
        {1, "", {"seen.txt", ".unseen"}, true},
        {1, "Show Alias Files", {"seen.txt", ".unseen", "link"}, false},
    };
    for (const Case& c : cases) {
        answerMenu(c.choice);
        clickScope(w, c.position);
        ASSERT_TRUE(finish(w));
        EXPECT_EQ(listed(w), c.want) << c.choice;
        EXPECT_EQ(w->scopeBarItems().value(c.position)->Selected, c.selected) << c.choice;
    }
    EXPECT_EQ(shownMenus.first(),
              QStringList({"Show Hidden Files *", "Only Show Hidden Files", "Hide Hidden Files"}));
}

// Duplicates mode lists repeated names in the finder's order, and every relist keeps to it
// until the item is deselected.
TEST_F(WindowResultsTest, DuplicatesModeAndBack) {
    const QStringList paths{file("0/x"), file("1/y"), file("2/x"),
                            file("3/y"), file("4/x"), file("5/z")};
    WindowResults* w = open(paths);
    clickScope(w, 4);
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(listedPaths(w), QStringList({paths[2], paths[1], paths[3], paths[0], paths[4]}));
    EXPECT_EQ(w->windowTitle(), "5 items found. (Out of 6)");
    EXPECT_TRUE(main.stopEnabled);

    filterTo(w, "y");
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(listedPaths(w), QStringList({paths[1], paths[3]}));

    w->GoogleText()->setText("");
    clickScope(w, 4);
    ASSERT_TRUE(finish(w));
    EXPECT_FALSE(w->ShowDuplicates);
    EXPECT_EQ(listedPaths(w), paths);
}

// While its listing pass runs the window refuses to close; the spinner and the Stop button come
// back when the last listing of all windows has finished, and the window then closes.
TEST_F(WindowResultsTest, CloseRefusedWhileListingSpinnerAndStopComeBack) {
    WindowResults* a = open({file("a.txt")});
    WindowResults* b = open({file("b.txt")});
    QSemaphore heldA, heldB;
    QThread* threadA = a->UpdateListingThread1();
    results::testing::setPassHook([&] {
        if (QThread::currentThread() == threadA)
            heldA.acquire();
        else
            heldB.acquire();
    });
    a->UpdateListing();
    b->UpdateListing();
    EXPECT_TRUE(GlobalProperties::iSpinner->isAnimating());
    EXPECT_FALSE(main.stopEnabled);
    EXPECT_FALSE(a->close());
    EXPECT_TRUE(a->isVisible());
    heldA.release();

    ASSERT_TRUE(finish(a));
    EXPECT_TRUE(GlobalProperties::iSpinner->isAnimating()) << "b still lists";
    EXPECT_FALSE(main.stopEnabled);
    heldB.release();
    ASSERT_TRUE(finish(b));
    results::testing::setPassHook({});
    EXPECT_FALSE(GlobalProperties::iSpinner->isAnimating());
    EXPECT_TRUE(main.stopEnabled);
    EXPECT_TRUE(a->close());

    // Quitting closes a listing window: its listing stops and the Stop button comes back.
    b->UpdateListing();
    EXPECT_FALSE(main.stopEnabled);
    QPointer<WindowResults> gone(b);
    EXPECT_TRUE(fw::Application::CloseAllAndQuit(0) || !gone || !gone->isVisible());
    fw::setShuttingDown(false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.stopEnabled);
    ASSERT_TRUE(GlobalProperties::iSpinner) << "the shared spinner outlives the windows";
    EXPECT_FALSE(GlobalProperties::iSpinner->isAnimating());
}

// A relisting started while one runs leaves each row once in the list.
TEST_F(WindowResultsTest, RelistWhileOneRuns) {
    QStringList paths;
    for (int i = 0; i < 300; ++i)
        paths << file(QString("d%1/f%2.txt").arg(i % 7).arg(i));
    WindowResults* w = open(paths);
    w->UpdateListing();
    emit w->addListBoxTimer()->Action();
    w->UpdateListing();
    w->GetDuplicated();
    w->UpdateListing();
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(listedPaths(w), paths);
    EXPECT_EQ(w->windowTitle(), "300 items found.");
    EXPECT_EQ(w->treeModel()->rowCount(), 1);
}

// A selection made while rows arrive is kept.
TEST_F(WindowResultsTest, SelectionKeptWhileRowsArrive) {
    QStringList paths;
    for (int i = 0; i < 50; ++i)
        paths << file(QString("s/f%1.txt").arg(i));
    WindowResults* w = open(paths);
    w->UpdateListing();
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->bufferCount() == 50; }, 5000));
    w->listModel()->showUpTo(10);
    w->TimerArrayPos = 10;
    w->List()->selectionModel()->select(w->List()->model()->index(3, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(w->selectedPaths(), QStringList({paths[3]}));
    w->_ResultsOpen_Action();
    auto& actions = static_cast<results::RecordingResultActions&>(w->actions());
    EXPECT_EQ(actions.calls, QStringList({"launchOpen " + paths[3]}));
}

// The tree keeps names that differ only in letter case apart; the tree page's selection
// gives its nodes' paths.
TEST_F(WindowResultsTest, TreeRowsForCaseDifferentNames) {
    const QString upper = file("c/Docs/p.txt");
    const QString lower = file("c/docs/q.txt");
    WindowResults* w = open({upper, lower});
    results::ResultTreeModel* m = w->treeModel();
    ASSERT_EQ(m->rowCount(), 1);
    const QModelIndex root = m->index(0, 0);
    EXPECT_EQ(root.data().toString(), "Root");
    // Down to the folder c: one node per path component.
    QModelIndex at = m->index(0, 0, root);
    for (const QString& part : tmp.filePath("c").split('/', Qt::SkipEmptyParts)) {
        bool found = false;
        for (int r = 0; r < m->rowCount(at); ++r)
            if (m->index(r, 0, at).data(results::NameRole).toString() == part) {
                at = m->index(r, 0, at);
                found = true;
                break;
            }
        ASSERT_TRUE(found) << part.toStdString();
    }
    ASSERT_EQ(m->rowCount(at), 2);
    EXPECT_EQ(m->index(0, 0, at).data().toString(), "Docs");
    EXPECT_EQ(m->index(1, 0, at).data().toString(), "docs");
    w->setPagesValue(1);
    static_cast<QTreeView*>(w->lb())->expandAll();
    w->lb()->selectionModel()->select(m->index(0, 0, m->index(1, 0, at)),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(w->selectedPaths(), QStringList({lower}));
}

// The opening step's own sizes are not remembered; the user's are, full screen's are not;
// the remembered page opens.
TEST_F(WindowResultsTest, GeometryAndPageRemembered) {
    GlobalProperties::WindowPageSelector = true;
    GlobalProperties::setWindowWidth = 700;
    GlobalProperties::setWindowHeight = 300;
    GlobalProperties::setposFirstTime = false;
    GlobalProperties::setposLeft = 40;
    GlobalProperties::setposTop = 70;
    WindowResults* w = open({file("g.txt")});
    QTest::qWait(1);
    EXPECT_EQ(w->PagesValue(), 1);
    EXPECT_EQ(w->Width(), 700);
    EXPECT_EQ(GlobalProperties::setWindowWidth, 700);
    EXPECT_TRUE(GlobalProperties::setposFirstTime);

    w->setWidth(760);
    EXPECT_EQ(GlobalProperties::setWindowWidth, 760);
    w->_ResultFullScreen_Action();
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->isFullScreen(); }, 2000));
    EXPECT_EQ(GlobalProperties::setWindowWidth, 760);
    w->_ResultFullScreen_Action();
    EXPECT_TRUE(QTest::qWaitFor([w] { return !w->isFullScreen(); }, 2000));
    w->setHeight(320);
    EXPECT_EQ(GlobalProperties::setWindowHeight, 320);
    w->move(w->x() + 10, w->y() + 5);
    const int left = w->Left();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(GlobalProperties::setposLeft, left);
}

// Each window carries the shared menus; the Results commands go to the window's actions.
TEST_F(WindowResultsTest, MenuCommandsReachTheActions) {
    const QString f = file("m.txt");
    WindowResults* w = open({f});
    EXPECT_NE(w->menuBar()->actions().size(), 0);
    w->List()->selectionModel()->select(w->List()->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    for (const char* item : {"ResultsOpen", "ResultRevealMenu", "ResultGetinfoMenu",
                             "ResultsTerminalMenu", "ResultsQuickLookMenu"})
        EXPECT_TRUE(win::MenuBar1()->dispatch(item, w)) << item;
    auto& actions = static_cast<results::RecordingResultActions&>(w->actions());
    EXPECT_EQ(actions.calls,
              QStringList({"launchOpen " + f, "launchReveal " + f, "launchGetInfo " + f,
                           "launchTerminal " + f, "launchQuickLook " + f}));
    QPointer<WindowResults> gone(w);
    EXPECT_TRUE(win::MenuBar1()->dispatch("FiileClose", w));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(gone);
}

// The window's 26 controls, by name and in creation order.
TEST_F(WindowResultsTest, TwentySixControls) {
    WindowResults* w = open({file("c.txt")});
    QStringList names;
    for (QObject* c : w->controls())
        names << c->objectName();
    EXPECT_EQ(names, QStringList({"TextArea4",
                                  "TextArea3",
                                  "TextArea2",
                                  "TextArea1",
                                  "DragShieldBug",
                                  "GoogleCanvas",
                                  "GoogleText",
                                  "SearchDelete",
                                  "SearchMenuClicker",
                                  "ScopeBar",
                                  "ToolButtonMerge",
                                  "Pages",
                                  "List",
                                  "lb",
                                  "ToolButtonMerge1",
                                  "ToolButtonDelete",
                                  "UpdateListingThread1",
                                  "editfieldDelayTimer",
                                  "Spinner",
                                  "FindLabel",
                                  "addListBoxTimer",
                                  "headerCanvas",
                                  "ToolButtonPreview",
                                  "ToolButtonPreview2",
                                  "infobar",
                                  "ToolButtonTerminal"}));
    EXPECT_FALSE(w->SearchDelete()->isVisibleTo(w));
    EXPECT_EQ(w->FindLabel()->text(), "Find..");
    EXPECT_EQ(w->List()->model()->columnCount(), 10);
    EXPECT_EQ(w->lb()->model()->columnCount(), 7);
}
