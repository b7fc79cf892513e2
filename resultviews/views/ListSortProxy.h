// The flat list in the order of a header press: a permutation over the listed rows, sorted by
// value (sizes and dates as numbers). The order holds until the next press: rows the listing
// adds later take their places among the sorted ones, and a new listing comes in sorted.
#pragma once

#include "resultviews/views/SortKeys.h"

#include <QAbstractProxyModel>
#include <QTimer>

#include <vector>

namespace resultviews {

class ListSortProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit ListSortProxy(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // Sorts the rows by `column` (its value, see SortKeys); persistent indexes (selection,
    // current row) follow their rows.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column last sorted by, -1 while in listing order.
    int sortedColumn() const { return m_column; }

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    // Asked for every row on each layout of the list: answered without going to the source.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;

private:
    void clearOrder();
    // Sorts every row again by the column chosen, between a reset's begin and end.
    void sortAll();
    // Places source rows `first` .. the last, just appended in listing order, among the sorted.
    void placeNewRows(int first);
    // Source row of proxy row r and back; identity while unsorted.
    int sourceRow(int r) const { return m_order.empty() ? r : m_order[size_t(r)]; }
    int proxyRow(int s) const { return m_rank.empty() ? s : m_rank[size_t(s)]; }

    std::vector<qint32> m_order; // proxy row -> source row
    std::vector<qint32> m_rank;  // source row -> proxy row
    int m_column = -1;
    Qt::SortOrder m_direction = Qt::AscendingOrder;
    // The sort keys of the source rows, kept while rows keep coming; let go a moment after.
    SortKeys m_keys;
    QTimer m_dropKeys;
    int m_rows = 0;
    int m_columns = 0; // the source's, kept: index() is asked for every row on each layout
};

} // namespace resultviews
