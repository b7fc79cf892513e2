// The tree: lazy rows with the chain of first children, collapsing, the unfold, the row
// pictures and bold names, clicks with the reveal arrow and the path bar, keys, double clicks
// and the context menu.
#include "ViewsTestSupport.h"

#include "app/ResourcePictures.h"
#include "results/ResultsTree.h"

using namespace views_test;

namespace {

class TreeViewTest : public ViewsTest {
protected:
    // Every row shown, from the top: its name, two blanks per level, and "+" when expanded.
    static QStringList rows(ResultTreeView* t) {
        QStringList out;
        for (QModelIndex i = t->model()->index(0, 0); i.isValid(); i = t->indexBelow(i)) {
            int depth = 0;
            for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
                ++depth;
            out << QString(depth * 2, ' ') + i.siblingAtColumn(6).data().toString() +
                       (t->isExpanded(i) ? "+" : "");
        }
        return out;
    }
    // The rows below the temporary folder's own row.
    QStringList rowsBelowTmp(ResultTreeView* t) {
        const QStringList all = rows(t);
        const QString name = QFileInfo(tmp.path()).fileName();
        for (int i = 0; i < all.size(); ++i)
            if (all[i].trimmed() == name + "+") {
                const int indent = all[i].size() - all[i].trimmed().size() + 2;
                QStringList out;
                for (const QString& r : all.mid(i + 1))
                    out << r.mid(indent);
                return out;
            }
        return all;
    }
    WindowResults* openFolded(const QStringList& paths) {
        win::PrefWindow()->PrefUnfoldTreeList->setChecked(false);
        WindowResults* w = openViews(paths);
        w->ToolButtonMerge()->MouseDown(0, 0);
        paint(w);
        return w;
    }
};

} // namespace

// The listing leaves "Root" alone; expanding it opens the chain of first children down to the
// first folder of plain rows; collapsing a folder folds everything below it, so expanding it
// again opens the chain afresh.
TEST_F(TreeViewTest, ExpansionChainAndCollapse) {
    WindowResults* w = openFolded(
        {file("Data/Photos/2012/a.jpg"), file("Data/Photos/2012/b.jpg"), file("Data/Music/c.mp3")});
    ResultTreeView* t = tree(w);
    EXPECT_EQ(rows(t), QStringList{"Root"});
    t->expand(t->model()->index(0, 0));
    const QStringList opened = {"Data+",       "  Photos+",   "    2012+",
                                "      a.jpg", "      b.jpg", "  Music"};
    EXPECT_EQ(rowsBelowTmp(t), opened);

    QModelIndex at;
    for (QModelIndex i = t->model()->index(0, 0); i.isValid(); i = t->indexBelow(i))
        if (i.siblingAtColumn(6).data().toString() == "Photos") at = i;
    ASSERT_TRUE(at.isValid());
    t->collapse(at);
    EXPECT_EQ(rowsBelowTmp(t), QStringList({"Data+", "  Photos", "  Music"}));
    t->expand(at);
    EXPECT_EQ(rowsBelowTmp(t), opened);

    // Collapsing the top folds all; the unfold opens every folder at once.
    t->collapse(t->model()->index(0, 0));
    EXPECT_EQ(rows(t), QStringList{"Root"});
    t->unfold();
    EXPECT_EQ(rowsBelowTmp(t), QStringList({"Data+", "  Photos+", "    2012+", "      a.jpg",
                                            "      b.jpg", "  Music+", "    c.mp3"}));
}

// Folder rows show the application picture when their name ends in ".app" (any case), else
// the folder picture; hits show their own. With the preference ticked, hits' names are bold
// and carry the reveal arrow; folders on the way neither.
TEST_F(TreeViewTest, PicturesBoldAndArrows) {
    const QString hitFolder = folder("Tools.apps");
    WindowResults* w = openViews({file("Tools.APP/x.txt"), file("Tools.apps/y.png"), hitFolder});
    w->ToolButtonMerge()->MouseDown(0, 0);
    ResultTreeView* t = tree(w);
    auto row = [&](const QString& name) {
        for (QModelIndex i = t->model()->index(0, 0); i.isValid(); i = t->indexBelow(i))
            if (i.siblingAtColumn(6).data().toString() == name) return i;
        return QModelIndex();
    };
    struct Case {
        QString name;
        const QPixmap* picture;
        bool hit;
    };
    const QPixmap pic = ResourcePictures::picfile(), txt = ResourcePictures::emptyfile();
    for (const Case& c : QList<Case>{{"Tools.APP", &ResourcePictures::appfile(), false},
                                     {"Tools.apps", &ResourcePictures::folderfile(), true},
                                     {"x.txt", &txt, true},
                                     {"y.png", &pic, true},
                                     {"Root", &ResourcePictures::folderfile(), false}}) {
        SCOPED_TRACE(c.name.toStdString());
        const QModelIndex i = row(c.name);
        ASSERT_TRUE(i.isValid());
        ASSERT_FALSE(c.picture->isNull());
        EXPECT_EQ(t->picture(i).toImage(), c.picture->toImage());
        EXPECT_EQ(t->isBold(i), c.hit);
        EXPECT_EQ(t->hasArrow(i), c.hit);
    }
    // Unticked, no name is bold in the next listing.
    win::PrefWindow()->PrefBold->setChecked(false);
    w->UpdateListing();
    finish(w);
    EXPECT_FALSE(t->isBold(row("x.txt")));
}

// A click in column 0 of a hit's row inside the arrow's area (from the column's right edge,
// whatever the depth) reveals it. The path bar is emptied first, then shows a file's or a
// folder hit's parent; a folder on the way leaves it empty. A key leaves it empty for a
// folder hit too.
TEST_F(TreeViewTest, ClicksKeysAndThePathBar) {
    const QString doc = file("d/a.txt"), dir = folder("d/sub");
    WindowResults* w = openViews({doc, dir});
    w->ToolButtonMerge()->MouseDown(0, 0);
    paint(w);
    ResultTreeView* t = tree(w);
    const int width = t->header()->sectionSize(0);
    ASSERT_EQ(w->IconPosx1, width);
    const QString d = tmp.filePath("d");
    QModelIndex onTheWay;
    for (QModelIndex i = t->model()->index(0, 0); i.isValid(); i = t->indexBelow(i))
        if (i.siblingAtColumn(6).data().toString() == "d") onTheWay = i;

    struct Case {
        QModelIndex row;
        int column, x, y;
        QString reveal, bar, keyBar;
    };
    const QModelIndex a = rowOf(t, doc), sub = rowOf(t, dir);
    const QList<Case> cases = {
        {a, 0, width - 12, 14, doc, d, d},
        {a, 0, width - 17, 8, doc, d, d},
        {a, 0, width - 18, 14, "", d, d},
        {a, 0, width - 5, 14, "", d, d},
        {a, 0, width - 12, 7, "", d, d},
        {a, 0, width - 12, 21, "", d, d},
        {a, 1, 20, 14, "", "-", d},
        {sub, 0, width - 12, 14, dir, d, ""},
        {onTheWay, 0, width - 12, 14, "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 column %2 at %3,%4")
                         .arg(c.row.siblingAtColumn(6).data().toString())
                         .arg(c.column)
                         .arg(c.x)
                         .arg(c.y)
                         .toStdString());
        rec(w).calls.clear();
        rec(w).selectedFolder = "-";
        click(t, c.row, c.column, c.x, c.y);
        EXPECT_EQ(calls(w), c.reveal.isEmpty() ? QStringList() : QStringList{"Reveal " + c.reveal});
        EXPECT_EQ(rec(w).selectedFolder, c.bar);
        EXPECT_EQ(w->LeftClicked, c.x);
        rec(w).selectedFolder = "-";
        QTest::keyRelease(t, Qt::Key_Shift);
        EXPECT_EQ(rec(w).selectedFolder, c.keyBar);
    }
}

// Double clicks act on file and package hits only, by the preference; the context menu puts
// Preview before Open Terminal and acts on the tree's selected rows.
TEST_F(TreeViewTest, DoubleClickAndContextMenu) {
    const QString doc = file("d/a.txt"), dir = folder("d/sub");
    WindowResults* w = openViews({doc, dir});
    w->ToolButtonMerge()->MouseDown(0, 0);
    paint(w);
    ResultTreeView* t = tree(w);
    for (const QString& path : {doc, dir}) {
        rec(w).calls.clear();
        click(t, rowOf(t, path), 2, 5, 5);
        doubleClick(t, rowOf(t, path));
        EXPECT_EQ(calls(w), path == doc ? QStringList{"OpenItem " + doc} : QStringList());
    }
    click(t, rowOf(t, doc), 2, 5, 5);
    rec(w).calls.clear();
    EXPECT_EQ(contextMenu(t, rowOf(t, doc), "Get Info"),
              QStringList({"Open Ctrl+O", "Show in File Manager Ctrl+R", "Get Info Ctrl+I",
                           "Show Permissions", "Preview Space", "Open Terminal Ctrl+T", "-",
                           "Delete to Trash"}));
    EXPECT_EQ(calls(w), QStringList{"launchGetInfo " + doc});
    rec(w).calls.clear();
    contextMenu(t, rowOf(t, doc), "Show Permissions");
    ASSERT_EQ(calls(w).size(), 1);
    EXPECT_TRUE(calls(w).first().startsWith("ShowPermissions ") && calls(w).first().endsWith(doc));
    QTest::keyClick(t, Qt::Key_Space);
    EXPECT_EQ(calls(w).last(), "launchQuickLook " + doc);
}

// The unfold of a listing that ends while the flat list shows waits until the tree is shown,
// then leaves the same unfolded tree; a new listing drops an unfold still waiting for the old
// tree, so the new one stays as its own listing leaves it.
TEST_F(TreeViewTest, UnfoldWaitsForTheTreeToBeShown) {
    const QStringList paths = {file("Data/Photos/a.jpg"), file("Data/Music/c.mp3")};
    const QStringList unfolded = {"Data+", "  Photos+", "    a.jpg", "  Music+", "    c.mp3"};
    GlobalProperties::WindowPageSelector = false;
    WindowResults* w = openViews(paths);
    ASSERT_EQ(w->PagesValue(), 0);
    ResultTreeView* t = tree(w);
    EXPECT_FALSE(t->isExpanded(t->model()->index(0, 0)));
    w->ToolButtonMerge()->MouseDown(0, 0);
    EXPECT_EQ(rowsBelowTmp(t), unfolded);

    // Relisted while the list shows: folded until shown again, then the same tree.
    w->ToolButtonMerge1()->MouseDown(0, 0);
    w->UpdateListing();
    finish(w);
    EXPECT_FALSE(t->isExpanded(t->model()->index(0, 0)));
    w->ToolButtonMerge()->MouseDown(0, 0);
    EXPECT_EQ(rowsBelowTmp(t), unfolded);

    // The tree shown: the unfold comes with the listing's end.
    w->UpdateListing();
    finish(w);
    EXPECT_EQ(rowsBelowTmp(t), unfolded);

    // An unfold waiting for the old tree does not reach a listing made with the box unticked.
    w->ToolButtonMerge1()->MouseDown(0, 0);
    w->UpdateListing();
    finish(w);
    win::PrefWindow()->PrefUnfoldTreeList->setChecked(false);
    w->UpdateListing();
    finish(w);
    w->ToolButtonMerge()->MouseDown(0, 0);
    EXPECT_EQ(rows(t), QStringList{"Root"});
}
