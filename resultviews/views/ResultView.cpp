/*
 * Holds what the list and the tree have in common: mouse and key events arrive here, are measured
 * and recorded in the window, and go on to virtual handlers of the concrete view. A press first
 * stores its height, then calls CellClick, and only then reaches Qt's own selection; later
 * commands read the stored numbers. Painting feeds clicks as well, because drawing the name cell
 * reports the width that the arrow's click test uses. The path bar is shared by the window's
 * pages, so only the page in front empties it when its selection goes.
 */
#include "resultviews/views/ResultView.h"

#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "platform/foldersize/ItemStat.h"
#include "platform/fw/Colours.h"
#include "platform/fw/Menu.h"
#include "platform/paths/PathBytes.h"
#include "preferences/PrefWindow.h"
#include "results/ResultModels.h"
#include "results/WindowResults.h"
#include "resultviews/views/ColumnWidths.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStackedWidget>

#include <algorithm>

namespace resultviews {

// Uniform heights let the tree view measure one row for all, so the delegate must give every row
// the same height. Expansion by double click is off because DoubleClick() runs a command instead,
// and the sort arrow stays hidden until the first header press.
ResultView::ResultView(WindowResults& window, QWidget* parent)
    : QTreeView(parent), m_window(window) {
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setTextElideMode(Qt::ElideRight);
    // Odd rows, as shown, get the light stripe. The list stays light under a dark theme, so
    // its text and selection take colours that read on white.
    setAlternatingRowColors(true);
    setPalette(fw::lightSurfacePalette(palette()));
    setItemDelegate(new ResultCellDelegate(this));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &ResultView::HeaderPressed);
}

void ResultView::setColumnWidthText(const QString& widths) {
    m_widths = widths;
    applyColumnWidths(this, m_widths);
}

void ResultView::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    if (!m_widths.isEmpty()) applyColumnWidths(this, m_widths);
}

void ResultView::changeEvent(QEvent* event) {
    QTreeView::changeEvent(event);
    // Dates and sizes take their room from the font and the locale.
    const QEvent::Type type = event->type();
    if ((type == QEvent::FontChange || type == QEvent::LocaleChange) && !m_widths.isEmpty())
        applyColumnWidths(this, m_widths);
}

QString ResultView::pathOf(const QModelIndex& row) {
    return row.siblingAtColumn(0).data(results::PathRole).toString();
}

namespace {

// True when `a` comes before `b` in the order shown: compares their chains of rows from the
// top.
bool shownBefore(const QModelIndex& a, const QModelIndex& b) {
    if (a.parent() == b.parent()) return a.row() < b.row();
    auto chain = [](QModelIndex i) {
        QList<int> rows;
        for (; i.isValid(); i = i.parent())
            rows.prepend(i.row());
        return rows;
    };
    // Lists compare element by element and a shorter prefix comes first: 0,2 is before 0,2,1, a
    // folder before its child, and that is before 0,3.
    return chain(a) < chain(b);
}

} // namespace

QModelIndex ResultView::firstSelected() const {
    if (!selectionModel()) return {};
    QModelIndex best;
    // Ranges need not come in the order shown, but within one the top row is first, so comparing
    // the tops finds the answer without sorting every row.
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        const QModelIndex top = QModelIndex(range.topLeft()).siblingAtColumn(0);
        if (!best.isValid() || shownBefore(top, best)) best = top;
    }
    return best;
}

QStringList ResultView::selectedPathsShown() const {
    if (!selectionModel()) return {};
    QModelIndexList rows = selectionModel()->selectedRows(0);
    // selectedRows follows the selection's own order; sorting makes the copied lines match the
    // screen.
    std::sort(rows.begin(), rows.end(), shownBefore);
    QStringList paths;
    for (const QModelIndex& row : rows) {
        if (QString path = pathOf(row); !path.isEmpty()) paths << path;
    }
    return paths;
}

bool ResultView::canEdit(Command command) const {
    switch (command) {
    case Command::Copy:
    case Command::Clear:
        // Asked at every key press: stops at the first selected row with a path.
        if (!selectionModel()) return false;
        for (const QItemSelectionRange& range : selectionModel()->selection()) {
            for (int row = range.top(); row <= range.bottom(); ++row) {
                if (!pathOf(model()->index(row, 0, range.parent())).isEmpty()) return true;
            }
        }
        return false;
    case Command::SelectAll:
        return model() && model()->rowCount() > 0;
    default:
        return false;
    }
}

void ResultView::edit(Command command) {
    // A copy with no path selected stops here and leaves the clipboard as it was.
    if (!canEdit(command)) return;
    switch (command) {
    case Command::Copy: {
        // As file managers put files on the clipboard: the shown names as text, and a URI list
        // whose percent-encoding carries each path's exact bytes, lines ending in CRLF.
        const QStringList paths = selectedPathsShown();
        QStringList shown;
        QByteArray uris;
        for (const QString& path : paths) {
            shown << platform::paths::forDisplay(path);
            // The slash is exempt from encoding so that the path keeps its parts: /tmp/a b is
            // written /tmp/a%20b after the scheme.
            uris += "file://" + platform::paths::toBytes(path).toPercentEncoding("/") + "\r\n";
        }
        auto* mime = new QMimeData;
        mime->setText(shown.join(u'\n'));
        mime->setData(QStringLiteral("text/uri-list"), uris);
        QGuiApplication::clipboard()->setMimeData(mime);
        break;
    }
    case Command::Clear:
        m_window.actions().launchDelete();
        break;
    case Command::SelectAll:
        selectAll();
        break;
    default:
        break;
    }
}

void ResultView::selectOnly(const QModelIndex& row) {
    selectionModel()->setCurrentIndex(row.siblingAtColumn(0), QItemSelectionModel::ClearAndSelect |
                                                                  QItemSelectionModel::Rows);
    setFocus();
    viewport()->update();
}

// Other columns start ascending and turn round when pressed again; coming back from another column
// starts them ascending anew. The name column starts descending and remembers its own direction in
// between: Name, another column, Name gives descending, ascending, ascending. The header arrow
// only shows the order, which sortRows has made by then.
void ResultView::HeaderPressed(int column) {
    Qt::SortOrder order;
    if (column == 0) {
        order = m_nameSorted && m_nameOrder == Qt::DescendingOrder ? Qt::AscendingOrder
                                                                   : Qt::DescendingOrder;
        m_nameOrder = order;
        m_nameSorted = true;
    } else {
        order = m_sortColumn == column && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                            : Qt::AscendingOrder;
    }
    m_sortColumn = column;
    m_sortOrder = order;
    sortRows(column, order);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, order);
}

// FontTab is the text baseline counted from the row's top, so descent and 3 pixels more leave room
// beneath it. FontTab 15 with descent 4 gives 22, the least height; 18 with descent 5 gives 26.
int ResultView::rowHeightForFont() const {
    const QFontMetrics fm(font());
    return std::max(22, m_window.FontTab + fm.descent() + 3);
}

// Reads the height that MouseDown stored at the last press. With the view 100 below the content's
// top, 400 high and pressed at 150, the result is 100 + 400 - 150 - 22 = 328; a press further down
// gives less.
int ResultView::permissionsY() const {
    const int top = mapTo(m_window.content(), QPoint(0, 0)).y();
    return top + height() - m_window.HeightClicked - 22;
}

// Adding the scroll offset turns a place in the viewport into one in the whole list: top 44
// scrolled by 220 with rows of 22 gives row 12. This holds because rows have one height; a row not
// laid out gives -1.
int ResultView::visualRow(const QModelIndex& index) const {
    const QRect r = visualRect(index);
    const int h = std::max(1, rowHeight(index));
    return r.isValid() ? (r.top() + verticalOffset()) / h : -1;
}

bool ResultView::itemAt(const QString& path, bool* isFolder) {
    if (path.isEmpty()) return false;
    const std::optional<ItemStat::Facts> facts = ItemStat::read(path);
    if (!facts) return false;
    if (isFolder) *isFolder = facts->isFolder;
    return true;
}

QString ResultView::parentFolder(const QString& path) {
    // /a/b gives /a; /a has its slash at 0 and a text without one gives -1, and both end as the
    // root.
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0) return QStringLiteral("/");
    return path.left(slash);
}

void ResultView::showFolder(const QString& folder) {
    m_window.SelectedFolder = folder;
    m_window.actions().setSelectedFolder(folder);
}

void ResultView::emptyPathBar() {
    m_window.actions().setSelectedFolder(QString());
}

// Any selection repaints the whole viewport rather than the rectangles of each range, so the cost
// does not grow with the number of ranges.
QRegion ResultView::visualRegionForSelection(const QItemSelection& selection) const {
    return selection.isEmpty() ? QRegion() : QRegion(viewport()->rect());
}

void ResultView::setModel(QAbstractItemModel* model) {
    // Runs first because it makes the selection model for the new model; connecting earlier would
    // listen to the old one.
    QTreeView::setModel(model);
    if (!model) return;
    auto check = [this] { emptyPathBarWithoutSelection(); };
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, check);
    // A reset clears the selection without selectionChanged, so it needs a connection of its own.
    connect(model, &QAbstractItemModel::modelReset, this, check);
    connect(model, &QAbstractItemModel::rowsRemoved, this, check);
}

void ResultView::emptyPathBarWithoutSelection() {
    const QStackedWidget* pages = m_window.Pages();
    // The page behind may lose its selection too, and must not wipe the folder the front page
    // shows.
    if (!pages || pages->currentWidget() != this) return;
    if (selectionModel() && selectionModel()->hasSelection()) return;
    emptyPathBar();
}

void ResultView::doubleClickAction(const QString& path) {
    ::PrefWindow* prefs = win::PrefWindow();
    // Without preferences the item opens; an index outside the cases, such as -1 for no choice,
    // does nothing. Opening, revealing and permissions are given the path, while the launch calls
    // get none.
    const int choice = prefs ? prefs->PrefDoubleClick->currentIndex() : 0;
    results::ResultActions& act = m_window.actions();
    switch (choice) {
    case 0:
        act.OpenItem(path);
        break;
    case 1:
        act.Reveal(path);
        break;
    case 2:
        act.launchQuickLook();
        break;
    case 3:
        act.ShowPermissions(m_window.LeftClicked, permissionsY(), path);
        break;
    case 4:
        act.launchGetInfo();
        break;
    case 5:
        act.launchTerminal();
        break;
    default:
        break;
    }
}

namespace {

struct CommandEntry {
    QString (*caption)(const QString&);
    // The menu bar item of the same command, whose shortcut the entry shows.
    const char* menuBarItem;
};

CommandEntry entryOf(ResultView::MenuCommand command) {
    using namespace Translations;
    switch (command) {
    case ResultView::MenuCommand::Open:
        return {&tr_Menu_Open, "ResultsOpen"};
    case ResultView::MenuCommand::Reveal:
        return {&tr_Menu_RevealFinder, "ResultRevealMenu"};
    case ResultView::MenuCommand::GetInfo:
        return {&tr_Menu_GetInfo, "ResultGetinfoMenu"};
    case ResultView::MenuCommand::ShowPermissions:
        return {&tr_Menu_ShowPermissions, nullptr};
    case ResultView::MenuCommand::Terminal:
        return {&tr_Menu_Terminal, "ResultsTerminalMenu"};
    case ResultView::MenuCommand::Preview:
        return {&tr_Menu_QuickLook, "ResultsQuickLookMenu"};
    case ResultView::MenuCommand::Delete:
        return {&tr_Menu_DeletetoTrash, nullptr};
    }
    return {nullptr, nullptr};
}

} // namespace

void ResultView::appendMenu(fw::MenuItem& root, const QList<std::optional<MenuCommand>>& commands) {
    for (const std::optional<MenuCommand>& command : commands) {
        if (!command) {
            root.Append(QStringLiteral("-"));
            continue;
        }
        const CommandEntry entry = entryOf(*command);
        fw::MenuItem* item = root.Append(entry.caption(QString()), int(*command));
        if (!entry.menuBarItem) continue;
        if (const QAction* a = win::MenuBar1()->item(QLatin1String(entry.menuBarItem)))
            item->KeyText = a->shortcut().toString(QKeySequence::NativeText);
    }
}

// Permissions come in as a function because they need one row's path, which the list and the tree
// each look up; the other commands are launched without a path. An item without a Tag does
// nothing.
void ResultView::menuAction(const fw::MenuItem* item, const std::function<void()>& permissions) {
    if (!item || !item->Tag.isValid()) return;
    results::ResultActions& act = m_window.actions();
    switch (MenuCommand(item->Tag.toInt())) {
    case MenuCommand::Open:
        act.launchOpen();
        break;
    case MenuCommand::Reveal:
        act.launchReveal();
        break;
    case MenuCommand::Preview:
        act.launchQuickLook();
        break;
    case MenuCommand::Terminal:
        act.launchTerminal();
        break;
    case MenuCommand::GetInfo:
        act.launchGetInfo();
        break;
    case MenuCommand::Delete:
        act.launchDelete();
        break;
    case MenuCommand::ShowPermissions:
        permissions();
        break;
    }
}

void ResultView::MouseDown(int, int y) {
    m_window.HeightClicked = y;
    m_window.actions().HidePopup();
}

void ResultView::KeyDown(const QKeyEvent* key) {
    if (key->text() == QLatin1String(" ")) m_window.actions().launchQuickLook();
    // Backspace and Delete both delete, as in file managers.
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        m_window.actions().launchDelete();
}

bool ResultView::severalSelected() const {
    const QItemSelection selection = selectionModel()->selection();
    int rows = 0;
    for (const QItemSelectionRange& range : selection)
        if ((rows += range.height()) > 1) return true;
    return false;
}

void ResultView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QPoint inList = viewport()->mapTo(this, at);
    MouseDown(inList.x(), inList.y());
    m_pressSelection.clear();
    m_pressRow = QModelIndex();
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(at);
        if (index.isValid() && event->modifiers() == Qt::NoModifier && selectionModel() &&
            selectionModel()->isRowSelected(index.row(), index.parent()) && severalSelected()) {
            // A plain press on one of several selected rows makes Qt narrow the selection to that
            // row. The wider one is kept here, before that happens, so that a double click can
            // bring it back.
            m_pressSelection = selectionModel()->selection();
            m_pressRow = index.siblingAtColumn(0);
        }
        if (index.isValid()) {
            const int column = index.column();
            // x from the column's left edge (the tree's indentation included), y from the row's
            // top.
            const int x = at.x() - columnViewportPosition(column);
            const int y = at.y() - visualRect(index).top();
            CellClick(index, column, x, y);
        }
    }
    // Comes last, so that CellClick above still sees the selection from before the press.
    QTreeView::mousePressEvent(event);
}

void ResultView::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex at = indexAt(event->position().toPoint()).siblingAtColumn(0);
    // Only a second press on the same row restores the kept rows, and it does so before
    // DoubleClick() reads the selection.
    if (event->button() == Qt::LeftButton && at.isValid() && at == m_pressRow)
        selectionModel()->select(m_pressSelection, QItemSelectionModel::ClearAndSelect);
    m_pressSelection.clear();
    m_pressRow = QModelIndex();
    QTreeView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) DoubleClick();
}

void ResultView::keyPressEvent(QKeyEvent* event) {
    // The Copy key copies as Edit > Copy does, or nothing: the item view's own copy would put
    // the current cell's text there, for a row that is not selected or no hit too.
    if (event->matches(QKeySequence::Copy)) {
        edit(Command::Copy);
        event->accept();
        return;
    }
    // Runs before the base class sees the key, so the commands act on the selection as it was when
    // pressed.
    KeyDown(event);
    QTreeView::keyPressEvent(event);
}

void ResultView::keyReleaseEvent(QKeyEvent* event) {
    QTreeView::keyReleaseEvent(event);
    KeyUp();
}

void ResultView::contextMenuEvent(QContextMenuEvent* event) {
    fw::MenuItem root;
    ConstructContextualMenu(root);
    if (const fw::MenuItem* chosen = fw::PopupAt(root, event->globalPos()))
        ContextualMenuAction(chosen);
    event->accept();
}

// The type is compared too, so that an icon that could convert is not taken for a pixmap; icons
// are drawn at 16 by 16. Other values give a null pixmap, which paintNameCell skips.
QPixmap ResultView::picture(const QModelIndex& index) const {
    const QVariant v = index.siblingAtColumn(0).data(Qt::DecorationRole);
    if (v.canConvert<QPixmap>() && v.typeId() == QMetaType::QPixmap) return v.value<QPixmap>();
    if (v.typeId() == QMetaType::QIcon) return v.value<QIcon>().pixmap(16, 16);
    return {};
}

void ResultView::paintNameCell(QPainter* g, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    opt.index = index;
    // Text and picture are taken out so that the style paints just the background and selection;
    // both are drawn by hand below at fixed places.
    opt.text.clear();
    opt.features &= ~QStyleOptionViewItem::HasDecoration;
    style()->drawPrimitive(QStyle::PE_PanelItemViewItem, &opt, g, this);

    const QRect cell = option.rect;
    const QPixmap pic = picture(index);
    if (!pic.isNull())
        g->drawPixmap(QRect(cell.left() + 4, cell.top() + (cell.height() - 16) / 2, 16, 16), pic);

    const QRect area(cell.left() + AreaLeft, cell.top(), std::max(0, cell.width() - AreaLeft),
                     cell.height());
    // Reported at each paint so that the arrow's click area follows the column as it is resized.
    namePainted(area.width(), header()->sectionSize(0));
    if (hasArrow(index)) {
        const QPixmap& arrow = ResourcePictures::OpenButton();
        g->drawPixmap(area.left() + area.width() - 18, area.top() + 5, arrow);
    }
    QFont f = option.font;
    if (isBold(index)) f.setBold(true);
    g->setFont(f);
    const bool selected = option.state & QStyle::State_Selected;
    g->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // Leaves 8 pixels before the text and 20 after: an area of 200 allows 172, so text ends by 180
    // and the arrow begins at 182. In a column too narrow for text, picture and arrow are drawn
    // already.
    const int limit = area.width() - 28;
    if (limit <= 0) return;
    const QString name = index.siblingAtColumn(results::ColHiddenName).data().toString();
    const QString shown = QFontMetrics(f).elidedText(name, Qt::ElideRight, limit);
    g->drawText(QPoint(area.left() + 8, area.top() + m_window.FontTab), shown);
}

ResultCellDelegate::ResultCellDelegate(ResultView* view)
    : QStyledItemDelegate(view), m_view(view) {}

void ResultCellDelegate::paint(QPainter* g, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    if (index.column() == 0) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // paintNameCell changes font and pen; restoring keeps them out of the next cell.
        g->save();
        m_view->paintNameCell(g, opt, index);
        g->restore();
        return;
    }
    QStyledItemDelegate::paint(g, option, index);
}

// Only the width comes from the base class; the height depends on the font alone and not on the
// row.
QSize ResultCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_view->rowHeightForFont());
}

} // namespace resultviews
