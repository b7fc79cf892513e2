// Fixtures of the views' tests: results windows on real files with the painted views and
// recording actions, and clicks and keys sent where a person would send them.
#pragma once

#include "tests/results/ResultsTestSupport.h"

#include "platform/fw/Menu.h"
#include "platform/paths/AppPaths.h"
#include "preferences/PrefWindow.h"
#include "resultviews/views/ResultListView.h"
#include "resultviews/views/ResultTreeView.h"
#include "resultviews/views/ResultViewsFactory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>

namespace views_test {

using resultviews::ResultListView;
using resultviews::ResultTreeView;
using resultviews::ResultView;

class ViewsTest : public results_test::ResultsWindowTest {
protected:
    void SetUp() override {
        ResultsWindowTest::SetUp();
        platform::paths::setResourcesFolderForTesting(TROVALA_RESOURCES_DIR);
        ::PrefWindow* prefs = win::PrefWindow();
        prefs->PrefFontSize->setCurrentIndex(4);
        prefs->PrefDoubleClick->setCurrentIndex(0);
        prefs->PrefBold->setChecked(true);
        prefs->PrefUnfoldTreeList->setChecked(true);
    }
    void TearDown() override {
        fw::setMenuDriver({});
        ResultsWindowTest::TearDown();
    }

    // A window with the painted views on `paths`, listed and shown, its name cells painted.
    WindowResults* openViews(const QStringList& paths) {
        results::ResultsServices s = services();
        s.views = std::make_shared<resultviews::ResultViewsFactory>();
        auto* w = fw::Create<WindowResults>(results_test::hitsOf(paths), s);
        finish(w);
        w->show();
        paint(w);
        return w;
    }
    static void paint(WindowResults* w) {
        list(w)->viewport()->grab();
        if (w->PagesValue() == 1) tree(w)->viewport()->grab();
    }

    static ResultListView* list(WindowResults* w) {
        return qobject_cast<ResultListView*>(w->List());
    }
    static ResultTreeView* tree(WindowResults* w) { return qobject_cast<ResultTreeView*>(w->lb()); }
    static results::RecordingResultActions& rec(WindowResults* w) {
        return static_cast<results::RecordingResultActions&>(w->actions());
    }
    // The calls made, without the popup closing that every press makes.
    static QStringList calls(WindowResults* w) {
        QStringList out;
        for (const QString& c : rec(w).calls)
            if (c != QLatin1String("HidePopup")) out << c;
        return out;
    }

    // The row of `view` whose path is `path` (searched among the rows shown).
    static QModelIndex rowOf(ResultView* view, const QString& path) {
        for (QModelIndex i = view->model()->index(0, 0); i.isValid(); i = view->indexBelow(i))
            if (ResultView::pathOf(i) == path) return i;
        return {};
    }
    // The point in the viewport of (x, y) counted from the top left of `row`'s cell in
    // `column` (for column 0 from the column's left edge, the tree's indentation included).
    static QPoint cellPoint(ResultView* view, const QModelIndex& row, int column, int x, int y) {
        return QPoint(view->columnViewportPosition(column) + x,
                      view->visualRect(row.siblingAtColumn(column)).top() + y);
    }
    static void click(ResultView* view, const QModelIndex& row, int column, int x, int y,
                      Qt::KeyboardModifiers mods = {}) {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods,
                          cellPoint(view, row, column, x, y));
    }
    static void doubleClick(ResultView* view, const QModelIndex& row) {
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cellPoint(view, row, 2, 10, 10));
    }
    // Opens the context menu over `row` and chooses `text` ("" dismisses it); returns the
    // entries shown with their key texts.
    static QStringList contextMenu(ResultView* view, const QModelIndex& row, const QString& text) {
        QStringList shown;
        fw::setMenuDriver([&](const fw::MenuItem& root, QPoint) -> const fw::MenuItem* {
            const fw::MenuItem* chosen = nullptr;
            for (int i = 0; i < root.Count(); ++i) {
                const fw::MenuItem* item = root.Item(i);
                shown << (item->KeyText.isEmpty() ? item->Text : item->Text + " " + item->KeyText);
                if (item->Text == text) chosen = item;
            }
            return chosen;
        });
        const QPoint at = cellPoint(view, row, 2, 10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
        QApplication::sendEvent(view->viewport(), &event);
        fw::setMenuDriver({});
        return shown;
    }
    static QStringList selectedPaths(ResultView* view) {
        QStringList out;
        for (const QModelIndex& i : view->selectionModel()->selectedRows(0))
            out << ResultView::pathOf(i);
        out.sort();
        return out;
    }
};

} // namespace views_test
