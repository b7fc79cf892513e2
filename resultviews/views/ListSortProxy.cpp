/*
 * Shows a flat source model in sorted order without moving the source's rows. m_order gives the
 * source row for each shown row and m_rank is its inverse, so the two must change together; before
 * the first sort both are empty. Rows appended to the source are first shown at the end and then
 * merged into place by placeNewRows, while other changes of its structure reset the model and sort
 * anew. m_keys caches the sort keys, which a timer drops two seconds after the last sort or merge.
 */
#include "resultviews/views/ListSortProxy.h"

#include "resultviews/views/SortKeys.h"

namespace resultviews {

ListSortProxy::ListSortProxy(QObject* parent) : QAbstractProxyModel(parent) {
    // Each sort or merge starts the timer again, so batches appended in quick succession can reuse
    // the keys already read.
    m_dropKeys.setSingleShot(true);
    m_dropKeys.setInterval(2000);
    connect(&m_dropKeys, &QTimer::timeout, this, [this] { m_keys.clear(); });
}

void ListSortProxy::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    // Comes before the base class call, which makes connections of its own; signals of the old
    // source would otherwise go on changing m_rows.
    if (sourceModel()) disconnect(sourceModel(), nullptr, this, nullptr);
    QAbstractProxyModel::setSourceModel(source);
    clearOrder();
    m_column = -1;
    m_rows = source ? source->rowCount() : 0;
    m_columns = source ? source->columnCount() : 0;
    if (source) {
        // The listing only appends rows or starts over; anything else is taken as a new start.
        connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    // Both insert handlers make this same test, and m_rows changes only in the
                    // second, so beginInsertRows is paired with endInsertRows. With 100 rows, an
                    // insert at 100 is an append; one at 40 ends in a reset.
                    if (first != m_rows) return;
                    beginInsertRows(QModelIndex(), first, last);
                });
        connect(source, &QAbstractItemModel::rowsInserted, this,
                [this](const QModelIndex&, int first, int last) {
                    if (first != m_rows) {
                        beginResetModel();
                        clearOrder();
                        m_rows = sourceModel()->rowCount();
                        sortAll();
                        endResetModel();
                        return;
                    }
                    // Views may ask for the new rows as soon as endInsertRows runs, so each gets a
                    // provisional place at the end, its shown row equal to its source row.
                    if (m_column >= 0) {
                        for (int s = first; s <= last; ++s) {
                            m_rank.push_back(qint32(m_order.size()));
                            m_order.push_back(s);
                        }
                    }
                    m_rows = last + 1;
                    endInsertRows();
                    // Moving rows is a layout change of its own and has to wait until the
                    // insertion is finished.
                    if (m_column >= 0) placeNewRows(first);
                });
        // m_column and m_direction are kept, so the new content comes up in the sort already
        // chosen.
        auto restart = [this] {
            beginResetModel();
            clearOrder();
            m_rows = sourceModel()->rowCount();
            m_columns = sourceModel()->columnCount();
            sortAll();
            endResetModel();
        };
        connect(source, &QAbstractItemModel::modelReset, this, restart);
        connect(source, &QAbstractItemModel::rowsRemoved, this, restart);
        connect(source, &QAbstractItemModel::rowsMoved, this, restart);
        connect(source, &QAbstractItemModel::layoutChanged, this, restart);
        connect(source, &QAbstractItemModel::columnsInserted, this, restart);
        connect(source, &QAbstractItemModel::columnsRemoved, this, restart);
        connect(source, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& from, const QModelIndex& to, const QList<int>& roles) {
                    // The cached keys may be of the old data. The order is not redone here, so
                    // changed rows keep their places.
                    m_keys.clear();
                    if (!m_order.empty()) {
                        // A sorted range is no longer a range: refresh every column of the list.
                        emit dataChanged(index(0, from.column()), index(m_rows - 1, to.column()),
                                         roles);
                        return;
                    }
                    emit dataChanged(mapFromSource(from), mapFromSource(to), roles);
                });
        connect(source, &QAbstractItemModel::headerDataChanged, this,
                &QAbstractItemModel::headerDataChanged);
    }
    endResetModel();
}

void ListSortProxy::clearOrder() {
    m_order.clear();
    m_order.shrink_to_fit();
    m_rank.clear();
    m_rank.shrink_to_fit();
    m_keys.clear();
}

// An order of 2, 0, 1 gives the ranks 1, 2, 0: source row 0 is shown in row 1. This emits nothing
// itself, so callers wrap it in a reset or a layout change.
void ListSortProxy::sortAll() {
    QAbstractItemModel* source = sourceModel();
    if (!source || m_column < 0 || m_rows == 0) return;
    m_keys.read(*source, m_column, m_rows, [&](int s) { return source->index(s, m_column); });
    m_order = m_keys.order(m_direction);
    m_rank.assign(m_order.size(), 0);
    for (size_t r = 0; r < m_order.size(); ++r)
        m_rank[size_t(m_order[r])] = qint32(r);
    m_dropKeys.start();
}

void ListSortProxy::placeNewRows(int first) {
    QAbstractItemModel* source = sourceModel();
    auto at = [&](int s) { return source->index(s, m_column); };
    // The timer or a data change may have dropped the keys; those of the old rows are then read
    // again before the new ones are added.
    if (m_keys.count() != first) m_keys.read(*source, m_column, first, at);
    m_keys.readMore(*source, m_rows, at);
    m_dropKeys.start();

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    // Source rows are noted while m_order is still the old one; afterwards the shown rows no
    // longer lead to them.
    QList<int> sources;
    sources.reserve(before.size());
    for (const QModelIndex& p : before)
        sources << sourceRow(p.row());
    // Cuts off the provisional places, leaving the old rows in order for the merge. m_rank already
    // has its full length.
    m_order.resize(size_t(first));
    m_order = m_keys.merged(m_order, first, m_direction);
    for (size_t r = 0; r < m_order.size(); ++r)
        m_rank[size_t(m_order[r])] = qint32(r);
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        after << createIndex(proxyRow(sources.at(i)), before.at(i).column());
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// Selections and other persistent indexes follow their items: their source indexes are noted
// before the order changes and mapped back after it. Without a source the column is not
// remembered.
void ListSortProxy::sort(int column, Qt::SortOrder order) {
    QAbstractItemModel* source = sourceModel();
    if (!source) return;
    const int keyColumn = SortKeys::keyColumn(column);
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    QList<QPersistentModelIndex> sources;
    sources.reserve(before.size());
    for (const QModelIndex& p : before)
        sources << mapToSource(p);

    m_column = keyColumn;
    m_direction = order;
    sortAll();

    QModelIndexList after;
    after.reserve(before.size());
    for (const QPersistentModelIndex& s : sources)
        after << mapFromSource(s);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

QModelIndex ListSortProxy::mapToSource(const QModelIndex& proxy) const {
    if (!proxy.isValid() || !sourceModel()) return {};
    return sourceModel()->index(sourceRow(proxy.row()), proxy.column());
}

QModelIndex ListSortProxy::mapFromSource(const QModelIndex& source) const {
    // During an insertion the source already has rows that m_rows does not count yet; those have
    // no shown row.
    if (!source.isValid() || source.row() >= m_rows) return {};
    return createIndex(proxyRow(source.row()), source.column());
}

QModelIndex ListSortProxy::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || row >= m_rows || column < 0 || column >= m_columns)
        return {};
    return createIndex(row, column);
}

QModelIndex ListSortProxy::parent(const QModelIndex&) const {
    return {};
}

// All rows share the invalid parent, so the index passed in is not needed.
QModelIndex ListSortProxy::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int ListSortProxy::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_rows;
}

// Answers without asking the source, so the source's own flags have no effect here.
Qt::ItemFlags ListSortProxy::flags(const QModelIndex& index) const {
    // Every row of the flat list is a plain row: selectable, enabled, without rows below.
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

bool ListSortProxy::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && m_rows > 0;
}

int ListSortProxy::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

QVariant ListSortProxy::headerData(int section, Qt::Orientation orientation, int role) const {
    // The headings stand whether or not the list has rows.
    return sourceModel() ? sourceModel()->headerData(section, orientation, role) : QVariant();
}

} // namespace resultviews
