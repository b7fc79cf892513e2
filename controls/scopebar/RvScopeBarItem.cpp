#include "controls/scopebar/RvScopeBarItem.h"

#include "app/ResourcePictures.h"
#include "controls/scopebar/RvScopeBarStyle.h"

#include <QPainter>

using namespace RvScopeBarStyle;

RvScopeBarItem::RvScopeBarItem(const QString& title, const QVariant& tag, const QPixmap& icon)
    : Title(title), Tag(tag), Icon(icon) {}

qint32 RvScopeBarItem::Width() const {
    if (Title.isEmpty()) return 0;
    const double e = !Icon.isNull() ? Icon.width() + 24
                                    : ResourcePictures::rv_sb_item_left_edge_pressed().width() +
                                          ResourcePictures::rv_sb_item_right_edge_pressed().width();
    return toPx(e + SW(Title));
}

qint32 RvScopeBarItem::PopupWidth() const {
    if (Title.isEmpty()) return 0;
    const double e = !Icon.isNull() ? Icon.width() + 12
                                    : ResourcePictures::rv_sb_item_left_edge_pressed().width() +
                                          ResourcePictures::rv_sb_popup_right().width();
    return toPx(e + SW(Title));
}

QImage RvScopeBarItem::Image(bool hover) const {
    const int w = Width();
    if (w <= 0) return {};
    QImage img(w, kButtonHeight, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);

    const int lp = ResourcePictures::rv_sb_item_left_edge_pressed().width();
    auto drawEdged = [&](const QPixmap& left, const QPixmap& middle, const QPixmap& right) {
        p.drawPixmap(0, 0, left);
        if (w - 2 * lp > 0 && !middle.isNull())
            p.drawPixmap(QRect(lp, 0, w - 2 * lp, kButtonHeight), middle);
        p.drawPixmap(w - right.width(), 0, right);
    };

    QColor textColour = kDarkText;
    if (Selected) {
        drawEdged(ResourcePictures::rv_sb_item_left_edge_pressed(),
                  ResourcePictures::rv_sb_item_background_pressed(),
                  ResourcePictures::rv_sb_item_right_edge_pressed());
        textColour = kLightText;
    } else if (hover) {
        drawEdged(ResourcePictures::rv_sb_item_left_edge_hover(),
                  ResourcePictures::rv_sb_item_background_hover(),
                  ResourcePictures::rv_sb_item_right_edge_hover());
        textColour = kLightText;
    } else if (const QPixmap& bg = ResourcePictures::rv_sb_background(); !bg.isNull()) {
        p.drawPixmap(QRect(0, 0, w, kButtonHeight), bg);
    }

    if (!Icon.isNull()) p.drawPixmap(lp, toPx(kButtonHeight / 2.0 - Icon.height() / 2.0), Icon);

    p.setFont(font());
    p.setPen(textColour);
    const double x = !Icon.isNull() ? Icon.width() + 12 : toPx(w / 2.0 - toPx(SW(Title)) / 2.0);
    p.drawText(QPointF(x, kButtonBaseline), Title);
    return img;
}
