// Answers the pop-up menus of a test: records the point and the rows, then chooses the row
// given (or dismisses with -1).
#pragma once

#include "platform/fw/Menu.h"

#include <QList>
#include <QPoint>
#include <QStringList>

#include <functional>

struct MenuSeam {
    QPoint at;
    QStringList texts;
    QList<bool> checks;
    int calls = 0;
    int choose = -1;
    // Runs while the menu is "open".
    std::function<void()> whileOpen;

    MenuSeam() {
        fw::setMenuDriver([this](const fw::MenuItem& root, QPoint p) -> const fw::MenuItem* {
            ++calls;
            at = p;
            texts.clear();
            checks.clear();
            for (int i = 0; i < root.Count(); ++i) {
                texts.append(root.Item(i)->Text);
                checks.append(root.Item(i)->Checked);
            }
            if (whileOpen) whileOpen();
            return root.Item(choose);
        });
    }
    ~MenuSeam() { fw::setMenuDriver({}); }
};
