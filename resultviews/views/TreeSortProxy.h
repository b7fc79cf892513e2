// The results tree in the order of a header press: each folder's rows sorted among themselves
// by value, every row under its own folder. Until a press the rows keep the order in which the
// listing met them; after one, every new tree comes in sorted the same way, each folder sorted
// when its rows are first asked for.
#pragma once

#include <QAbstractProxyModel>
#include <QHash>

#include <vector>

class node;

namespace results {
class ResultTreeModel;
}

namespace resultviews {

class TreeSortProxy : public QAbstractProxyModel {
    Q_OBJECT
public:
    explicit TreeSortProxy(results::ResultTreeModel* source, QObject* parent = nullptr);

    // Sorts every folder's rows by `column` (see SortKeys); expanded rows, the selection and
    // the current row follow their nodes.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    int sortedColumn() const { return m_column; }

    // The node of a row, or nullptr.
    node* nodeOf(const QModelIndex& index) const;
    // The row of a node, or an invalid index.
    QModelIndex indexOf(const node* n, int column = 0) const;

    QModelIndex mapToSource(const QModelIndex& proxy) const override;
    QModelIndex mapFromSource(const QModelIndex& source) const override;
    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The order of one folder's children: the child at each rank, and the rank of each child
    // (by its place in the folder's own list).
    struct Order {
        std::vector<node*> byRank;
        std::vector<qint32> rankOf;
    };
    int rankOf(const node* n) const;
    node* childAt(const node* folder, int rank) const;
    // The order of a folder's rows, made on first use; nullptr when they keep their own.
    const Order* orderOf(const node* folder) const;

    results::ResultTreeModel* m_source;
    mutable QHash<const node*, Order> m_orders;
    int m_column = -1;
    Qt::SortOrder m_direction = Qt::AscendingOrder;
};

} // namespace resultviews
