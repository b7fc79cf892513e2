// Layout and drawing of the scope bar.
#include "controls/scopebar/RvScopeBar.h"

#include "app/ResourcePictures.h"
#include "controls/scopebar/RvScopeBarStyle.h"
#include "platform/fw/Text.h"

#include <QPainter>

using namespace RvScopeBarStyle;

void RvScopeBar::Event_Paint(QPainter& g) {
    const int w = width();
    const int h = height();
    if (const QPixmap& bg = ResourcePictures::rv_sb_background(); !bg.isNull())
        g.drawPixmap(QRect(0, 0, w, h), bg);
    if (HasTopBorder) {
        g.setPen(QPen(kTopBorder, 1));
        g.drawLine(0, 0, w, 0);
    }
    if (HasBottomBorder) {
        g.setPen(QPen(kBottomBorder, 1));
        g.drawLine(0, h - 1, w, h - 1);
    }
    if (m_smartResize) Resize();
    DrawGroups(g);
    emit Paint(g);
}

void RvScopeBar::DrawGroups(QPainter& g) {
    qint32 x = 0;
    for (int i = 0; i < Groups.size(); ++i) {
        const RvScopeBarGroup& group = *Groups[i];
        if (group.State == 2)
            x = DrawFullGroup(group, x, g);
        else
            x = DrawCollapsedGroup(group, group.State == 1, x, g);
        // Too little room left: no separator, and the next group starts at the same x.
        if (i < Groups.size() - 1 && width() - x > kGroupSpace) x = DrawGroupSeparator(x, g);
    }
}

qint32 RvScopeBar::DrawTitle(const RvScopeBarGroup& group, qint32 x, QPainter& g) {
    x += kGap;
    g.drawText(QPointF(x, kTitleBaseline), group.Title);
    return toPx(x + SW(group.Title));
}

qint32 RvScopeBar::DrawFullGroup(const RvScopeBarGroup& group, qint32 x, QPainter& g) {
    if (group.Items.isEmpty()) return x;
    g.setFont(font());
    g.setPen(kGroupTitle);
    if (!group.Title.isEmpty()) x = DrawTitle(group, x, g);
    const bool groupHovered = MouseOverGroup && fw::textEquals(MouseOverGroup->Name, group.Name);
    for (const auto& item : group.Items) {
        x += kGap;
        const bool hovered = groupHovered && MouseOverItem && item &&
                             fw::textEquals(MouseOverItem->Title, item->Title);
        x = DrawItem(item.get(), x, g, hovered);
    }
    return x;
}

qint32 RvScopeBar::DrawCollapsedGroup(const RvScopeBarGroup& group, bool withTitle, qint32 x,
                                      QPainter& g) {
    if (group.Items.isEmpty()) return x;
    g.setFont(font());
    g.setPen(kGroupTitle);
    if (withTitle && !group.Title.isEmpty()) x = DrawTitle(group, x, g);
    const bool hovered =
        MouseOverGroup && fw::textEquals(MouseOverGroup->Name, group.Name) && MouseOverPopup;
    return DrawPopup(&group, x + kGap, g, hovered);
}

qint32 RvScopeBar::DrawGroupSeparator(qint32 x, QPainter& g) {
    const double h = g.device() ? g.device()->height() : height();
    g.setPen(QPen(kSeparator, 1));
    g.drawLine(x + kSeparatorOffset, toPx(h / 2 - 10 + 2), x + kSeparatorOffset,
               toPx(h / 2 + 10 - 3));
    return x + kGroupSpace;
}

qint32 RvScopeBar::DrawItem(const RvScopeBarItem* item, qint32 x, QPainter& g, bool hover) {
    if (!item) return x;
    const QImage img = item->Image(hover);
    if (!img.isNull()) g.drawImage(x, kButtonTop, img);
    return x + item->Width();
}

qint32 RvScopeBar::DrawPopup(const RvScopeBarGroup* group, qint32 x, QPainter& g, bool hover) {
    if (!group || group->Items.isEmpty()) return x;
    const QImage img = group->PopupImage(hover);
    if (!img.isNull()) g.drawImage(x, kButtonTop, img);
    return x + group->PopupWidth();
}

qint32 RvScopeBar::RequiredWidthForCurrentGroupConfiguration() const {
    qint32 total = 0;
    for (int i = 0; i < Groups.size(); ++i) {
        total += Groups[i]->Width(Groups[i]->State);
        if (i < Groups.size() - 1) total += kGroupSpace;
    }
    return total;
}

void RvScopeBar::CollapseGroup(qint32 index) {
    if (Groups.isEmpty() || index < 0 || index >= Groups.size()) return;
    if (Groups[index]->State > 0) --Groups[index]->State;
    AllGroupsFullyCollapsed = Groups[0]->State == 0;
}

void RvScopeBar::Resize() {
    if (Groups.isEmpty()) return;
    for (const auto& g : Groups)
        g->State = 2;
    if (RequiredWidthForCurrentGroupConfiguration() <= width()) return;
    const qint32 last = Groups.size() - 1;
    qint32 n = last;
    do {
        CollapseGroup(n);
        n = (n == 0) ? last : n - 1;
    } while (RequiredWidthForCurrentGroupConfiguration() > width() && !AllGroupsFullyCollapsed);
}
