#include "controls/scopebar/RvScopeBar.h"

#include "controls/scopebar/RvScopeBarStyle.h"
#include "platform/fw/Text.h"

RvScopeBar::RvScopeBar(QWidget* parent) : fw::Canvas(parent) {
    setMouseTracking(true);
}

void RvScopeBar::setSmartResize(bool value) {
    m_smartResize = value;
    update();
}

RvScopeBarGroupPtr RvScopeBar::findGroup(const QString& name) const {
    for (const auto& g : Groups)
        if (fw::textEquals(g->Name, name)) return g;
    return nullptr;
}

int RvScopeBar::findItem(const RvScopeBarGroup& group, const QString& title) {
    for (int i = 0; i < group.Items.size(); ++i)
        if (group.Items[i] && fw::textEquals(group.Items[i]->Title, title)) return i;
    return -1;
}

void RvScopeBar::selectAlone(RvScopeBarGroup& group, const RvScopeBarItemPtr& item) {
    for (const auto& other : group.Items)
        if (other) other->Selected = false;
    item->Selected = true;
}

void RvScopeBar::AppendGroup(const QString& name, qint32 mode, const QString& title) {
    if (name.isEmpty() || findGroup(name)) return;
    Groups.append(std::make_shared<RvScopeBarGroup>(name, mode, title));
    update();
}

void RvScopeBar::InsertGroup(qint32 index, const QString& name, qint32 mode, const QString& title) {
    if (index < 0 || name.isEmpty() || findGroup(name)) return;
    auto group = std::make_shared<RvScopeBarGroup>(name, mode, title);
    if (index >= Groups.size())
        Groups.append(group);
    else
        Groups.insert(index, group);
    update();
}

void RvScopeBar::RemoveGroup(const QString& name) {
    for (int i = 0; i < Groups.size(); ++i) {
        if (fw::textEquals(Groups[i]->Name, name)) {
            Groups.removeAt(i);
            update();
            return;
        }
    }
}

void RvScopeBar::AppendItem(const QString& groupName, const RvScopeBarItemPtr& item) {
    if (!item || Groups.isEmpty()) return;
    const auto group = findGroup(groupName);
    // Titles may repeat (a translation can make two equal); the bar tells items apart by
    // identity, so only the very same item is refused.
    if (!group || group->Items.contains(item)) return;
    group->Items.append(item);
    if (group->Mode == 0 && group->Items.size() == 1) selectAlone(*group, item);
    update();
}

void RvScopeBar::InsertItem(const QString& groupName, const RvScopeBarItemPtr& item, qint32 index) {
    if (!item || Groups.isEmpty() || index < 0) return;
    if (const auto group = findGroup(groupName)) {
        if (group->Items.contains(item)) return;
        if (index > group->Items.size() - 1)
            AppendItem(groupName, item);
        else
            group->Items.insert(index, item);
    }
    update();
}

void RvScopeBar::SetItemSelected(const QString& itemTitle, const QString& groupName, bool value) {
    const auto group = findGroup(groupName);
    if (!group) return;
    const int i = findItem(*group, itemTitle);
    if (i < 0) return;
    if (group->Mode != 0) {
        group->Items[i]->Selected = value;
        update();
    } else if (value) {
        selectAlone(*group, group->Items[i]);
        update();
    }
}

void RvScopeBar::RemoveItem(const QString& itemTitle, const QString& groupName) {
    const auto group = findGroup(groupName);
    if (!group) return;
    const int i = findItem(*group, itemTitle);
    if (i < 0) return;
    group->Items.removeAt(i);
    update();
}

QList<RvScopeBarItemPtr> RvScopeBar::SelectedItems() const {
    QList<RvScopeBarItemPtr> selected;
    for (const auto& g : Groups)
        for (const auto& item : g->Items)
            if (item && item->Selected) selected.append(item);
    return selected;
}
