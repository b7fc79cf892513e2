#include "results/ResultModels.h"

#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "results/PathText.h"

#include <QFileIconProvider>

namespace results {

QPixmap iconPixmap(IconId icon) {
    switch (icon) {
    case IconId::Alias:
        return ResourcePictures::alias();
    case IconId::System: {
        static const QPixmap folder =
            QFileIconProvider().icon(QFileIconProvider::Folder).pixmap(16, 16);
        return folder;
    }
    case IconId::Folder:
        return ResourcePictures::folderfile();
    case IconId::Plist:
        return ResourcePictures::plistfile();
    case IconId::Http:
        return ResourcePictures::httpfile();
    case IconId::Zip:
        return ResourcePictures::zipfile();
    case IconId::Picture:
        return ResourcePictures::picfile();
    case IconId::Unix:
        return ResourcePictures::unix();
    case IconId::Empty:
        break;
    }
    return ResourcePictures::emptyfile();
}

QString columnHeading(int column) {
    switch (column) {
    case ColName:
        return Translations::tr_Name();
    case ColSize:
        return Translations::tr_Size();
    case ColKind:
        return Translations::tr_Kind();
    case ColCreation:
        return Translations::tr_CreationDate();
    case ColModification:
        return Translations::tr_ModificationData();
    case ColPath:
        return QStringLiteral("Path");
    default:
        return QString();
    }
}

QVariant rowData(const DisplayRows& rows, qint32 row, int column, int role) {
    const DisplayRow& r = rows.at(row);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        switch (column) {
        case ColName:
        case ColHiddenName:
            return showText(rows.displayString(row));
        case ColSize:
            return rows.displaySize(row);
        case ColKind:
            return rows.displayType(row);
        case ColCreation:
            return rows.displayCreationdate(row);
        case ColModification:
            return rows.displayModificationdate(row);
        case ColPath:
            return showText(r.path);
        default:
            return QString();
        }
    case Qt::DecorationRole:
        if (column == ColName) return iconPixmap(r.icon);
        return {};
    case Qt::TextAlignmentRole:
        if (column == ColSize) return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case PathRole:
        return r.path;
    case NameRole:
        return rows.displayString(row);
    case SizeRole:
        return r.size;
    case CreationRole:
        return r.created;
    case ModificationRole:
        return r.modified;
    case KindRole:
        return rows.displayType(row);
    case FlagsRole:
        return int(r.flags);
    case DisplayRowRole:
        return row;
    case RealPathRole:
        return rows.displayRealPath(row);
    case IconRole:
        return int(r.icon);
    case SortRole:
        switch (column) {
        case ColSize:
            return r.size;
        case ColCreation:
            return r.created;
        case ColModification:
            return r.modified;
        case ColKind:
            return rows.displayType(row);
        case ColPath:
            return r.path;
        default:
            return rows.displayString(row);
        }
    default:
        return {};
    }
}

ResultListModel::ResultListModel(QObject* parent)
    : QAbstractTableModel(parent), m_rows(std::make_shared<DisplayRows>()),
      m_buffer(std::make_shared<ListingBuffer>(0)) {}

void ResultListModel::reset(std::shared_ptr<const DisplayRows> rows,
                            std::shared_ptr<const ListingBuffer> buffer) {
    beginResetModel();
    m_rows = std::move(rows);
    m_buffer = std::move(buffer);
    m_shown = 0;
    endResetModel();
}

void ResultListModel::showUpTo(qsizetype count) {
    count = std::min(count, m_buffer->count());
    if (count <= m_shown) return;
    beginInsertRows(QModelIndex(), int(m_shown), int(count - 1));
    m_shown = count;
    endInsertRows();
}

int ResultListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_shown);
}

int ResultListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 10;
}

QVariant ResultListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_shown) return {};
    if (index.column() > ColHiddenName)
        return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    return rowData(*m_rows, m_buffer->at(index.row()), index.column(), role);
}

QVariant ResultListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return columnHeading(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

ResultTreeModel::ResultTreeModel(QObject* parent)
    : QAbstractItemModel(parent), m_rows(std::make_shared<DisplayRows>()) {}

void ResultTreeModel::setTree(std::shared_ptr<const DisplayRows> rows,
                              std::shared_ptr<ResultsTree> tree) {
    beginResetModel();
    m_rows = std::move(rows);
    m_tree = std::move(tree);
    endResetModel();
}

node* ResultTreeModel::nodeOf(const QModelIndex& index) const {
    if (!index.isValid() || !m_tree) return nullptr;
    return static_cast<node*>(index.internalPointer());
}

QModelIndex ResultTreeModel::indexOf(const node* n, int column) const {
    if (!n || !m_tree) return {};
    return createIndex(n->parent ? n->row : 0, column, const_cast<node*>(n));
}

QModelIndex ResultTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (!m_tree || row < 0 || column < 0 || column >= 7) return {};
    if (!parent.isValid())
        return row == 0 ? createIndex(0, column, const_cast<node*>(m_tree->root())) : QModelIndex();
    const node* p = nodeOf(parent);
    if (!p || row >= qsizetype(p->child.size())) return {};
    return createIndex(row, column, p->child[size_t(row)]);
}

QModelIndex ResultTreeModel::parent(const QModelIndex& child) const {
    const node* n = nodeOf(child);
    if (!n || !n->parent) return {};
    return indexOf(n->parent);
}

int ResultTreeModel::rowCount(const QModelIndex& parent) const {
    if (!m_tree) return 0;
    if (!parent.isValid()) return 1;
    if (parent.column() > 0) return 0;
    const node* n = nodeOf(parent);
    return n ? int(n->child.size()) : 0;
}

int ResultTreeModel::columnCount(const QModelIndex&) const {
    return 7;
}

bool ResultTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant ResultTreeModel::data(const QModelIndex& index, int role) const {
    const node* n = nodeOf(index);
    if (!n) return {};
    if (role == NodeRole) return QVariant::fromValue(const_cast<node*>(n));
    if (n->isHit()) return rowData(*m_rows, n->hit, index.column(), role);
    // The root and the folders on the way show only their names.
    const QString name = n->parent ? n->name() : QStringLiteral("Root");
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == ColName || index.column() == ColHiddenName) return showText(name);
        return QString();
    case Qt::DecorationRole:
        if (index.column() == ColName) return ResourcePictures::folderfile();
        return {};
    case NameRole:
        return name;
    case DisplayRowRole:
        return -1;
    case SortRole:
        return name;
    default:
        return {};
    }
}

QVariant ResultTreeModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return columnHeading(section);
    return QAbstractItemModel::headerData(section, orientation, role);
}

} // namespace results
