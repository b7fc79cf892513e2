// The Edit menu in a results window: its items follow what the focused widget can do, and
// Copy puts the selected hits on the clipboard as text and as a URI list.
#include "ViewsTestSupport.h"

#include "app/MenuBar1.h"
#include "platform/fw/TextField.h"
#include "platform/paths/PathBytes.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

using namespace views_test;

namespace {

class EditCommandsTest : public ViewsTest {
protected:
    static QStringList enabledEditItems() {
        MenuBar1* bar = win::MenuBar1();
        emit bar->menus().at(1)->aboutToShow();
        QStringList on;
        for (const char* name :
             {"EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"})
            if (bar->item(name)->isEnabled()) on << name;
        return on;
    }
    static void focusIn(QWidget* window, QWidget* target) {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        target->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), target);
    }
};

} // namespace

TEST_F(EditCommandsTest, ItemsAreEnabledOnlyWhenTheFocusedWidgetCanDoThem) {
    const QString a = file("a.txt"), b = file("b.txt");
    WindowResults* w = openViews({a, b});
    ResultListView* v = list(w);

    QMainWindow fieldWindow;
    auto* field = new QLineEdit(&fieldWindow);
    fieldWindow.setCentralWidget(field);
    win::MenuBar1()->installIn(&fieldWindow);
    QGuiApplication::clipboard()->setText("pasted");

    struct Case {
        const char* name;
        QWidget* window;
        QWidget* target;
        std::function<void()> prepare;
        QStringList enabled;
    };
    const QList<Case> cases = {
        {"list with a selection",
         w,
         v,
         [&] { v->selectOnly(rowOf(v, b)); },
         {"EditCopy", "EditClear", "EditSelectAll"}},
        {"list without one", w, v, [&] { v->clearSelection(); }, {"EditSelectAll"}},
        {"field with selected text",
         &fieldWindow,
         field,
         [&] {
             field->setReadOnly(false);
             field->setText("report.txt");
             field->setSelection(0, 6);
         },
         {"EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll"}},
        {"field without selected text",
         &fieldWindow,
         field,
         [&] {
             field->setText("report.txt");
             field->end(false);
         },
         {"EditPaste", "EditSelectAll"}},
        {"read-only field with selected text",
         &fieldWindow,
         field,
         [&] {
             field->setReadOnly(true);
             field->setText("report.txt");
             field->selectAll();
         },
         {"EditCopy", "EditSelectAll"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        focusIn(c.window, c.target);
        c.prepare();
        EXPECT_EQ(enabledEditItems(), c.enabled);
    }

    // A typed edit can be undone, and the field's own keys still reach it.
    field->setReadOnly(false);
    focusIn(&fieldWindow, field);
    field->clear();
    QTest::keyClicks(field, "ab");
    EXPECT_TRUE(enabledEditItems().contains("EditUndo"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "ab");
}

TEST_F(EditCommandsTest, CopyPutsTheSelectedPathsAsTextAndAsAUriList) {
    // A name that is not UTF-8: its URI must carry the very byte.
    const QByteArray odd = QFile::encodeName(tmp.path()) + "/caf\x80 x.txt";
    const int fd = ::open(odd.constData(), O_CREAT | O_WRONLY, 0644);
    ASSERT_GE(fd, 0);
    ::close(fd);
    // The temporary folder's own removal does not reach a name that is not UTF-8.
    const auto unlinkOdd = qScopeGuard([&] { ::unlink(odd.constData()); });
    const QString oddPath = platform::paths::fromBytes(odd);
    const QString plain = file("b%.txt");
    WindowResults* w = openViews({oddPath, plain});

    for (ResultView* v : {static_cast<ResultView*>(list(w)), static_cast<ResultView*>(tree(w))}) {
        if (v == tree(w)) {
            w->setPagesValue(1);
            paint(w);
        }
        SCOPED_TRACE(v->metaObject()->className());
        focusIn(w, v);
        QGuiApplication::clipboard()->clear();
        v->selectionModel()->select(rowOf(v, plain),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        v->selectionModel()->select(rowOf(v, oddPath),
                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // The key: the selection was made after the list took the focus.
        QTest::keyClick(v, Qt::Key_C, Qt::ControlModifier);

        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        // In the order shown, whatever the order of selecting.
        QStringList shown;
        QByteArray uris;
        const QByteArray dir = QFile::encodeName(tmp.path()).toPercentEncoding("/");
        for (QModelIndex i = v->model()->index(0, 0); i.isValid(); i = v->indexBelow(i)) {
            const QString path = ResultView::pathOf(i);
            if (path == plain) {
                shown << plain;
                uris += "file://" + dir + "/b%25.txt\r\n";
            } else if (path == oddPath) {
                shown << platform::paths::forDisplay(oddPath);
                uris += "file://" + dir + "/caf%80%20x.txt\r\n";
            }
        }
        ASSERT_EQ(shown.size(), 2);
        EXPECT_EQ(data->text(), shown.join('\n'));
        EXPECT_EQ(data->data("text/uri-list"), uris);
        EXPECT_TRUE(data->text().contains(QChar(0xFFFD)));
    }
}

// Ctrl+C and Edit > Copy do the same for the same selection: the full paths of the selected
// hits, or nothing (the item view's own copy never answers, not even for a folder that is no
// hit or a row that is current but not selected); in the filter field, its selected text.
TEST_F(EditCommandsTest, TheCopyKeyDoesWhatTheMenuItemDoes) {
    const QString a = file("alpha/a.txt");
    WindowResults* w = openViews({a});
    ResultListView* l = list(w);
    ResultTreeView* t = tree(w);
    fw::TextField* field = w->GoogleText();
    auto nameRow = [](ResultView* v, const QString& name) {
        for (QModelIndex i = v->model()->index(0, 0); i.isValid(); i = v->indexBelow(i))
            if (i.siblingAtColumn(results::ColHiddenName).data(results::NameRole) == name) return i;
        return QModelIndex();
    };
    auto select = [](ResultView* v, const QModelIndex& row) {
        ASSERT_TRUE(row.isValid());
        v->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect |
                                                      QItemSelectionModel::Rows);
    };

    struct Case {
        const char* name;
        QWidget* target;
        std::function<void()> prepare;
        QString want; // "before": the clipboard is left as it was
    };
    const QList<Case> cases = {
        {"list, a hit", l, [&] { select(l, rowOf(l, a)); }, a},
        {"list, current row not selected", l,
         [&] {
             select(l, rowOf(l, a));
             l->selectionModel()->clearSelection();
         },
         "before"},
        {"tree, a hit", t,
         [&] {
             w->setPagesValue(1);
             paint(w);
             select(t, rowOf(t, a));
         },
         a},
        {"tree, a folder that is no hit", t, [&] { select(t, nameRow(t, "alpha")); }, "before"},
        {"filter field, selected text", field,
         [&] {
             field->setText("alpha");
             field->setSelection(0, 3);
         },
         "alp"},
        {"filter field, no selected text", field, [&] { field->deselect(); }, "before"},
    };
    QAction* menuCopy = win::MenuBar1()->item("EditCopy");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        focusIn(w, c.target);
        QGuiApplication::clipboard()->setText("before");
        QTest::keyClick(c.target, Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.want) << "the key";

        QGuiApplication::clipboard()->setText("before");
        EXPECT_EQ(enabledEditItems().contains("EditCopy"), c.want != "before");
        menuCopy->trigger();
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.want) << "the menu item";
    }
}
