/*
 * Shows the source tree with the children of each folder sorted, without moving anything in the
 * source. Proxy and source indexes carry the same node pointer, so mapping between them changes
 * the row number and nothing else. Each folder's order is worked out on demand by orderOf and kept
 * in m_orders, where rankOf and childAt look it up in opposite directions. A new sort or a source
 * reset drops these orders.
 */
#include "resultviews/views/TreeSortProxy.h"

#include "results/ResultModels.h"
#include "resultviews/views/SortKeys.h"

namespace resultviews {

TreeSortProxy::TreeSortProxy(results::ResultTreeModel* source, QObject* parent)
    : QAbstractProxyModel(parent), m_source(source) {
    QAbstractProxyModel::setSourceModel(source);
    // The tree model only ever starts over with a new tree.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
    // The orders are keyed by node pointers of the old tree, so they must be gone before
    // endResetModel lets the views ask for rows again.
    connect(source, &QAbstractItemModel::modelReset, this, [this] {
        m_orders.clear();
        endResetModel();
    });
    connect(source, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                if (from.parent() != to.parent() || m_column < 0) {
                    emit dataChanged(mapFromSource(from), mapFromSource(to), roles);
                    return;
                }
                // Neighbouring source rows may lie far apart once sorted, so each is announced by
                // itself. The kept orders are left alone: a changed value does not move its row
                // until the next sort or reset.
                for (int r = from.row(); r <= to.row(); ++r) {
                    const QModelIndex s = m_source->index(r, from.column(), from.parent());
                    emit dataChanged(mapFromSource(s),
                                     mapFromSource(s.siblingAtColumn(to.column())), roles);
                }
            });
    connect(source, &QAbstractItemModel::headerDataChanged, this,
            &QAbstractItemModel::headerDataChanged);
}

node* TreeSortProxy::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? static_cast<node*>(index.internalPointer()) : nullptr;
}

QModelIndex TreeSortProxy::indexOf(const node* n, int column) const {
    if (!n) return {};
    return createIndex(rankOf(n), column, const_cast<node*>(n));
}

// A node without a parent is the top row. Without a kept order, the node's own position among its
// parent's children is its rank.
int TreeSortProxy::rankOf(const node* n) const {
    if (!n->parent) return 0;
    const Order* o = orderOf(n->parent);
    return o ? o->rankOf[size_t(n->row)] : n->row;
}

node* TreeSortProxy::childAt(const node* folder, int rank) const {
    const Order* o = orderOf(folder);
    return o ? o->byRank[size_t(rank)] : folder->child[size_t(rank)];
}

const TreeSortProxy::Order* TreeSortProxy::orderOf(const node* folder) const {
    // Null tells the callers to use the source's order: nothing has been sorted yet, or there are
    // too few children to reorder.
    if (m_column < 0 || folder->child.size() < 2) return nullptr;
    auto it = m_orders.constFind(folder);
    if (it != m_orders.constEnd()) return &*it;
    // A folder is sorted when its rows are first asked for: a relisting sorts nothing, and
    // the rows of folders nobody opens are never read.
    const int count = int(folder->child.size());
    SortKeys keys;
    // For a folder of 100,000 children or more this lambda may run on several threads at once, so
    // it must do no more than read.
    keys.read(*m_source, m_column, count,
              [&](int i) { return m_source->indexOf(folder->child[size_t(i)], m_column); });
    Order o;
    const std::vector<qint32> ranks = keys.order(m_direction);
    o.byRank.reserve(size_t(count));
    o.rankOf.assign(size_t(count), 0);
    // The two tables are inverses. For children A, B, C and ranks {2, 0, 1}, byRank becomes C, A,
    // B and rankOf becomes {1, 2, 0}: A, the source's row 0, is shown in row 1.
    for (int r = 0; r < count; ++r) {
        o.byRank.push_back(folder->child[size_t(ranks[size_t(r)])]);
        o.rankOf[size_t(ranks[size_t(r)])] = r;
    }
    return &*m_orders.insert(folder, std::move(o));
}

void TreeSortProxy::sort(int column, Qt::SortOrder order) {
    m_column = SortKeys::keyColumn(column);
    m_direction = order;
    // With no rows there is nothing to announce; the column and direction set above still apply to
    // the next tree.
    if (!m_source->index(0, 0).isValid()) {
        m_orders.clear();
        return;
    }
    // This signal comes before the persistent indexes are collected, since views may create some
    // in answer to it.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // The nodes are noted because they stay the same through the sort, while the row numbers in
    // the old indexes do not.
    std::vector<node*> nodes;
    nodes.reserve(size_t(before.size()));
    for (const QModelIndex& p : before)
        nodes.push_back(nodeOf(p));
    m_orders.clear();

    QModelIndexList after;
    after.reserve(before.size());
    // Runs after the orders are cleared, so each rank comes from the new sort. Folders with a
    // persistent index among their children are sorted here, the others when their rows are asked
    // for.
    for (qsizetype i = 0; i < before.size(); ++i)
        after << indexOf(nodes[size_t(i)], before.at(i).column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex TreeSortProxy::mapToSource(const QModelIndex& proxy) const {
    return m_source->indexOf(nodeOf(proxy), proxy.column());
}

QModelIndex TreeSortProxy::mapFromSource(const QModelIndex& source) const {
    return indexOf(m_source->nodeOf(source), source.column());
}

QModelIndex TreeSortProxy::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column < 0 || column >= columnCount()) return {};
    if (!parent.isValid()) {
        // The top level is taken from the source as it stands; sorting starts with the children
        // below it.
        const QModelIndex top = m_source->index(row, column);
        return top.isValid() ? createIndex(row, column, top.internalPointer()) : QModelIndex();
    }
    const node* folder = nodeOf(parent);
    if (!folder || parent.column() != 0 || row >= int(folder->child.size())) return {};
    return createIndex(row, column, childAt(folder, row));
}

QModelIndex TreeSortProxy::parent(const QModelIndex& child) const {
    const node* n = nodeOf(child);
    if (!n || !n->parent) return {};
    return indexOf(n->parent);
}

QModelIndex TreeSortProxy::sibling(int row, int column, const QModelIndex& idx) const {
    // Moving along a row keeps the node, which saves looking up the parent and the folder's order.
    if (row == idx.row())
        return idx.isValid() ? createIndex(row, column, idx.internalPointer()) : QModelIndex();
    return index(row, column, parent(idx));
}

int TreeSortProxy::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return m_source->rowCount();
    // Children hang from column 0 alone, as in index().
    if (parent.column() != 0) return 0;
    const node* n = nodeOf(parent);
    return n ? int(n->child.size()) : 0;
}

int TreeSortProxy::columnCount(const QModelIndex&) const {
    return m_source->columnCount();
}

bool TreeSortProxy::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

Qt::ItemFlags TreeSortProxy::flags(const QModelIndex& index) const {
    // Asked for every row when the tree unfolds: answered from the node, without the source.
    const node* n = nodeOf(index);
    if (!n) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // Leaves say so, or unfolding the tree would remember each of them as expanded.
    if (n->child.empty()) f |= Qt::ItemNeverHasChildren;
    return f;
}

// Columns match the source's one to one, so the section passes through unchanged. The base class
// would look it up through an index in row 0, which an empty tree lacks.
QVariant TreeSortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    // The headings stand whether or not the list has rows.
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

} // namespace resultviews
