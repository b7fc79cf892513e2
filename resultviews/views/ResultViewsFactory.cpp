/*
 * Builds the flat list and the tree of a results window and wires the controls around them. The
 * views leave here as plain QAbstractItemView pointers, and later calls cast them back to the
 * concrete types, doing nothing when the cast fails. So attach has to run after the window's
 * List() and lb() return these two views. The button handlers and both heading menus then share
 * one Attachment.
 */
#include "resultviews/views/ResultViewsFactory.h"

#include "platform/fw/Menu.h"
#include "results/WindowResults.h"
#include "resultviews/views/ColumnChooser.h"
#include "resultviews/views/ResultListView.h"
#include "resultviews/views/ResultTreeView.h"
#include "resultviews/views/ViewButtons.h"

#include <QHeaderView>

namespace resultviews {

namespace {

// What a window's views bind beyond the views themselves; lives as long as the window.
class Attachment : public QObject {
public:
    Attachment(WindowResults& window, ResultListView* list, ResultTreeView* tree)
        : QObject(&window), buttons(window, list, tree), chooser(list, tree) {}
    ViewButtons buttons;
    ColumnChooser chooser;
};

} // namespace

QAbstractItemView* ResultViewsFactory::makeList(WindowResults& window,
                                                results::ResultListModel* model, QWidget* parent) {
    return new ResultListView(window, model, parent);
}

QAbstractItemView* ResultViewsFactory::makeTree(WindowResults& window,
                                                results::ResultTreeModel* model, QWidget* parent) {
    return new ResultTreeView(window, model, parent);
}

void ResultViewsFactory::attach(WindowResults& window) {
    auto* list = qobject_cast<ResultListView*>(window.List());
    auto* tree = qobject_cast<ResultTreeView*>(window.lb());
    if (!list || !tree) return;
    // The window is the QObject parent and deletes this, so the handlers can hold the bare
    // pointer. Attach once per window: a second call would connect a second Attachment to the same
    // headings, and one context click would then open two menus.
    auto* a = new Attachment(window, list, tree);
    window.ToolButtonMerge()->MouseDown = [a](int x, int y) {
        return a->buttons.ToolButtonMerge_MouseDown(x, y);
    };
    window.ToolButtonMerge1()->MouseDown = [a](int x, int y) {
        return a->buttons.ToolButtonMerge1_MouseDown(x, y);
    };
    window.ToolButtonDelete()->MouseDown = [a](int x, int y) {
        return a->buttons.ToolButtonDelete_MouseDown(x, y);
    };
    // The chooser answers a context click on either list's headings.
    for (ResultView* view : {static_cast<ResultView*>(list), static_cast<ResultView*>(tree)}) {
        QHeaderView* header = view->header();
        header->setContextMenuPolicy(Qt::CustomContextMenu);
        // With the Attachment as context object, the connection ends when it is destroyed, so the
        // lambda never runs on a dead pointer.
        QObject::connect(header, &QWidget::customContextMenuRequested, a, [a, header](QPoint at) {
            fw::MenuItem root;
            ColumnChooser::headerCanvas_ConstructContextualMenu(root);
            a->chooser.headerCanvas_ContextualMenuAction(
                fw::PopupAt(root, header->mapToGlobal(at)));
        });
    }
}

void ResultViewsFactory::unfold(QAbstractItemView* tree) {
    if (auto* t = qobject_cast<ResultTreeView*>(tree)) t->unfold();
}

void ResultViewsFactory::setColumnWidths(QAbstractItemView* view, const QString& widths) {
    if (auto* v = qobject_cast<ResultView*>(view)) v->setColumnWidthText(widths);
}

} // namespace resultviews
