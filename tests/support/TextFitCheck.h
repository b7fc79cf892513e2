// Test helper: the visible text-bearing controls of a window whose whole text does not show,
// either because the control is too small for it or because its parent cuts it off.
#pragma once

#include "platform/fw/TextFit.h"

#include <QAbstractScrollArea>
#include <QStringList>
#include <QWidget>

namespace testsupport {

// One line per cut text: the control's name (or class), what its text needs and what it has.
inline QStringList cutTexts(QWidget* window) {
    QStringList cut;
    QList<QWidget*> all = window->findChildren<QWidget*>();
    all.prepend(window);
    for (QWidget* w : all) {
        if (w != window && (w->window() != window || !w->isVisibleTo(window))) continue;
        const QSize need = fw::textRoomNeeded(w);
        if (need.isNull()) continue;
        // A control parked wholly outside its parent is never seen.
        QWidget* parent = w->parentWidget();
        if (w != window && parent && !parent->rect().intersects(w->geometry())) continue;
        const QString name =
            (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                       : w->objectName());
        const QSize lack = fw::textShortfall(w);
        if (lack.width() > 0 || lack.height() > 0)
            cut << QStringLiteral("%1 needs %2x%3, has %4x%5")
                       .arg(name)
                       .arg(need.width())
                       .arg(need.height())
                       .arg(w->width())
                       .arg(w->height());
        // A control that reaches past its parent's edge loses what lies beyond (scrolled
        // content aside).
        if (w != window && parent && !qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            !parent->rect().contains(w->geometry()))
            cut << QStringLiteral("%1 at %2,%3 %4x%5 cut by %6, %7x%8")
                       .arg(name)
                       .arg(w->x())
                       .arg(w->y())
                       .arg(w->width())
                       .arg(w->height())
                       .arg(parent->objectName())
                       .arg(parent->width())
                       .arg(parent->height());
    }
    return cut;
}

} // namespace testsupport
