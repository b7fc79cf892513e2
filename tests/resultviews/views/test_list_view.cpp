// The flat list: cell clicks and the reveal arrow, double clicks by the preference, keys,
// the context menu, the text size and baseline, and the striped rows.
#include "ViewsTestSupport.h"

#include "controls/scopebar/RvScopeBar.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/fw/TextField.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLocale>
#include <QTemporaryDir>

#include <functional>

using namespace views_test;

namespace {

class ListViewTest : public ViewsTest {};

} // namespace

// A click in column 0 moves the path bar to the row's folder (a folder shows itself); only a
// click inside the arrow's area, bounds excluded, reveals the item; other columns only record
// the click.
TEST_F(ListViewTest, CellClicksAndTheRevealArrow) {
    const QString doc = file("docs/a.txt", 3);
    const QString dir = folder("docs/sub");
    WindowResults* w = openViews({doc, dir});
    ResultListView* v = list(w);
    const int arrow = w->IconPosx;
    ASSERT_EQ(arrow, v->header()->sectionSize(0) - ResultView::AreaLeft);

    struct Case {
        QString path;
        int column, x, y;
        QStringList calls;
        QString folder;
    };
    const QString docs = tmp.filePath("docs");
    const QList<Case> cases = {
        {doc, 0, arrow + 12, 14, {"Reveal " + doc}, docs},
        {doc, 0, arrow + 6, 8, {"Reveal " + doc}, docs},
        {doc, 0, arrow + 5, 14, {}, docs},
        {doc, 0, arrow + 18, 14, {}, docs},
        {doc, 0, arrow + 12, 7, {}, docs},
        {doc, 0, arrow + 12, 21, {}, docs},
        {dir, 0, 30, 10, {}, dir},
        {dir, 0, arrow + 12, 14, {"Reveal " + dir}, dir},
        {doc, 3, 12, 14, {}, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 column %2 at %3,%4")
                         .arg(c.path)
                         .arg(c.column)
                         .arg(c.x)
                         .arg(c.y)
                         .toStdString());
        rec(w).calls.clear();
        rec(w).selectedFolder.clear();
        w->SelectedFolder.clear();
        const QModelIndex row = rowOf(v, c.path);
        click(v, row, c.column, c.x, c.y);
        EXPECT_EQ(calls(w), c.calls);
        EXPECT_EQ(rec(w).selectedFolder, c.folder);
        EXPECT_EQ(w->SelectedFolder, c.folder);
        EXPECT_EQ(w->RowClicked, row.row());
        EXPECT_EQ(w->LeftClicked, c.x);
        EXPECT_TRUE(rec(w).calls.contains("HidePopup"));
    }
}

// The preference chooses the double click's action: open, reveal and permissions act on the
// double-clicked row alone, the others on every selected row.
TEST_F(ListViewTest, DoubleClickByThePreference) {
    const QString a = file("a.txt"), b = file("b.txt"), c = file("c.txt");
    WindowResults* w = openViews({a, b, c});
    ResultListView* v = list(w);
    const QString all = a + "|" + b + "|" + c;
    const QList<QString> expected = {"OpenItem " + b,          "Reveal " + b,
                                     "launchQuickLook " + all, "ShowPermissions %1 %2 " + b,
                                     "launchGetInfo " + all,   "launchTerminal " + all};
    for (int choice = 0; choice < 6; ++choice) {
        SCOPED_TRACE(choice);
        win::PrefWindow()->PrefDoubleClick->setCurrentIndex(choice);
        click(v, rowOf(v, a), 2, 5, 5);
        click(v, rowOf(v, c), 2, 5, 5, Qt::ControlModifier);
        click(v, rowOf(v, b), 2, 5, 5, Qt::ControlModifier);
        ASSERT_EQ(selectedPaths(v), QStringList({a, b, c}));
        rec(w).calls.clear();
        doubleClick(v, rowOf(v, b));
        QString want = expected[choice];
        if (choice == 3) {
            const int top = v->mapTo(w->content(), QPoint()).y();
            want = want.arg(w->LeftClicked).arg(top + v->height() - w->HeightClicked - 22);
        }
        EXPECT_EQ(calls(w), QStringList{want});
        v->clearSelection();
    }
    // A remembered row that the list no longer has does nothing.
    rec(w).calls.clear();
    w->RowClicked = 7;
    v->List_DoubleClick();
    EXPECT_TRUE(calls(w).isEmpty());
}

// A real double click (press, release, press, release) on one of several selected rows acts
// as a double click on a selection does: Get Info on all of them, Open on the row clicked; a
// single click on it still selects it alone. In both views.
TEST_F(ListViewTest, ARealDoubleClickOnOneOfSeveralSelectedRows) {
    const QString a = file("d/a.txt"), b = file("d/b.txt"), c = file("d/c.txt");
    WindowResults* w = openViews({a, b, c});
    for (int page : {0, 1}) {
        if (page == 1) w->ToolButtonMerge()->MouseDown(0, 0);
        ResultView* v = page == 1 ? static_cast<ResultView*>(tree(w)) : list(w);
        struct Case {
            int choice;
            QString call;
        };
        for (const Case& k :
             QList<Case>{{4, "launchGetInfo " + a + "|" + b + "|" + c}, {0, "OpenItem " + b}}) {
            SCOPED_TRACE(QString("page %1 choice %2").arg(page).arg(k.choice).toStdString());
            win::PrefWindow()->PrefDoubleClick->setCurrentIndex(k.choice);
            v->clearSelection();
            click(v, rowOf(v, a), 2, 5, 5);
            click(v, rowOf(v, c), 2, 5, 5, Qt::ControlModifier);
            click(v, rowOf(v, b), 2, 5, 5, Qt::ControlModifier);
            rec(w).calls.clear();
            const QPoint at = cellPoint(v, rowOf(v, b), 2, 10, 10);
            QTest::mousePress(v->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseRelease(v->viewport(), Qt::LeftButton, {}, at);
            EXPECT_EQ(calls(w), QStringList{k.call});
            EXPECT_EQ(selectedPaths(v), QStringList({a, b, c}));
            // A single click on one of them selects it alone.
            QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                              cellPoint(v, rowOf(v, c), 2, 9, 9));
            EXPECT_EQ(selectedPaths(v), QStringList{c});
        }
    }
}

// Space starts the preview and Backspace or Delete the deletion of the selected rows; every
// key release moves the path bar to the first selected row's folder (row 0's when none is).
TEST_F(ListViewTest, Keys) {
    const QString a = file("one/a.txt"), b = file("two/b.txt");
    WindowResults* w = openViews({a, b});
    ResultListView* v = list(w);
    v->setFocus();
    v->clearSelection();
    QTest::keyRelease(v, Qt::Key_Shift);
    EXPECT_EQ(rec(w).selectedFolder, tmp.filePath("one"));

    click(v, rowOf(v, b), 2, 5, 5);
    struct Case {
        Qt::Key key;
        QString call;
    };
    for (const Case& c : QList<Case>{{Qt::Key_Space, "launchQuickLook " + b},
                                     {Qt::Key_Backspace, "launchDelete " + b},
                                     {Qt::Key_Delete, "launchDelete " + b},
                                     {Qt::Key_A, QString()}}) {
        rec(w).calls.clear();
        rec(w).selectedFolder.clear();
        QTest::keyClick(v, c.key);
        EXPECT_EQ(calls(w), c.call.isEmpty() ? QStringList() : QStringList{c.call});
        EXPECT_EQ(rec(w).selectedFolder, tmp.filePath("two"));
    }
    // The arrow keys still move the selection.
    QTest::keyClick(v, Qt::Key_Up);
    EXPECT_EQ(selectedPaths(v), QStringList{a});
    EXPECT_EQ(rec(w).selectedFolder, tmp.filePath("one"));
}

// The context menu's entries and their keys, and what each entry does; Show Permissions
// describes this list's selected row.
TEST_F(ListViewTest, ContextMenu) {
    const QString a = file("a.txt"), b = file("b.txt");
    WindowResults* w = openViews({a, b});
    ResultListView* v = list(w);
    click(v, rowOf(v, a), 2, 5, 5);
    click(v, rowOf(v, b), 3, 7, 5, Qt::ControlModifier);
    const QString both = a + "|" + b;
    EXPECT_EQ(contextMenu(v, rowOf(v, b), ""),
              QStringList({"Open Ctrl+O", "Show in File Manager Ctrl+R", "Get Info Ctrl+I",
                           "Show Permissions", "Open Terminal Ctrl+T", "Preview Space", "-",
                           "Delete to Trash"}));
    struct Case {
        QString entry, call;
    };
    const int top = v->mapTo(w->content(), QPoint()).y();
    for (const Case& c : QList<Case>{{"Open", "launchOpen " + both},
                                     {"Show in File Manager", "launchReveal " + both},
                                     {"Get Info", "launchGetInfo " + both},
                                     {"Open Terminal", "launchTerminal " + both},
                                     {"Preview", "launchQuickLook " + both},
                                     {"Delete to Trash", "launchDelete " + both},
                                     {"", ""}}) {
        rec(w).calls.clear();
        contextMenu(v, rowOf(v, b), c.entry);
        EXPECT_EQ(calls(w), c.call.isEmpty() ? QStringList() : QStringList{c.call});
    }
    rec(w).calls.clear();
    contextMenu(v, rowOf(v, b), "Show Permissions");
    EXPECT_EQ(calls(w), QStringList{QString("ShowPermissions 7 %1 %2")
                                        .arg(top + v->height() - w->HeightClicked - 22)
                                        .arg(a)});
}

// Each key shown beside a context-menu entry, pressed in the list, runs that entry's command
// once.
TEST_F(ListViewTest, ContextMenuKeysWorkAsShown) {
    const QString a = file("a.txt");
    WindowResults* w = openViews({a});
    ResultListView* v = list(w);
    w->activateWindow();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    click(v, rowOf(v, a), 2, 5, 5);
    // Opens the context menu and chooses entry `chosen` (-1: none); returns the key texts.
    auto menu = [&](int chosen) {
        QStringList keyTexts;
        fw::setMenuDriver([&](const fw::MenuItem& root, QPoint) {
            for (int i = 0; i < root.Count(); ++i)
                keyTexts << root.Item(i)->KeyText;
            return root.Item(chosen);
        });
        const QPoint at = cellPoint(v, rowOf(v, a), 2, 10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &event);
        fw::setMenuDriver({});
        return keyTexts;
    };
    QList<QPair<QString, QString>> keyed; // key text, the entry's call
    const QStringList keyTexts = menu(-1);
    for (int i = 0; i < keyTexts.size(); ++i) {
        if (keyTexts[i].isEmpty()) continue;
        rec(w).calls.clear();
        menu(i);
        keyed.append({keyTexts[i], calls(w).join(u',')});
    }
    ASSERT_EQ(keyed.size(), 5);
    for (const auto& [keyText, call] : keyed) {
        SCOPED_TRACE(keyText.toStdString());
        const QKeySequence keys = QKeySequence::fromString(keyText, QKeySequence::NativeText);
        ASSERT_EQ(keys.count(), 1);
        rec(w).calls.clear();
        v->setFocus();
        QTest::keyClick(v, keys[0].key(), keys[0].keyboardModifiers());
        EXPECT_EQ(calls(w), QStringList{call});
        // A chord taken by a shortcut leaves QTest's modifier down; a plain key lifts it.
        QTest::keyClick(v, Qt::Key_Shift);
    }
}

// An entry is known by its command, not its caption: a language that gives two entries one
// caption still runs the one chosen.
TEST_F(ListViewTest, EqualCaptionsRunTheEntryChosen) {
    const QString a = file("a.txt");
    WindowResults* w = openViews({a});
    ResultListView* v = list(w);
    click(v, rowOf(v, a), 2, 5, 5);

    QTemporaryDir resources;
    ASSERT_TRUE(QDir(resources.path()).mkpath("translations"));
    for (const QString& code : QLocale::system().uiLanguages()) {
        QFile f(resources.filePath("translations/" + code + ".json"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"Translations._Menu_Open": "Go", "Translations._Menu_DeletetoTrash": "Go"})");
    }
    platform::paths::setResourcesFolderForTesting(resources.path());
    for (const int entry : {0, 7}) {
        rec(w).calls.clear();
        fw::setMenuDriver([&](const fw::MenuItem& root, QPoint) { return root.Item(entry); });
        const QPoint at = cellPoint(v, rowOf(v, a), 2, 10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, v->viewport()->mapToGlobal(at));
        QApplication::sendEvent(v->viewport(), &event);
        EXPECT_EQ(calls(w), QStringList{(entry == 0 ? "launchOpen " : "launchDelete ") + a});
    }
    fw::setMenuDriver({});
    platform::paths::setResourcesFolderForTesting(TROVALA_RESOURCES_DIR);
}

// The text size and the name baseline follow the text-size preference when a list opens.
TEST_F(ListViewTest, TextSizeAndBaselineFromThePreference) {
    const QString a = file("a.txt");
    struct Case {
        int row, size, tab;
    };
    for (const Case& c :
         QList<Case>{{0, 8, 14}, {1, 9, 15}, {4, 12, 15}, {5, 14, 16}, {6, 16, 18}}) {
        win::PrefWindow()->PrefFontSize->setCurrentIndex(c.row);
        WindowResults* w = openViews({a});
        EXPECT_EQ(list(w)->font().pixelSize(), c.size);
        EXPECT_EQ(tree(w)->font().pixelSize(), c.size);
        EXPECT_EQ(w->FontTab, c.tab);
        w->close();
    }
}

// Odd rows, as shown, carry the light stripe; even rows are white.
TEST_F(ListViewTest, StripedRows) {
    const QString a = file("a.txt"), b = file("b.txt"), c = file("c.txt"), d = file("d.txt");
    WindowResults* w = openViews({a, b, c, d});
    ResultListView* v = list(w);
    v->clearSelection();
    v->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    v->clearFocus();
    const QImage image = v->viewport()->grab().toImage();
    for (int r = 0; r < 4; ++r) {
        const QRect rect = v->visualRect(v->model()->index(r, 2));
        const QColor expected = r % 2 ? QColor(243, 243, 243) : QColor(Qt::white);
        EXPECT_EQ(QColor(image.pixel(rect.right() - 2, rect.center().y())), expected) << r;
    }
}

// The path bar never shows the folder of a row that is gone: it empties when no row is left
// selected in the list shown, whether the rows were filtered out, relisted by a scope-bar item
// or after a deletion, or the row was deselected; in both views.
TEST_F(ListViewTest, ThePathBarEmptiesWithTheSelection) {
    const QString a = file("one/a.txt"), b = file("two/b.txt");
    WindowResults* w = openViews({a, b});
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    ResultView* v = nullptr;
    const QList<Case> cases = {
        {"filtered out",
         [&] {
             filterTo(w, "b.txt");
             finish(w);
         }},
        {"filtered, the row kept",
         [&] {
             filterTo(w, "a.txt");
             finish(w);
         }},
        {"scope bar",
         [&] {
             const RvScopeBarItemPtr item = w->scopeBarItems().value(3);
             item->Selected = !item->Selected;
             if (item->Selected)
                 emit w->ScopeBar()->SelectedItem(item, "hide");
             else
                 emit w->ScopeBar()->DeselectedItem(item, "hide");
             finish(w);
         }},
        {"relisted after a deletion",
         [&] {
             w->UpdateListing();
             finish(w);
         }},
        {"deselected", [&] { click(v, rowOf(v, a), 2, 5, 5, Qt::ControlModifier); }},
    };
    for (int page : {0, 1}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("page %1, %2").arg(page).arg(c.what).toStdString());
            if (page == 1)
                w->ToolButtonMerge()->MouseDown(0, 0);
            else
                w->ToolButtonMerge1()->MouseDown(0, 0);
            v = page == 1 ? static_cast<ResultView*>(tree(w)) : list(w);
            click(v, rowOf(v, a), 0, 30, 10);
            ASSERT_EQ(rec(w).selectedFolder, tmp.filePath("one"));
            c.act();
            EXPECT_EQ(rec(w).selectedFolder, QString());
            if (!w->GoogleText()->text().isEmpty()) {
                filterTo(w, "");
                finish(w);
            }
        }
    }
}

// The window shrinks no further than a size at which the toolbar's buttons, the spinner and
// the filter field keep apart inside the window and the name column stays in sight.
TEST_F(ListViewTest, TheSmallestWindowKeepsItsControlsApart) {
    WindowResults* w = openViews({file("a.txt")});
    w->resize(1, 1);
    QApplication::processEvents();
    const QRect content = w->content()->rect();
    EXPECT_GE(w->Width(), 600);
    EXPECT_GE(w->Height(), 160);
    EXPECT_EQ(content.size(), QSize(w->Width(), w->Height()));
    const QList<QWidget*> bar = {
        w->ToolButtonMerge1(),  w->ToolButtonMerge(),    w->ToolButtonPreview2(),
        w->ToolButtonPreview(), w->ToolButtonTerminal(), w->ToolButtonDelete(),
        w->Spinner(),           w->GoogleCanvas()};
    for (qsizetype i = 0; i < bar.size(); ++i) {
        EXPECT_TRUE(content.contains(bar[i]->geometry())) << bar[i]->objectName().toStdString();
        // The two view buttons make one control.
        for (qsizetype j = std::max(i + 1, qsizetype(2)); j < bar.size(); ++j)
            EXPECT_FALSE(bar[i]->geometry().intersects(bar[j]->geometry()))
                << bar[i]->objectName().toStdString() << " " << bar[j]->objectName().toStdString();
    }
    EXPECT_TRUE(content.contains(w->ScopeBar()->geometry()));
    ResultListView* v = list(w);
    QHeaderView* h = v->header();
    EXPECT_EQ(h->sectionViewportPosition(0), 0);
    EXPECT_GE(h->sectionSize(0), 120);
    EXPECT_LE(h->sectionViewportPosition(4) + h->sectionSize(4), v->viewport()->width())
        << "every default column in sight";
    if (const QByteArray dir = qgetenv("TROVALA_SHOTS_DIR"); !dir.isEmpty())
        w->grab().save(QString::fromLocal8Bit(dir) + "/results-smallest.png");
}
