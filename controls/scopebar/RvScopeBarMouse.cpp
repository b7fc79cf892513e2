// Hover, clicks and the pop-up menu of a collapsed group.
#include "controls/scopebar/RvScopeBar.h"

#include "controls/scopebar/RvScopeBarStyle.h"
#include "platform/fw/Menu.h"
#include "platform/fw/Text.h"

using namespace RvScopeBarStyle;

void RvScopeBar::ClearHover() {
    MouseOverGroup.reset();
    MouseOverItem.reset();
    MouseOverGroupIndex = -1;
    MouseOverItemIndex = -1;
    MouseOverPopupX = -1;
    MouseOverPopup = false;
}

void RvScopeBar::Event_MouseMove(int x, int y) {
    ClearHover();
    // The right and bottom edges still count as inside.
    if (x < 0 || x > width() || y < 0 || y > height()) return;
    DetermineGroupAtXCoordinate(x);
    if (MouseOverGroup) DetermineItemAtXYCoordinate(x, y);
    repaint();
}

void RvScopeBar::Event_MouseExit() {
    MouseOverGroup.reset();
    MouseOverItem.reset();
    MouseOverPopup = false;
    repaint();
}

bool RvScopeBar::Event_MouseDown(int, int) {
    return true;
}

void RvScopeBar::DetermineGroupAtXCoordinate(qint32 x) {
    qint32 left = 0;
    for (int i = 0; i < Groups.size(); ++i) {
        const qint32 w = Groups[i]->Width(Groups[i]->State);
        if (x >= left && x <= left + w) {
            MouseOverGroup = Groups[i];
            MouseOverGroupIndex = i;
            return;
        }
        // The separator's place belongs to no group, even where the drawing left it out.
        left += w + kGroupSpace;
    }
}

void RvScopeBar::DetermineItemAtXYCoordinate(qint32 x, qint32 y) {
    const RvScopeBarGroup& group = *MouseOverGroup;
    if (group.Items.isEmpty() || y < kButtonTop || y > height() - kButtonTop) return;
    qint32 left = 0;
    for (const auto& g : Groups) {
        if (fw::textEquals(g->Name, group.Name)) break;
        left += g->Width(g->State) + kGroupSpace;
    }
    if (group.State == 2) {
        if (!group.Title.isEmpty()) left = toPx(left + kGap + SW(group.Title));
        for (int i = 0; i < group.Items.size(); ++i) {
            const qint32 w = group.Items[i] ? group.Items[i]->Width() : 0;
            // The range takes in the gap in front of the drawn button.
            if (x >= left && x <= left + kGap + w) {
                MouseOverItem = group.Items[i];
                MouseOverItemIndex = i;
                return;
            }
            left += kGap + w;
        }
        return;
    }
    if (group.State == 1 && !group.Title.isEmpty()) left = toPx(left + SW(group.Title) + kGap);
    if (x >= left) {
        MouseOverPopup = true;
        MouseOverPopupX = left;
    }
}

void RvScopeBar::raiseFor(const RvScopeBarItemPtr& item, const QString& groupName) {
    if (item->Selected)
        emit SelectedItem(item, groupName);
    else
        emit DeselectedItem(item, groupName);
}

void RvScopeBar::Event_MouseUp(int, int) {
    if (!MouseOverGroup) return;
    // The groups may have changed since the last move; act only on what is still in place.
    if (MouseOverGroupIndex < 0 || MouseOverGroupIndex >= Groups.size() ||
        Groups[MouseOverGroupIndex] != MouseOverGroup)
        return;
    RvScopeBarGroup& group = *MouseOverGroup;
    if (group.State != 2) {
        if (MouseOverPopup) ShowPopup(MouseOverGroupIndex);
        return;
    }
    if (!MouseOverItem || MouseOverItemIndex < 0 || MouseOverItemIndex >= group.Items.size() ||
        group.Items[MouseOverItemIndex] != MouseOverItem)
        return;
    const RvScopeBarItemPtr item = MouseOverItem;
    if (group.Mode == 0) {
        if (!item->Selected) {
            item->Selected = true;
            for (const auto& other : group.Items)
                if (other && other != item) other->Selected = false;
        }
    } else {
        item->Selected = !item->Selected;
    }
    repaint();
    raiseFor(item, group.Name);
}

void RvScopeBar::ShowPopup(qint32 groupIndex) {
    if (groupIndex < 0 || groupIndex >= Groups.size() || MouseOverPopupX < 0) return;
    // Held for the menu's whole run: the owner may change the bar meanwhile.
    const RvScopeBarGroupPtr group = Groups[groupIndex];
    if (group->Items.isEmpty()) return;

    fw::MenuItem root(QStringLiteral("base"));
    // Each entry carries its item's place in this list: two items may show the same title.
    const QList<RvScopeBarItemPtr> offered = group->Items;
    for (int i = 0; i < offered.size(); ++i) {
        if (!offered[i]) continue;
        fw::MenuItem* entry = root.Append(offered[i]->Title, i);
        entry->Checked = offered[i]->Selected;
        entry->Icon = offered[i]->Icon;
    }
    const fw::MenuItem* chosen = fw::PopupAt(root, mapToGlobal(QPoint(MouseOverPopupX, 0)));
    if (!chosen) return;
    if (chosen->Checked && group->Mode == 0) return;
    const RvScopeBarItemPtr item = offered.value(chosen->Tag.toInt());
    // An item the owner took out while the menu was open is no choice.
    if (!item || !group->Items.contains(item)) return;
    if (group->Mode == 0)
        selectAlone(*group, item);
    else
        item->Selected = !item->Selected;
    repaint();
    raiseFor(item, group->Name);
}
