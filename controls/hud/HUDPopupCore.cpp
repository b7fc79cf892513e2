/*
 * InitialValue is the one store of the rows; ActiveName and ListCount are copies that the methods
 * refresh after changing it. Painting reads only ActiveName, while a press builds a throwaway menu
 * from the rows and turns the choice back into an index. A selection changes by a guarded write to
 * ListIndex or by a menu choice, and both end in Change.
 */
#include "controls/hud/HUDPopupCore.h"

#include "app/ResourcePictures.h"
#include "controls/hud/HUDSkin.h"
#include "platform/fw/Menu.h"
#include "platform/fw/Text.h"
#include "platform/fw/Window.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QString kRowSeparator = QStringLiteral("\r");
constexpr int kLeftCap = 6;
constexpr int kRightCap = 19;
constexpr int kTextLeft = 10;
constexpr int kBaseline = 13;
constexpr int kTextPixels = 10;
// The shown row is shortened to the width less this (the left inset and the arrow cap).
constexpr int kElideMargin = 25;
const QColor kEnabledText{240, 240, 240};
const QColor kDisabledText{140, 140, 140};
} // namespace

HUDPopupCore::HUDPopupCore(QWidget* parent) : fw::Canvas(parent) {}

int HUDPopupCore::rowCount() const {
    return fw::CountFields(InitialValue, kRowSeparator);
}

// Rows count from 0 and the fields of the text from 1, so row(0) reads field 1.
QString HUDPopupCore::row(int n) const {
    if (n < 0 || n >= rowCount()) return QString();
    return fw::NthField(InitialValue, kRowSeparator, n + 1);
}

// An empty text joined onto no rows leaves none, but joined onto "A" it gives "A\r", which is two
// rows. A text that itself holds a carriage return counts as several rows.
void HUDPopupCore::joinRow(const QString& text) {
    if (InitialValue.isEmpty())
        InitialValue = text;
    else
        InitialValue += kRowSeparator + text;
}

void HUDPopupCore::setListIndex(qint32 value) {
    if (IsActionEvent) return;
    // Raised before Change goes out, so a handler that writes ListIndex back returns at the check
    // above instead of recursing without end.
    IsActionEvent = true;
    m_listIndex = value;
    ActiveName = row(m_listIndex);
    update();
    // The guard must come down however the handler ends.
    struct Lower {
        bool& flag;
        ~Lower() { flag = false; }
    } lower{IsActionEvent};
    emit Change();
}

void HUDPopupCore::AddRow(const QString& text) {
    const bool wasEmpty = InitialValue.isEmpty();
    joinRow(text);
    // The first row is shown whatever m_listIndex holds, even an index past it.
    if (wasEmpty) ActiveName = text;
    ListCount = rowCount();
    update();
}

void HUDPopupCore::AddRows(const QStringList& rows) {
    for (const QString& text : rows)
        joinRow(text);
    // An index stored before its row existed takes effect here: with 2 stored and three rows added
    // to none, the third is shown.
    ActiveName = row(m_listIndex);
    ListCount = rowCount();
    update();
}

void HUDPopupCore::DeleteAllRows() {
    InitialValue.clear();
    // Cleared here as well, because the write below is dropped when this runs inside a guarded
    // Change, and the old text would stay.
    ActiveName.clear();
    setListIndex(0);
    // Counted after Change, whose handlers may already have added new rows.
    ListCount = rowCount();
    update();
}

void HUDPopupCore::Event_Open() {
    ActiveName = row(m_listIndex);
    ListCount = rowCount();
}

QSize HUDPopupCore::textRoomNeeded() const {
    const QFontMetricsF fm(HUDSkin::font(kTextPixels));
    // Starts from the shown text, which can be written directly and need not match a row.
    double widest = fm.horizontalAdvance(ActiveName);
    for (int i = 0, n = rowCount(); i < n; ++i)
        widest = std::max(widest, fm.horizontalAdvance(row(i)));
    if (widest <= 0) return {};
    // Uses the same margin as the painting: a widest text of 80.2 gives 81 + 25 = 106, and at that
    // width paintPopup leaves 81 for the text, so nothing is cut.
    return {int(std::ceil(widest)) + kElideMargin, int(std::ceil(fm.height()))};
}

void HUDPopupCore::paintPopup(QPainter& g) {
    const int w = width();
    if (Pushed)
        HUDSkin::drawThreePart(
            g, ResourcePictures::hudpopupleftpush(), ResourcePictures::hudpopupmiddlepush(),
            ResourcePictures::hudpopuprightpush(), kLeftCap, w - kRightCap - 1, w - kRightCap);
    else
        HUDSkin::drawThreePart(
            g, ResourcePictures::hudpopupleftactive(), ResourcePictures::hudpopupmiddleactive(),
            ResourcePictures::hudpopuprightactive(), kLeftCap, w - kRightCap - 1, w - kRightCap);
    const QFont f = HUDSkin::font(kTextPixels);
    g.setFont(f);
    g.setPen(isEnabled() ? kEnabledText : kDisabledText);
    const QString shown = QFontMetricsF(f).elidedText(ActiveName, Qt::ElideRight, w - kElideMargin);
    g.drawText(QPointF(kTextLeft, kBaseline), shown);
}

QPoint HUDPopupCore::menuPoint() const {
    // The control's left and top count from its window's content area, as the window's own
    // Left and Top do.
    const QWidget* area = window();
    if (const auto* w = qobject_cast<const fw::Window*>(area);
        w && w->content() && w->content()->isAncestorOf(this))
        area = w->content();
    // With an origin of (200, 100) and the control at (30, 50) in the area, the menu opens at
    // (232, 156).
    const QPoint origin = menuOrigin().value_or(area->mapToGlobal(QPoint(0, 0)));
    return origin + mapTo(area, QPoint(0, 0)) + QPoint(2, 6);
}

bool HUDPopupCore::Event_MouseDown(int, int) {
    Pushed = true;
    update();

    fw::MenuItem menu;
    const int count = rowCount();
    const qint32 selected = ListIndex();
    // One item is appended per row, in row order, so an item's position in the menu is its row
    // number.
    for (int i = 0; i < count; ++i)
        menu.Append(row(i))->Checked = (i == selected);
    const fw::MenuItem* chosen = fw::PopupAt(menu, menuPoint());

    Pushed = false;
    update();
    // A "-" row is shown as a separator, which the menu never returns.
    if (chosen) {
        // The chosen row itself, not the first of its text: two volumes may share a label.
        const int index = menu.IndexOf(chosen);
        if (index >= 0) {
            // Written directly, so a choice counts even while IsActionEvent is up. Index and text
            // are both set before Change, so handlers read the new selection.
            m_listIndex = index;
            ActiveName = chosen->Text;
            emit Change();
        }
    }
    return true;
}
