// Sorting by a header press: sizes and dates by value, names with letter case aside, the name
// heading descending first and alternating; the selection stays on its rows.
#include "ViewsTestSupport.h"

#include "controls/scopebar/RvScopeBar.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/foldersize/ItemStat.h"
#include "platform/fw/TextField.h"
#include "resultviews/views/ListSortProxy.h"
#include "resultviews/views/SortKeys.h"

#include <QStandardItemModel>

#include <algorithm>
#include <numeric>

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

// Rows of equal keys keep their listing order in both directions; a new listing keeps the
// order chosen.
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
    EXPECT_EQ(names(l), QStringList({"c", "b", "a"}));
}

// The sort chosen holds through every relisting (the filter typed and cleared, scope-bar items
// toggled, the duplicates mode, the relisting after a deletion), in the list and in the tree,
// so the mark on the heading tells the truth.
TEST_F(SortingTest, TheChosenSortHoldsThroughEveryRelisting) {
    const QStringList paths = {file("d/b.txt", 300), file("d/a.txt", 20),  file("d/c.log", 5000),
                               file("d/.h.txt", 90), file("d/e/b.txt", 1), file("d/f.txt", 700)};
    WindowResults* w = openViews(paths);
    ResultListView* l = list(w);
    press(l, 1);
    w->ToolButtonMerge()->MouseDown(0, 0);
    ResultTreeView* t = tree(w);
    press(t, 1);
    press(t, 1);
    w->ToolButtonMerge1()->MouseDown(0, 0);
    // The sizes of the rows shown in the list, and of the rows of the tree's folder "d".
    auto listSizes = [&] {
        QList<qint64> out;
        for (int r = 0; r < l->model()->rowCount(); ++r)
            out << l->model()->index(r, 0).data(results::SizeRole).toLongLong();
        return out;
    };
    auto treeSizes = [&] {
        // The folder of paths[0], found in the model: the tree is not unfolded while hidden.
        const QAbstractItemModel* m = t->model();
        QModelIndex d;
        std::vector<QModelIndex> todo{QModelIndex()};
        while (!todo.empty() && !d.isValid()) {
            const QModelIndex at = todo.back();
            todo.pop_back();
            for (int r = 0; r < m->rowCount(at); ++r) {
                const QModelIndex i = m->index(r, 0, at);
                if (ResultView::pathOf(i) == paths[0]) d = at;
                todo.push_back(i);
            }
        }
        QList<qint64> out;
        for (int r = 0; d.isValid() && r < t->model()->rowCount(d); ++r)
            if (const QModelIndex i = t->model()->index(r, 0, d); !ResultView::pathOf(i).isEmpty())
                out << i.data(results::SizeRole).toLongLong();
        return out;
    };
    auto relist = [&](const QString& filter, int scope) {
        if (scope >= 0) {
            const RvScopeBarItemPtr item = w->scopeBarItems().value(scope);
            item->Selected = !item->Selected;
            if (item->Selected)
                emit w->ScopeBar()->SelectedItem(item, "hide");
            else
                emit w->ScopeBar()->DeselectedItem(item, "hide");
        } else if (filter != w->GoogleText()->text()) {
            filterTo(w, filter);
        } else {
            w->UpdateListing();
        }
        finish(w);
    };
    struct Step {
        const char* what;
        QString filter;
        int scope;
        int rows;
    };
    for (const Step& s : QList<Step>{{"typed", "txt", -1, 5},
                                     {"cleared", "", -1, 6},
                                     {"trash items", "", 3, 6},
                                     {"duplicates", "", 4, 2},
                                     {"duplicates off", "", 4, 6},
                                     {"after a deletion", "", -1, 6}}) {
        SCOPED_TRACE(s.what);
        relist(s.filter, s.scope);
        const QList<qint64> shown = listSizes();
        EXPECT_EQ(shown.size(), s.rows);
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << shown.size();
        EXPECT_TRUE(l->header()->isSortIndicatorShown());
        EXPECT_EQ(l->header()->sortIndicatorSection(), 1);
        EXPECT_EQ(l->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        const QList<qint64> folder = treeSizes();
        EXPECT_FALSE(folder.isEmpty());
        EXPECT_TRUE(std::is_sorted(folder.rbegin(), folder.rend())) << folder.size();
        EXPECT_EQ(t->header()->sortIndicatorOrder(), Qt::DescendingOrder);
    }
}

// Rows that arrive in several batches after a sort take their places among the sorted rows,
// equal keys in listing order, and a selected row stays selected.
TEST(ListSortProxyTest, RowsArrivingLaterComeInSorted) {
    QStandardItemModel source(0, 7);
    auto append = [&](std::initializer_list<qint64> sizes) {
        for (qint64 size : sizes) {
            auto* item = new QStandardItem(QString::number(source.rowCount()));
            item->setData(size, results::SizeRole);
            QList<QStandardItem*> row{new QStandardItem()};
            row << item;
            for (int c = 2; c < 7; ++c)
                row << new QStandardItem();
            source.appendRow(row);
        }
    };
    resultviews::ListSortProxy proxy;
    proxy.setSourceModel(&source);
    QItemSelectionModel selection(&proxy);
    append({30, 10});
    proxy.sort(1, Qt::DescendingOrder);
    selection.select(proxy.index(1, 1), QItemSelectionModel::Select); // the row of size 10
    append({20, 10, 40});
    append({10, 35});
    QStringList shown;
    for (int r = 0; r < proxy.rowCount(); ++r)
        shown << proxy.index(r, 1).data().toString();
    // Rows by number: 0:30 1:10 2:20 3:10 4:40 5:10 6:35.
    EXPECT_EQ(shown, QStringList({"4", "6", "0", "2", "1", "3", "5"}));
    ASSERT_EQ(selection.selectedIndexes().size(), 1);
    EXPECT_EQ(selection.selectedIndexes().first().data().toString(), "1");
}

namespace {

// Many rows of names and sizes made from their row numbers: enough for the keys to be read,
// and the rows ordered, on several threads.
class ManyRows : public QAbstractTableModel {
public:
    explicit ManyRows(int rows) : m_rows(rows) {}
    int rowCount(const QModelIndex& = {}) const override { return m_rows; }
    int columnCount(const QModelIndex& = {}) const override { return 7; }
    QVariant data(const QModelIndex& index, int role) const override {
        const int n = (index.row() * 7919) % 100'003;
        if (role == results::SizeRole) return qint64(n % 5000);
        if (role != results::NameRole) return {};
        // Letter case apart, long shared beginnings, and a text handed out shared.
        if (n % 11 == 0) return m_shared;
        return QStringLiteral("%1oliday-paper-report-%2").arg(n % 3 ? u'h' : u'H').arg(n % 20'000);
    }

private:
    int m_rows;
    QString m_shared = QStringLiteral("Holiday-Paper-Report-5");
};

} // namespace

// Large sets sort as a plain stable sort of the folded keys would, read at once or in two
// batches, either way round.
TEST(SortKeysTest, LargeSetsSortAsAPlainStableSort) {
    constexpr int rows = 220'000, firstBatch = 120'000;
    const ManyRows model(rows);
    for (const int column : {int(results::ColHiddenName), int(results::ColSize)}) {
        const bool numeric = resultviews::SortKeys::numeric(column);
        const int role = numeric ? int(results::SizeRole) : int(results::NameRole);
        std::vector<QString> texts(rows);
        std::vector<qint64> numbers(rows);
        for (int r = 0; r < rows; ++r) {
            const QVariant v = model.index(r, column).data(role);
            if (numeric)
                numbers[size_t(r)] = v.toLongLong();
            else
                texts[size_t(r)] = v.toString().toCaseFolded();
        }
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(testing::Message() << "column " << column << " order " << int(order));
            std::vector<qint32> expected(rows);
            std::iota(expected.begin(), expected.end(), 0);
            std::stable_sort(expected.begin(), expected.end(), [&](qint32 a, qint32 b) {
                const int c = numeric ? (numbers[size_t(a)] > numbers[size_t(b)]) -
                                            (numbers[size_t(a)] < numbers[size_t(b)])
                                      : texts[size_t(a)].compare(texts[size_t(b)]);
                return order == Qt::AscendingOrder ? c < 0 : c > 0;
            });
            auto at = [&](int r) { return model.index(r, column); };
            resultviews::SortKeys all;
            all.read(model, column, rows, at);
            EXPECT_TRUE(all.order(order) == expected);
            resultviews::SortKeys batches;
            batches.read(model, column, firstBatch, at);
            const std::vector<qint32> first = batches.order(order);
            batches.readMore(model, rows, at);
            EXPECT_TRUE(batches.merged(first, firstBatch, order) == expected);
        }
    }
}

// Every row action takes the selected rows in the order shown, whatever order they were
// selected in: the flat list sorted, and the tree sorted with a folder, its rows and rows of
// another folder selected.
TEST_F(SortingTest, ActionsTakeTheSelectedRowsInTheOrderShown) {
    const QStringList paths = {file("a/one", 5),  file("a/two", 50), file("b/three", 7),
                               file("b/four", 1), folder("a/sub"),   file("a/sub/five", 9)};
    WindowResults* w = openViews(paths);
    auto shownSelected = [](ResultView* v) {
        QStringList out;
        for (QModelIndex i = v->model()->index(0, 0); i.isValid(); i = v->indexBelow(i))
            if (v->selectionModel()->isRowSelected(i.row(), i.parent()) &&
                !ResultView::pathOf(i).isEmpty())
                out << ResultView::pathOf(i);
        return out;
    };
    struct Case {
        int page, column, presses;
        QStringList picked; // ctrl-clicked in this order
    };
    const QList<Case> cases = {
        {0, 1, 2, {paths[1], paths[3], paths[5], paths[0]}},
        {0, 0, 1, {paths[2], paths[4], paths[1]}},
        {1, 0, 1, {paths[2], paths[5], paths[4], paths[0], paths[3]}},
        {1, 1, 2, {paths[3], paths[0], paths[4], paths[5], paths[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("page %1 column %2").arg(c.page).arg(c.column).toStdString());
        if (c.page == 1)
            w->ToolButtonMerge()->MouseDown(0, 0);
        else
            w->ToolButtonMerge1()->MouseDown(0, 0);
        ResultView* v = c.page == 1 ? static_cast<ResultView*>(tree(w)) : list(w);
        for (int i = 0; i < c.presses; ++i)
            press(v, c.column);
        v->clearSelection();
        for (const QString& p : c.picked)
            click(v, rowOf(v, p), 2, 5, 5, Qt::ControlModifier);
        const QStringList want = shownSelected(v);
        ASSERT_EQ(want.size(), c.picked.size());
        EXPECT_NE(want, c.picked) << "the case picks rows out of their order";
        EXPECT_EQ(w->selectedPaths(), want);
        // Select All: every row, still in the order shown.
        v->selectAll();
        EXPECT_EQ(w->selectedPaths(), shownSelected(v));
    }
}
