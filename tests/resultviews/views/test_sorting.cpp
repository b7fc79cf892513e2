// Sorting by a header press: sizes and dates by value, names with letter case aside, the name
// heading descending first and alternating; the selection stays on its rows.
#include "ViewsTestSupport.h"

#include "platform/foldersize/ItemStat.h"

using namespace views_test;

namespace {

class SortingTest : public ViewsTest {
protected:
    static QStringList names(ResultView* v) {
        QStringList out;
        for (QModelIndex i = v->model()->index(0, 0); i.isValid(); i = v->indexBelow(i))
            out << i.data(results::NameRole).toString();
        return out;
    }
    static void press(ResultView* v, int column) {
        const QHeaderView* h = v->header();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
    }
};

} // namespace

TEST_F(SortingTest, ByValueAndTheNameHeadingsOwnRule) {
    // Sizes 9 B, 1.0 MB and 117 B; modification dates in another order again.
    const QString nine = file("nine", 9), mega = file("Mega", 1 << 20), small = file("small", 117);
    ASSERT_TRUE(ItemStat::setTimes(nine, 0, 2000000000));
    ASSERT_TRUE(ItemStat::setTimes(mega, 0, 1000000000));
    ASSERT_TRUE(ItemStat::setTimes(small, 0, 1500000000));
    WindowResults* w = openViews({nine, mega, small});
    ResultListView* l = list(w);
    l->selectOnly(rowOf(l, small));

    struct Step {
        int column;
        QStringList order;
    };
    for (const Step& s : QList<Step>{{1, {"nine", "small", "Mega"}},
                                     {1, {"Mega", "small", "nine"}},
                                     {4, {"Mega", "small", "nine"}},
                                     {4, {"nine", "small", "Mega"}},
                                     {0, {"small", "nine", "Mega"}},
                                     {0, {"Mega", "nine", "small"}},
                                     {1, {"nine", "small", "Mega"}},
                                     {0, {"small", "nine", "Mega"}}}) {
        SCOPED_TRACE(s.column);
        press(l, s.column);
        EXPECT_EQ(names(l), s.order);
        EXPECT_EQ(selectedPaths(l), QStringList{small});
    }
    // The tree sorts each folder's rows the same way.
    w->ToolButtonMerge()->MouseDown(0, 0);
    ResultTreeView* t = tree(w);
    press(t, 1);
    EXPECT_EQ(names(t).mid(names(t).indexOf("nine")), QStringList({"nine", "small", "Mega"}));
    press(t, 0);
    EXPECT_EQ(names(t).mid(names(t).indexOf("small")), QStringList({"small", "nine", "Mega"}));
}

// Rows of equal keys keep their listing order in both directions; a new listing starts in
// listing order.
TEST_F(SortingTest, EqualKeysAndANewListing) {
    WindowResults* w = openViews({file("b"), file("a"), file("c")});
    ResultListView* l = list(w);
    press(l, 1);
    EXPECT_EQ(names(l), QStringList({"b", "a", "c"}));
    press(l, 1);
    EXPECT_EQ(names(l), QStringList({"b", "a", "c"}));
    press(l, 0);
    EXPECT_EQ(names(l), QStringList({"c", "b", "a"}));
    w->UpdateListing();
    finish(w);
    EXPECT_EQ(names(l), QStringList({"b", "a", "c"}));
}
