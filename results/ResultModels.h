// The two result lists as item models: the flat list of the listed rows and the results tree.
// Columns: 0 icon and name, 1 size, 2 kind, 3 creation date, 4 modification date, 5 path,
// 6 name; the flat list also has the empty columns 7 to 9. Besides the shown texts, every cell
// answers the roles below with raw values, so views can paint, sort and act by value.
#pragma once

#include "results/ListingPass.h"
#include "results/ResultRows.h"
#include "results/ResultsTree.h"

#include <QAbstractItemModel>
#include <QAbstractTableModel>
#include <QPixmap>

#include <memory>

namespace results {

enum ResultRole {
    PathRole = Qt::UserRole + 1, // QString: the path exactly as held (the key of file actions)
    NameRole,                    // QString: the name as held
    SizeRole,                    // qint64: bytes; negative when unknown
    CreationRole,                // qint64: ms since 1970 UTC
    ModificationRole,            // qint64: ms since 1970 UTC
    KindRole,                    // QString: the kind text
    FlagsRole,                   // int: RowFlag bits
    DisplayRowRole,              // int: the display row, -1 for the tree's folders on the way
    RealPathRole,                // QString: the volume path
    IconRole,                    // int: the IconId
    NodeRole,                    // node*: the tree's node (tree model only)
    SortRole,                    // a value to sort the column by (numbers for size and dates)
};

enum ResultColumn {
    ColName = 0,
    ColSize = 1,
    ColKind = 2,
    ColCreation = 3,
    ColModification = 4,
    ColPath = 5,
    ColHiddenName = 6,
};

// The 16 x 16 picture of an icon id (event loop only).
QPixmap iconPixmap(IconId icon);

// The cell of display row `row` in `column` for `role` (shared by both models).
QVariant rowData(const DisplayRows& rows, qint32 row, int column, int role);

// The heading of a column.
QString columnHeading(int column);

class ResultListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultListModel(QObject* parent = nullptr);

    // Shows nothing and reads from `rows` and `buffer` from now on.
    void reset(std::shared_ptr<const DisplayRows> rows,
               std::shared_ptr<const ListingBuffer> buffer);
    // Shows the buffer's rows up to `count` (one insert for all the new rows).
    void showUpTo(qsizetype count);
    qsizetype shownCount() const { return m_shown; }
    // The display row of list row `r`.
    qint32 displayRow(int r) const { return m_buffer->at(r); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DisplayRows> m_rows;
    std::shared_ptr<const ListingBuffer> m_buffer;
    qsizetype m_shown = 0;
};

class ResultTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit ResultTreeModel(QObject* parent = nullptr);

    // Shows `tree` (its root as the one top row "Root"); none shows nothing.
    void setTree(std::shared_ptr<const DisplayRows> rows, std::shared_ptr<ResultsTree> tree);
    const ResultsTree* tree() const { return m_tree.get(); }

    // The node of an index (the root for the top row), or nullptr.
    node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(const node* n, int column = 0) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    std::shared_ptr<const DisplayRows> m_rows;
    std::shared_ptr<ResultsTree> m_tree;
};

} // namespace results

Q_DECLARE_METATYPE(node*)
