// The scope bar: named groups of items drawn from skin pictures in one row, one item selected
// per group (mode 0) or each toggled (mode 1); groups collapse into pop-up buttons, rightmost
// first, when the bar is too narrow. The owner learns of the user's choices by its signals.
#pragma once

#include "controls/scopebar/RvScopeBarGroup.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/fw/Canvas.h"

#include <QList>
#include <QString>

class QPainter;

class RvScopeBar : public fw::Canvas {
    Q_OBJECT
public:
    explicit RvScopeBar(QWidget* parent = nullptr);

    // Plain fields: writing them does not redraw; the next paint uses them.
    bool HasTopBorder = false;
    bool HasBottomBorder = true;

    // While true, every paint first fits the groups to the bar's width. Writing redraws.
    bool SmartResize() const { return m_smartResize; }
    void setSmartResize(bool value);

    // Adds a group after the last; refused for an empty or taken name (letter case ignored).
    void AppendGroup(const QString& name, qint32 mode, const QString& title);
    // Inserts a group at index; an index past the last group appends. Refused for a negative
    // index or an empty or taken name.
    void InsertGroup(qint32 index, const QString& name, qint32 mode, const QString& title);
    void RemoveGroup(const QString& name);
    // Adds the item after the group's last; refused for none, a missing group or an item the
    // group already holds. The only item of a mode 0 group becomes selected (no event).
    void AppendItem(const QString& groupName, const RvScopeBarItemPtr& item);
    // Inserts the item at index; an index past the group's last item appends.
    void InsertItem(const QString& groupName, const RvScopeBarItemPtr& item, qint32 index);
    // The first item of the group with that title, letter case ignored. Mode 0: true selects
    // it alone, false does nothing. Other modes: sets the flag. Raises no event.
    void SetItemSelected(const QString& itemTitle, const QString& groupName, bool value);
    void RemoveItem(const QString& itemTitle, const QString& groupName);
    // Every selected item, groups left to right, items in order.
    QList<RvScopeBarItemPtr> SelectedItems() const;

signals:
    // Raised at the end of every paint so the owner can draw on top.
    void Paint(QPainter& g);
    // After a click or pop-up choice left the item selected.
    void SelectedItem(const RvScopeBarItemPtr& item, const QString& groupName);
    // After a click or pop-up choice switched an item of a toggle group off.
    void DeselectedItem(const RvScopeBarItemPtr& item, const QString& groupName);

protected:
    void Event_Paint(QPainter& g) override;
    void Event_MouseMove(int x, int y) override;
    void Event_MouseExit() override;
    bool Event_MouseDown(int x, int y) override;
    void Event_MouseUp(int x, int y) override;

private:
    friend class RvScopeBarTestPeer;

    RvScopeBarGroupPtr findGroup(const QString& name) const;
    static int findItem(const RvScopeBarGroup& group, const QString& title);
    static void selectAlone(RvScopeBarGroup& group, const RvScopeBarItemPtr& item);

    // Layout and drawing.
    void DrawGroups(QPainter& g);
    qint32 DrawFullGroup(const RvScopeBarGroup& group, qint32 x, QPainter& g);
    qint32 DrawCollapsedGroup(const RvScopeBarGroup& group, bool withTitle, qint32 x, QPainter& g);
    qint32 DrawGroupSeparator(qint32 x, QPainter& g);
    qint32 DrawItem(const RvScopeBarItem* item, qint32 x, QPainter& g, bool hover);
    qint32 DrawPopup(const RvScopeBarGroup* group, qint32 x, QPainter& g, bool hover);
    qint32 DrawTitle(const RvScopeBarGroup& group, qint32 x, QPainter& g);
    void Resize();
    qint32 RequiredWidthForCurrentGroupConfiguration() const;
    void CollapseGroup(qint32 index);

    // Mouse.
    void ClearHover();
    void DetermineGroupAtXCoordinate(qint32 x);
    void DetermineItemAtXYCoordinate(qint32 x, qint32 y);
    void ShowPopup(qint32 groupIndex);
    void raiseFor(const RvScopeBarItemPtr& item, const QString& groupName);

    QList<RvScopeBarGroupPtr> Groups;
    RvScopeBarGroupPtr MouseOverGroup;
    RvScopeBarItemPtr MouseOverItem;
    bool m_smartResize = false;
    bool MouseOverPopup = false;
    qint32 MouseOverPopupX = -1;
    bool AllGroupsFullyCollapsed = false;
    qint32 MouseOverGroupIndex = -1;
    qint32 MouseOverItemIndex = -1;
};
