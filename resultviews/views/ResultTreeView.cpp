/*
 * Shows the hits as a folder tree and keeps three kinds of state in step with it: which rows are
 * open, whether an unfold waits for the tree to become visible, and a table from display rows to
 * nodes. Expanding and collapsing feed back through the view's own signals, so two flags mark when
 * a bulk change is under way and the handlers must stand aside. A model reset drops the waiting
 * unfold and the table. Clicks, keys and double clicks turn an index into its node first, since a
 * plain folder, a package and a file answer differently.
 */
#include "resultviews/views/ResultTreeView.h"

#include "app/ResourcePictures.h"
#include "platform/fw/Menu.h"
#include "preferences/PrefWindow.h"
#include "results/ResultModels.h"
#include "results/ResultsTree.h"
#include "results/WindowResults.h"
#include "resultviews/views/TreeSortProxy.h"

#include <QCheckBox>
#include <QComboBox>

namespace resultviews {

namespace {

bool boldPreference() {
    ::PrefWindow* prefs = win::PrefWindow();
    return !prefs || prefs->PrefBold->isChecked();
}

} // namespace

ResultTreeView::ResultTreeView(WindowResults& window, results::ResultTreeModel* model,
                               QWidget* parent)
    : ResultView(window, parent), m_model(model), m_proxy(new TreeSortProxy(model, this)) {
    setRootIsDecorated(true);
    setItemsExpandable(true);
    setModel(m_proxy);
    connect(this, &QTreeView::expanded, this, &ResultTreeView::lb_ExpandRow);
    connect(this, &QTreeView::collapsed, this, &ResultTreeView::lb_CollapseRow);
    // The waiting unfold is dropped before the reset and the table cleared after it; the table
    // holds bare node pointers taken from the tree shown until then.
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_unfoldPending = false; });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        m_bold = boldPreference();
        // Made when a row is first looked up: a walk of every node is no step for the
        // event loop at the end of each listing.
        m_byDisplayRow.clear();
    });
    lb_Open();
}

void ResultTreeView::lb_Open() {
    ::PrefWindow* prefs = win::PrefWindow();
    const int size = prefs ? prefs->PrefFontSize->currentText().toInt() : 12;
    QFont f = font();
    if (size > 0) f.setPixelSize(size); // sizes count pixels, as the column widths do
    setFont(f);
    m_bold = boldPreference();
}

void ResultTreeView::lb_ExpandRow(const QModelIndex& row) {
    // The unfold opens every folder anyway; a chain step from inside it would look for a row
    // not laid out yet, a walk of every row for each folder.
    if (m_unfolding) return;
    // The chain: the first child opens in turn when it is a folder with rows of its own.
    const QModelIndex first = m_proxy->index(0, 0, row.siblingAtColumn(0));
    // expand() emits expanded, which calls this handler again for the child: with A holding B and
    // B holding C, opening A opens B and then C. The chain ends at a first child that has no rows
    // or is open already.
    if (first.isValid() && m_proxy->hasChildren(first) && !isExpanded(first)) expand(first);
}

void ResultTreeView::lb_CollapseRow(const QModelIndex& row) {
    // collapse() below emits collapsed and so comes back here; the flag turns those calls away
    // because the loop already visits the folders underneath.
    if (m_collapsing) return;
    // Everything below folds too, so that the row opens afresh next time.
    m_collapsing = true;
    std::vector<QModelIndex> folders{row.siblingAtColumn(0)};
    while (!folders.empty()) {
        const QModelIndex f = folders.back();
        folders.pop_back();
        const int count = m_proxy->rowCount(f);
        for (int i = 0; i < count; ++i) {
            const QModelIndex c = m_proxy->index(i, 0, f);
            if (!m_proxy->hasChildren(c) || !isExpanded(c)) continue;
            folders.push_back(c);
            collapse(c);
        }
    }
    m_collapsing = false;
}

void ResultTreeView::unfold() {
    // Asked while visible, this also clears a wait left from before, so the tree is not unfolded a
    // second time.
    m_unfoldPending = !isVisible();
    if (!m_unfoldPending) unfoldNow();
}

void ResultTreeView::unfoldNow() {
    m_unfolding = true;
    expandAll();
    m_unfolding = false;
}

void ResultTreeView::unfoldIfPending() {
    if (!m_unfoldPending) return;
    m_unfoldPending = false;
    unfoldNow();
}

void ResultTreeView::showEvent(QShowEvent* event) {
    ResultView::showEvent(event);
    unfoldIfPending();
}

QPixmap ResultTreeView::picture(const QModelIndex& index) const {
    const node* n = m_proxy->nodeOf(index);
    // Files, packages and rows without a node keep the picture from the model. Only plain folders
    // get one here, and Tool.APP counts as an application because case is ignored.
    if (!n || n->isterminal || n->bundle) return ResultView::picture(index);
    const QString name =
        index.siblingAtColumn(results::ColHiddenName).data(results::NameRole).toString();
    if (name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        return ResourcePictures::appfile();
    return ResourcePictures::folderfile();
}

bool ResultTreeView::hasArrow(const QModelIndex& index) const {
    const node* n = m_proxy->nodeOf(index);
    return n && n->isHit();
}

bool ResultTreeView::isBold(const QModelIndex& index) const {
    return m_bold && hasArrow(index);
}

void ResultTreeView::namePainted(int, int columnWidth) const {
    // The tree keeps the full column width, where the list keeps the name area's. Clicks measure x
    // from the column's left edge, so the arrow stays a fixed distance from this value at any
    // indentation.
    m_window.IconPosx1 = columnWidth;
}

void ResultTreeView::showFolderOfNode(const QModelIndex& row, bool folderHitsToo) {
    // Emptied first so that each early return below leaves no folder of an earlier row in the bar.
    emptyPathBar();
    const node* n = m_proxy->nodeOf(row);
    if (!n) return;
    const QString path = pathOf(row);
    if (path.isEmpty()) return;
    bool folder = false;
    if (n->bundle) {
        if (itemAt(path, &folder)) showFolder(folder ? path : parentFolder(path));
    } else if (n->isterminal || folderHitsToo) {
        if (itemAt(path)) showFolder(parentFolder(path));
    }
}

void ResultTreeView::lb_CellClick(const QModelIndex& index, int column, int x, int y) {
    m_window.RowClicked = visualRow(index);
    m_window.LeftClicked = x;
    if (column != 0) return;
    showFolderOfNode(index, true);
    const int right = m_window.IconPosx1;
    // With a column 300 wide the arrow answers x 283 to 294 and y 8 to 20.
    if (right - 18 < x && x < right - 5 && 7 < y && y < 21) {
        const QString path = pathOf(index);
        if (itemAt(path)) m_window.actions().Reveal(path);
    }
}

void ResultTreeView::lb_DoubleClick() {
    // The double-clicked row, which may be one of several selected.
    QModelIndex row = currentIndex().siblingAtColumn(0);
    // The current row counts only while selected; taking a row out of the selection can leave it
    // current, and then the first selected row is used.
    if (!row.isValid() || !selectionModel()->isRowSelected(row.row(), row.parent()))
        row = firstSelected();
    const node* n = m_proxy->nodeOf(row);
    if (!n) return;
    const QString path = pathOf(row);
    // Only package hits and file hits answer a double click.
    if (!(n->bundle && !path.isEmpty()) && !n->isterminal) return;
    if (!itemAt(path)) return;
    doubleClickAction(path);
}

void ResultTreeView::lb_ConstructContextualMenu(fw::MenuItem& root) {
    appendMenu(root, {MenuCommand::Open, MenuCommand::Reveal, MenuCommand::GetInfo,
                      MenuCommand::ShowPermissions, MenuCommand::Preview, MenuCommand::Terminal,
                      std::nullopt, MenuCommand::Delete});
}

void ResultTreeView::lb_ContextualMenuAction(const fw::MenuItem* item) {
    menuAction(item, [this] {
        const QModelIndex row = firstSelected();
        const QString path = pathOf(row);
        if (!row.isValid() || !itemAt(path)) return;
        m_window.actions().ShowPermissions(m_window.LeftClicked, permissionsY(), path);
    });
}

void ResultTreeView::lb_KeyUp() {
    QModelIndex row = firstSelected();
    if (!row.isValid()) row = m_proxy->index(0, 0);
    if (!row.isValid()) return;
    showFolderOfNode(row, false);
}

void ResultTreeView::sortRows(int column, Qt::SortOrder order) {
    m_proxy->sort(column, order);
}

void ResultTreeView::indexHits() const {
    m_byDisplayRow.clear();
    const QModelIndex top = m_proxy->index(0, 0);
    if (!top.isValid()) return;
    // The max keeps a negative count from turning into a huge size. The count is only a first
    // size: a hit numbered past it makes the table grow, and entries without a node stay null.
    m_byDisplayRow.assign(size_t(std::max<qsizetype>(m_window.displayCount(), 0)), nullptr);
    std::vector<const node*> folders{m_proxy->nodeOf(top)};
    while (!folders.empty()) {
        const node* folder = folders.back();
        folders.pop_back();
        for (node* c : folder->child) {
            if (c->hit >= 0) {
                if (size_t(c->hit) >= m_byDisplayRow.size())
                    m_byDisplayRow.resize(size_t(c->hit) + 1);
                m_byDisplayRow[size_t(c->hit)] = c;
            }
            if (!c->child.empty()) folders.push_back(c);
        }
    }
}

QModelIndex ResultTreeView::shownRowOfDisplayRow(qint32 displayRow) const {
    const QModelIndex top = m_proxy->index(0, 0);
    if (!top.isValid() || displayRow < 0) return {};
    if (m_byDisplayRow.empty()) indexHits();
    if (size_t(displayRow) >= m_byDisplayRow.size() || !m_byDisplayRow[size_t(displayRow)])
        return {};
    const node* n = m_byDisplayRow[size_t(displayRow)];
    // One closed ancestor is enough to hide the row, so the climb stops there.
    for (const node* up = n->parent; up; up = up->parent)
        if (!isExpanded(m_proxy->indexOf(up))) return {};
    return m_proxy->indexOf(n);
}

} // namespace resultviews
