// One item of a scope bar group: its title, the owner's tag, an optional icon and whether it
// is selected; measures itself and builds its button picture.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <memory>

class RvScopeBarItem {
public:
    RvScopeBarItem() = default;
    RvScopeBarItem(const QString& title, const QVariant& tag, const QPixmap& icon);

    // Shown on the item's button and in the pop-up menu; how the bar's owner finds an item by
    // title (the first that has it). Clicks and menu choices go by the item itself.
    QString Title;
    // The owner's value; the bar never reads it.
    QVariant Tag;
    // Drawn before the title when not null.
    QPixmap Icon;
    bool Selected = false;

    // Width of the item's button; 0 for an empty title.
    qint32 Width() const;
    // Width of the item as a pop-up button of its own; 0 for an empty title.
    qint32 PopupWidth() const;
    // A new Width() x 20 picture of the button: pressed look when selected, hover look when
    // hovered, else the bar's background. Null for an empty title.
    QImage Image(bool hover) const;
};

// Items are shared between the owner that made them and the bar's groups.
using RvScopeBarItemPtr = std::shared_ptr<RvScopeBarItem>;
