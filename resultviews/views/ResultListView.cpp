/*
 * Ties the flat list of hits to its window: a left press records its row and x in the window,
 * points the path bar at the item's folder and, on the arrow, reveals the item; a double click
 * then reads the recorded row back. Rows reach the view through the sorting proxy, so row numbers
 * in the handlers are sorted positions, while display rows are looked up in the source model.
 * Handlers that pass on a path first check it with itemAt.
 */
#include "resultviews/views/ResultListView.h"

#include "platform/fw/Menu.h"
#include "preferences/PrefWindow.h"
#include "results/ResultModels.h"
#include "results/WindowResults.h"
#include "resultviews/views/ListSortProxy.h"

#include <QComboBox>

#include <array>

namespace resultviews {

ResultListView::ResultListView(WindowResults& window, results::ResultListModel* model,
                               QWidget* parent)
    : ResultView(window, parent), m_model(model), m_proxy(new ListSortProxy(this)) {
    setRootIsDecorated(false);
    setItemsExpandable(false);
    m_proxy->setSourceModel(model);
    setModel(m_proxy);
    List_Open();
}

void ResultListView::List_Open() {
    // The name baseline for each row of the text-size preference (8, 9, 10, 11, 12, 14, 16).
    static constexpr std::array<int, 7> kFontTab{14, 15, 15, 15, 15, 16, 18};
    ::PrefWindow* prefs = win::PrefWindow();
    // Without preferences, row 4 and size 12 stand in; they belong together, as 12 is the fifth
    // size, and give baseline 15.
    const int row = prefs ? prefs->PrefFontSize->currentIndex() : 4;
    const int size = prefs ? prefs->PrefFontSize->currentText().toInt() : 12;
    QFont f = font();
    if (size > 0) f.setPixelSize(size); // sizes count pixels, as the column widths do
    setFont(f);
    // A combo box with no choice reports -1, which the clamp turns into row 0 and baseline 14.
    m_window.FontTab = kFontTab[size_t(std::clamp(row, 0, 6))];
}

void ResultListView::namePainted(int areaWidth, int) const {
    m_window.IconPosx = areaWidth;
}

void ResultListView::showFolderOf(const QModelIndex& row) {
    const QString path = pathOf(row);
    bool folder = false;
    if (!itemAt(path, &folder)) return;
    showFolder(folder ? path : parentFolder(path));
}

void ResultListView::List_CellClick(const QModelIndex& index, int column, int x, int y) {
    m_window.RowClicked = index.row();
    m_window.LeftClicked = x;
    if (column != 0) return;
    showFolderOf(index);
    const int arrow = m_window.IconPosx;
    // The bounds are strict: with IconPosx 200 the arrow answers x 206 to 217 and y 8 to 20.
    // namePainted sets IconPosx, so the target follows the last painted width of the name area.
    if (arrow + 5 < x && x < arrow + 18 && 7 < y && y < 21) {
        const QString path = pathOf(index);
        if (itemAt(path)) m_window.actions().Reveal(path);
    }
}

void ResultListView::List_DoubleClick() {
    // The press that began the double click recorded its row.
    const QModelIndex row = model()->index(m_window.RowClicked, 0);
    if (!row.isValid()) return;
    const QString path = pathOf(row);
    if (!itemAt(path)) return;
    doubleClickAction(path);
}

void ResultListView::List_ConstructContextualMenu(fw::MenuItem& root) {
    appendMenu(root, {MenuCommand::Open, MenuCommand::Reveal, MenuCommand::GetInfo,
                      MenuCommand::ShowPermissions, MenuCommand::Terminal, MenuCommand::Preview,
                      std::nullopt, MenuCommand::Delete});
}

void ResultListView::List_ContextualMenuAction(const fw::MenuItem* item) {
    menuAction(item, [this] {
        // The selected row of this list, never a row clicked in the other view.
        const QModelIndex row = firstSelected();
        const QString path = pathOf(row);
        if (!row.isValid() || !itemAt(path)) return;
        m_window.actions().ShowPermissions(m_window.LeftClicked, permissionsY(), path);
    });
}

void ResultListView::List_KeyUp() {
    QModelIndex row = firstSelected();
    if (!row.isValid()) row = model()->index(0, 0);
    if (row.isValid()) showFolderOf(row);
}

void ResultListView::sortRows(int column, Qt::SortOrder order) {
    m_proxy->sort(column, order);
}

QModelIndex ResultListView::rowOfDisplayRow(qint32 displayRow) const {
    const int count = m_model->rowCount();
    // r counts rows in the source model; mapFromSource turns the match into its sorted place, so
    // the result stays right after a header press.
    for (int r = 0; r < count; ++r)
        if (m_model->displayRow(r) == displayRow)
            return m_proxy->mapFromSource(m_model->index(r, 0));
    return {};
}

} // namespace resultviews
