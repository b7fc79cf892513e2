// Switching between the flat list and the tree: the buttons' pictures, the page remembered,
// and the selected hit carried across by its path; the Delete button's press.
#include "ViewsTestSupport.h"

#include <QElapsedTimer>

using namespace views_test;

namespace {

class ViewSwitchTest : public ViewsTest {};

QString looks(WindowResults* w) {
    return w->ToolButtonMerge1()->backdropName() + " " + w->ToolButtonMerge()->backdropName();
}

} // namespace

// Two hits of one name: the one selected is the one selected after the switch, both ways,
// whichever comes first in the other view.
TEST_F(ViewSwitchTest, SelectionCarriedByPath) {
    const QString first = file("a/x.txt"), second = file("b/X.txt"), third = file("b/x.txt");
    WindowResults* w = openViews({first, second, third});
    ResultListView* l = list(w);
    ResultTreeView* t = tree(w);

    click(l, rowOf(l, third), 2, 5, 5);
    w->ToolButtonMerge()->MouseDown(0, 0);
    EXPECT_EQ(looks(w), "LeftButton_List_Active RightButton_TreeView_Pushed");
    EXPECT_EQ(w->PagesValue(), 1);
    EXPECT_TRUE(GlobalProperties::WindowPageSelector);
    EXPECT_EQ(selectedPaths(t), QStringList{third});
    EXPECT_TRUE(t->hasFocus() || !QApplication::focusWidget());

    paint(w);
    click(t, rowOf(t, first), 2, 5, 5);
    w->ToolButtonMerge1()->MouseDown(0, 0);
    EXPECT_EQ(looks(w), "LeftButton_List_Pushed RightButton_TreeView_Active1");
    EXPECT_EQ(w->PagesValue(), 0);
    EXPECT_FALSE(GlobalProperties::WindowPageSelector);
    EXPECT_EQ(selectedPaths(l), QStringList{first});

    // A folder on the way has no row in the list: the list keeps its selection.
    w->ToolButtonMerge()->MouseDown(0, 0);
    t->selectOnly(rowOf(t, first).parent());
    w->ToolButtonMerge1()->MouseDown(0, 0);
    EXPECT_EQ(selectedPaths(l), QStringList{first});
    // A hit under a collapsed folder is not shown: the tree keeps its selection.
    w->ToolButtonMerge()->MouseDown(0, 0);
    t->collapse(rowOf(t, second).parent());
    t->selectOnly(rowOf(t, first));
    l->selectOnly(l->rowOfDisplayRow(rowOf(l, third).data(results::DisplayRowRole).toInt()));
    w->ToolButtonMerge()->MouseDown(0, 0);
    EXPECT_EQ(selectedPaths(t), QStringList{first});
}

// Every row action of the page shown acts on that page's selection, not on the other view's.
TEST_F(ViewSwitchTest, ActionsFollowThePageShown) {
    const QString a = file("a.txt"), b = file("b.txt");
    WindowResults* w = openViews({a, b});
    click(list(w), rowOf(list(w), a), 2, 5, 5);
    w->ToolButtonMerge()->MouseDown(0, 0);
    paint(w);
    ResultTreeView* t = tree(w);
    t->selectOnly(rowOf(t, b));
    rec(w).calls.clear();
    contextMenu(t, rowOf(t, b), "Show Permissions");
    QTest::keyClick(t, Qt::Key_Backspace);
    ASSERT_EQ(calls(w).size(), 2);
    EXPECT_TRUE(calls(w)[0].endsWith(" " + b));
    EXPECT_EQ(calls(w)[1], "launchDelete " + b);
}

// The Delete button shows its one picture, lets events run for 30 ms and then deletes.
TEST_F(ViewSwitchTest, DeleteButton) {
    const QString a = file("a.txt");
    WindowResults* w = openViews({a});
    click(list(w), rowOf(list(w), a), 2, 5, 5);
    rec(w).calls.clear();
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(w->ToolButtonDelete()->MouseDown(3, 3));
    EXPECT_GE(clock.elapsed(), 30);
    EXPECT_EQ(w->ToolButtonDelete()->backdropName(), "Button_Delete_Active");
    EXPECT_EQ(calls(w), QStringList{"launchDelete " + a});
}

// Every results window the program opens gets these views.
TEST(ViewsWiring, ResultsWindowsGetThePaintedViews) {
    EXPECT_NE(
        dynamic_cast<resultviews::ResultViewsFactory*>(results::defaultServices().views.get()),
        nullptr);
}
