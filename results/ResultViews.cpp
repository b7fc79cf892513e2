/*
 * Makes plain tree views for both pages of a results window and wires the window's buttons to
 * them. plainView builds both kinds, attach sets the mouse handlers, and setColumnWidths applies
 * the pixel widths that columnWidths works out from a width text. A tree that is hidden when
 * unfold is called is expanded later by an event filter. The chosen page is also noted in
 * GlobalProperties::WindowPageSelector, which is shared beyond one window.
 */
#include "results/ResultViews.h"

#include "app/GlobalProperties.h"
#include "app/ResourcePictures.h"
#include "results/ResultModels.h"
#include "results/WindowResults.h"

#include <QEvent>
#include <QHeaderView>
#include <QStackedWidget>
#include <QTreeView>

namespace results {

namespace {

QTreeView* plainView(QAbstractItemModel* model, QWidget* parent, bool tree) {
    auto* v = new QTreeView(parent);
    // Lets the view measure one row and use its height for all, which matters with very many rows;
    // it requires that all rows are equally high.
    v->setUniformRowHeights(true);
    v->setRootIsDecorated(tree);
    v->setItemsExpandable(tree);
    v->setSelectionMode(QAbstractItemView::ExtendedSelection);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v->setModel(model);
    return v;
}

// Unfolds a tree the moment it is first shown.
class UnfoldOnShow : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* tree = qobject_cast<QTreeView*>(watched)) tree->expandAll();
            watched->removeEventFilter(this);
            // The filter is still running its own handler here, so deletion waits for the event
            // loop. Returning false lets the view handle the event as usual.
            deleteLater();
        }
        return false;
    }
};

} // namespace

QAbstractItemView* PlainResultViews::makeList(WindowResults&, ResultListModel* model,
                                              QWidget* parent) {
    return plainView(model, parent, false);
}

QAbstractItemView* PlainResultViews::makeTree(WindowResults&, ResultTreeModel* model,
                                              QWidget* parent) {
    return plainView(model, parent, true);
}

void PlainResultViews::attach(WindowResults& w) {
    using namespace ResourcePictures;
    // The handlers keep this pointer, so they must not run after the window is gone.
    WindowResults* window = &w;
    // Page, global selector and both button pictures change together in each of the two view
    // handlers; changing only some would leave the buttons showing the wrong page.
    w.ToolButtonMerge()->MouseDown = [window](int, int) {
        window->setPagesValue(1);
        GlobalProperties::WindowPageSelector = true;
        window->ToolButtonMerge()->setBackdrop(RightButton_TreeView_Pushed(),
                                               QStringLiteral("RightButton_TreeView_Pushed"));
        window->ToolButtonMerge1()->setBackdrop(LeftButton_List_Active(),
                                                QStringLiteral("LeftButton_List_Active"));
        return false;
    };
    w.ToolButtonMerge1()->MouseDown = [window](int, int) {
        window->setPagesValue(0);
        GlobalProperties::WindowPageSelector = false;
        window->ToolButtonMerge()->setBackdrop(RightButton_TreeView_Active1(),
                                               QStringLiteral("RightButton_TreeView_Active1"));
        window->ToolButtonMerge1()->setBackdrop(LeftButton_List_Pushed(),
                                                QStringLiteral("LeftButton_List_Pushed"));
        return false;
    };
    w.ToolButtonDelete()->MouseDown = [window](int, int) {
        window->actions().launchDelete();
        return false;
    };
}

void PlainResultViews::unfold(QAbstractItemView* view) {
    auto* tree = qobject_cast<QTreeView*>(view);
    if (!tree) return;
    // Unfolding a large tree that nobody sees would only hold up the window.
    if (tree->isVisible())
        tree->expandAll();
    else
        tree->installEventFilter(new UnfoldOnShow(tree));
}

// For "*,80,10%,0" with 4 columns and a width of 600, the fixed parts are 80, 60 and 0, and the
// star column gets the remaining 460. Shares are rounded down, missing fields stay 0 and surplus
// ones are ignored.
QList<int> columnWidths(const QString& widths, int columns, int width) {
    const QStringList parts = widths.split(u',');
    QList<int> out(columns, 0);
    int used = 0;
    int star = -1;
    for (int c = 0; c < columns && c < parts.size(); ++c) {
        const QString p = parts.at(c).trimmed();
        if (p == QLatin1String("*")) {
            star = c;
            continue;
        }
        if (p.endsWith(u'%'))
            out[c] = width * p.chopped(1).toInt() / 100;
        else
            out[c] = p.toInt();
        used += out[c];
    }
    // The rest is known only after all other columns are summed. It is 0 when they already fill
    // the width.
    if (star >= 0) out[star] = std::max(0, width - used);
    return out;
}

void PlainResultViews::setColumnWidths(QAbstractItemView* view, const QString& widths) {
    auto* tree = qobject_cast<QTreeView*>(view);
    if (!tree || !tree->model()) return;
    QHeaderView* header = tree->header();
    const int columns = tree->model()->columnCount();
    // A view not yet laid out can be very narrow; 5% of 10 pixels would be 0 and hide the column,
    // so at least 600 is assumed.
    const int width = std::max(tree->viewport()->width(), 600);
    const QList<int> px = columnWidths(widths, columns, width);
    const QStringList parts = widths.split(u',');
    // Otherwise the last visible column would take spare space that belongs to the star column.
    header->setStretchLastSection(false);
    for (int c = 0; c < columns; ++c) {
        const bool star = parts.value(c).trimmed() == QLatin1String("*");
        // The star column stays visible even if its computed width is 0, since the header
        // stretches it itself.
        header->setSectionHidden(c, !star && px.value(c) <= 0);
        header->setSectionResizeMode(c, star ? QHeaderView::Stretch : QHeaderView::Interactive);
        if (!star && px.value(c) > 0) header->resizeSection(c, px.value(c));
    }
}

} // namespace results
