/*
 * The ticks live only in the items of MyMenu, while the texts are also kept in InitialValue; each
 * change of rows updates both, so one index serves for a row and its item. Until Event_Open builds
 * the menu, rows are merely stored, no row reads as ticked and a press does nothing.
 */
#include "controls/hud/HUDPopupMenuNew.h"

#include "controls/hud/HUDMenuAnchors.h"

#include <QPainter>

HUDPopupMenuNew::HUDPopupMenuNew(QWidget* parent) : HUDPopupCore(parent) {}

void HUDPopupMenuNew::appendTicked(const QString& text) {
    MyMenu->Append(text)->Checked = true;
}

void HUDPopupMenuNew::Event_Open() {
    // Opening again builds a new menu, so ticks the user had changed are lost and each row but the
    // title is ticked afresh.
    MyMenu = std::make_unique<fw::MenuItem>();
    const int n = rowCount();
    for (int i = 0; i < n; ++i)
        appendTicked(row(i));
    if (n > 0) MyMenu->Item(0)->Checked = false;
    HUDPopupCore::Event_Open();
}

void HUDPopupMenuNew::AddRow(const QString& text) {
    const bool wasEmpty = InitialValue.isEmpty();
    joinRow(text);
    if (wasEmpty) ActiveName = text;
    const int m = rowCount();
    if (MyMenu) appendTicked(text);
    ListCount = m;
    update();
}

void HUDPopupMenuNew::AddRows(const QStringList& rows) {
    const int before = rowCount();
    for (const QString& text : rows)
        joinRow(text);
    // Joining an empty row onto no rows adds none, so the new rows are counted, not the texts
    // given.
    const int after = rowCount();
    // With 3 rows before and 5 after, items 3 and 4 are appended; the ticks of the earlier rows
    // stay as they were.
    if (MyMenu)
        for (int i = before; i < after; ++i)
            appendTicked(row(i));
    ActiveName = row(m_listIndex);
    ListCount = after;
    update();
}

void HUDPopupMenuNew::DeleteAllRows() {
    // Emptied before the base call raises Change, so a handler finds no leftover ticks, and rows
    // it adds get their items in the emptied menu.
    if (MyMenu) MyMenu->RemoveAll();
    HUDPopupCore::DeleteAllRows();
}

bool HUDPopupMenuNew::RowTicked(qint32 rowIndex) const {
    if (!MyMenu) return false;
    const fw::MenuItem* child = MyMenu->Item(rowIndex);
    return child && child->Checked;
}

void HUDPopupMenuNew::Event_Paint(QPainter& g) {
    fw::applyTransparency(g, Transparency);
    paintPopup(g);
}

std::optional<QPoint> HUDPopupMenuNew::menuOrigin() const {
    return HUDMenuAnchors::mainWindowOrigin();
}

bool HUDPopupMenuNew::Event_MouseDown(int, int) {
    if (!MyMenu) return true;
    Pushed = true;
    update();
    const fw::MenuItem* chosen = fw::PopupAt(*MyMenu, menuPoint());
    Pushed = false;
    update();
    if (!chosen) return true;
    // The chosen row itself, not the first of its text: two volumes may share a label.
    const int index = MyMenu->IndexOf(chosen);
    // Index 0 is the title: choosing it changes neither a tick nor ListIndex. ActiveName is not
    // touched for any choice, so the pop-up goes on showing the text it had.
    if (index >= 1) {
        fw::MenuItem* child = MyMenu->Item(index);
        child->Checked = !child->Checked;
        m_listIndex = index;
    }
    emit Change();
    return true;
}
