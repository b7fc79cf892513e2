// One named group of a scope bar: its mode, title, items and layout state; measures itself
// in each state and builds its collapsed pop-up button picture.
#pragma once

#include "controls/scopebar/RvScopeBarItem.h"

#include <QImage>
#include <QList>
#include <QString>

#include <memory>

class RvScopeBarGroup {
public:
    // The items are copied into the group; the item objects themselves are shared.
    RvScopeBarGroup(const QString& name, qint32 mode, const QList<RvScopeBarItemPtr>& items,
                    const QString& title);
    RvScopeBarGroup(const QString& name, qint32 mode, const QString& title);

    // Key by which the bar finds the group; never drawn.
    QString Name;
    // 0: one item selected at a time; 1: each item toggles by itself.
    qint32 Mode = 0;
    // Label before the items (State 2) or the pop-up button (State 1); empty draws none.
    QString Title;
    QList<RvScopeBarItemPtr> Items;
    // 2 full, 1 collapsed with title, 0 collapsed without title.
    qint32 State = 2;

    // Width of the group drawn in the given state (2, 1, 0); 0 for any other state and for a
    // group without items.
    qint32 Width(qint32 state) const;
    // A new picture of the collapsed group's pop-up button; hover does not change it.
    QImage PopupImage(bool hover) const;
    // Width of the pop-up button; 0 without items.
    qint32 PopupWidth() const;

    // The pop-up button's label ("(None)", the one selected title, "(Multiple)"), with the
    // number of selected items and the index of the last selected one.
    struct Label {
        QString text;
        int selectedCount = 0;
        int lastSelected = -1;
    };
    Label PopupLabel() const;

private:
    qint32 FullWidth() const;
    qint32 CollapsedWidth(bool withTitle) const;
};

using RvScopeBarGroupPtr = std::shared_ptr<RvScopeBarGroup>;
