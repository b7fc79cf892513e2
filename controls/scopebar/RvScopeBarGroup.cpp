#include "controls/scopebar/RvScopeBarGroup.h"

#include "app/ResourcePictures.h"
#include "controls/scopebar/RvScopeBarStyle.h"

#include <QPainter>

using namespace RvScopeBarStyle;

RvScopeBarGroup::RvScopeBarGroup(const QString& name, qint32 mode,
                                 const QList<RvScopeBarItemPtr>& items, const QString& title)
    : Name(name), Mode(mode), Title(title), Items(items) {}

RvScopeBarGroup::RvScopeBarGroup(const QString& name, qint32 mode, const QString& title)
    : Name(name), Mode(mode), Title(title) {}

qint32 RvScopeBarGroup::Width(qint32 state) const {
    switch (state) {
    case 2:
        return FullWidth();
    case 1:
        return CollapsedWidth(true);
    case 0:
        return CollapsedWidth(false);
    default:
        return 0;
    }
}

RvScopeBarGroup::Label RvScopeBarGroup::PopupLabel() const {
    Label l;
    for (int i = 0; i < Items.size(); ++i) {
        if (Items[i] && Items[i]->Selected) {
            ++l.selectedCount;
            l.lastSelected = i;
        }
    }
    if (l.selectedCount == 0)
        l.text = QStringLiteral("(None)");
    else if (l.selectedCount > 1)
        l.text = QStringLiteral("(Multiple)");
    else
        l.text = Items[l.lastSelected]->Title;
    return l;
}

qint32 RvScopeBarGroup::PopupWidth() const {
    if (Items.isEmpty()) return 0;
    const Label l = PopupLabel();
    double icon = 0;
    if (l.selectedCount == 1 && !Items[l.lastSelected]->Icon.isNull())
        icon = Items[l.lastSelected]->Icon.width() + 5;
    return toPx(ResourcePictures::rv_sb_popup_left_edge().width() + SW(l.text) +
                ResourcePictures::rv_sb_popup_right().width() + icon);
}

qint32 RvScopeBarGroup::FullWidth() const {
    if (Items.isEmpty()) return 0;
    qint32 w = Title.isEmpty() ? 0 : toPx(kGap + SW(Title));
    for (const auto& item : Items)
        w += (item ? item->Width() : 0) + kGap;
    return w;
}

qint32 RvScopeBarGroup::CollapsedWidth(bool withTitle) const {
    if (Items.isEmpty()) return 0;
    const qint32 t = (withTitle && !Title.isEmpty()) ? toPx(kGap + SW(Title)) : 0;
    return t + PopupWidth() + kGap;
}

QImage RvScopeBarGroup::PopupImage(bool /*hover*/) const {
    const int w = PopupWidth();
    if (w <= 0) return {};
    QImage img(w, kButtonHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(font());

    const Label l = PopupLabel();
    const int pl = ResourcePictures::rv_sb_popup_left_edge().width();
    const int pr = ResourcePictures::rv_sb_popup_right().width();
    const bool any = l.selectedCount > 0;
    const QPixmap& left = any ? ResourcePictures::rv_sb_item_left_edge_pressed()
                              : ResourcePictures::rv_sb_popup_left_edge();
    const QPixmap& middle = any ? ResourcePictures::rv_sb_item_background_pressed()
                                : ResourcePictures::rv_sb_popup_background();
    const QPixmap& right =
        any ? ResourcePictures::rv_sb_popup_right_pressed() : ResourcePictures::rv_sb_popup_right();
    p.drawPixmap(0, 0, left);
    if (w - pl - pr > 0 && !middle.isNull())
        p.drawPixmap(QRect(pl, 0, w - pl - pr, kButtonHeight), middle);
    p.drawPixmap(w - right.width(), 0, right);

    p.setPen(any ? kLightText : kDarkText);
    const QPixmap* icon = (l.selectedCount == 1 && !Items[l.lastSelected]->Icon.isNull())
                              ? &Items[l.lastSelected]->Icon
                              : nullptr;
    if (icon) {
        const int lp = ResourcePictures::rv_sb_item_left_edge_pressed().width();
        p.drawPixmap(lp, toPx(kButtonHeight / 2.0 - icon->height() / 2.0), *icon);
        p.drawText(QPointF(icon->width() + 10, kButtonBaseline), l.text);
    } else {
        p.drawText(QPointF(toPx(w / 2.0 - toPx(SW(l.text)) / 2.0), kButtonBaseline), l.text);
    }
    return img;
}
