// What the flat list and the tree of a results window share: the striped rows with the
// hand-painted name cell (picture, name on the baseline, reveal arrow), the clicks, keys and
// context menu turned into the window's handlers, header sorting by value, and the column
// widths kept through resizes.
#pragma once

#include "app/EditCommands.h"

#include <QItemSelection>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <functional>
#include <optional>

class QAbstractProxyModel;
class WindowResults;

namespace fw {
class MenuItem;
}

namespace resultviews {

class ResultView : public QTreeView, public EditCommands {
    Q_OBJECT
public:
    ResultView(WindowResults& window, QWidget* parent);

    // The commands of the context menus. An entry carries its command as its tag, so a choice
    // is known whatever its caption says.
    enum class MenuCommand { Open, Reveal, GetInfo, ShowPermissions, Terminal, Preview, Delete };

    WindowResults& results() const { return m_window; }

    // The column-width text, applied now and again whenever the list is resized.
    void setColumnWidthText(const QString& widths);
    QString columnWidthText() const { return m_widths; }

    // The top-most selected row (column 0) in the order shown, or an invalid index.
    QModelIndex firstSelected() const;
    // Makes `row` the one selected row, gives the list the focus and repaints it.
    void selectOnly(const QModelIndex& row);

    // The path a row stands for (empty for a folder that is no hit, or the root row).
    static QString pathOf(const QModelIndex& row);
    // The paths of the selected rows that stand for one, in the order shown.
    QStringList selectedPathsShown() const;

    // Copy puts the selected paths on the clipboard, as text and as a URI list; Select All and
    // Delete act on the rows as their keys do. The view has nothing to undo, cut or paste.
    bool canEdit(Command command) const override;
    void edit(Command command) override;

    // A press on a column heading: the name heading sorts the names, descending first and
    // then alternating; another heading sorts its values, ascending first.
    void HeaderPressed(int column);

    // Painting of the name cell, called by the cell painter for column 0.
    void paintNameCell(QPainter* g, const QStyleOptionViewItem& option,
                       const QModelIndex& index) const;
    // The height of every row.
    int rowHeightForFont() const;

    // How a row's name cell looks.
    virtual QPixmap picture(const QModelIndex& index) const;
    virtual bool hasArrow(const QModelIndex& index) const = 0;
    virtual bool isBold(const QModelIndex& index) const = 0;

    // Where the name cell's painting area begins, right of the row's picture.
    static constexpr int AreaLeft = 23;

protected:
    // The handlers each view supplies.
    virtual void CellClick(const QModelIndex& index, int column, int x, int y) = 0;
    virtual void DoubleClick() = 0;
    virtual void ConstructContextualMenu(fw::MenuItem& root) = 0;
    virtual void ContextualMenuAction(const fw::MenuItem* item) = 0;
    virtual void KeyUp() = 0;
    // Space starts the preview, the backspace code (Backspace or Delete) the deletion.
    void KeyDown(const QKeyEvent* key);
    // Any press: remembers its height and closes the info popup.
    void MouseDown(int x, int y);

    // Told the width of the painting area and of column 0 each time a name cell is painted.
    virtual void namePainted(int areaWidth, int columnWidth) const = 0;

    // The proxy that sorts the rows.
    virtual void sortRows(int column, Qt::SortOrder order) = 0;

    // The point that Show Permissions points at: x of the last click, y counted upward from
    // the window's bottom, 22 above the last press.
    int permissionsY() const;
    // The visual row number of an index (rows counted as shown, whatever their depth).
    int visualRow(const QModelIndex& index) const;

    // The item a path names, as itself (a link is not followed): true when it is there, with
    // whether it is a folder.
    static bool itemAt(const QString& path, bool* isFolder = nullptr);
    static QString parentFolder(const QString& path);
    // The path bar shows `folder` and the window remembers it; emptyPathBar empties the bar
    // and leaves the remembered folder.
    void showFolder(const QString& folder);
    void emptyPathBar();
    // The double-click action that the preferences choose, for the item at `path`: open,
    // reveal and permissions act on that item, the others on the selected rows.
    void doubleClickAction(const QString& path);
    // The context menu's entries in the given order (nullopt: a separator), each with its
    // caption and the shortcut of the same command in the menu bar, as that shortcut works.
    static void appendMenu(fw::MenuItem& root, const QList<std::optional<MenuCommand>>& commands);
    // The action of a chosen context-menu entry; Show Permissions through `permissions`.
    void menuAction(const fw::MenuItem* item, const std::function<void()>& permissions);

    // Also has the path bar follow the list's selection out: it empties when no row is left
    // selected in the list shown (a relisting, a deletion, the last row deselected).
    void setModel(QAbstractItemModel* model) override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    // A change of selection repaints the rows on screen: finding where a far row lies scans
    // every row laid out, tens of milliseconds at a million rows.
    QRegion visualRegionForSelection(const QItemSelection& selection) const override;

    WindowResults& m_window;

private:
    void emptyPathBarWithoutSelection();
    // True when more than one row is selected.
    bool severalSelected() const;

    QString m_widths;
    // The selection as it stood when a plain press on one of several selected rows began: the
    // press's release selects that row alone, a double click that follows acts on all of them.
    QItemSelection m_pressSelection;
    QPersistentModelIndex m_pressRow;
    // Column 6's own sort direction (the name heading's), kept across other sorts.
    Qt::SortOrder m_nameOrder = Qt::AscendingOrder;
    bool m_nameSorted = false;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

// Paints every cell of a result list at the list's one row height; column 0 through the
// view's name painter.
class ResultCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ResultCellDelegate(ResultView* view);
    void paint(QPainter* g, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    ResultView* m_view;
};

} // namespace resultviews
