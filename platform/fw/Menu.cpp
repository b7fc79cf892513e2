/*
 * Keeps a tree of menu items and shows it as a pop-up. PopupAt either asks the driver or builds a
 * QMenu with fill, which records the item behind each action so that the chosen action leads back
 * to its item. Both ways return a pointer into the caller's tree, which still owns the item.
 */
#include "platform/fw/Menu.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QMenu>

namespace fw {

namespace {

MenuDriver& driver() {
    static MenuDriver d;
    return d;
}

// Searches the whole subtree by address; root itself does not count, and `item` is never
// dereferenced.
bool isDescendant(const MenuItem& root, const MenuItem* item) {
    for (int i = 0; i < root.Count(); ++i) {
        const MenuItem* c = root.Item(i);
        if (c == item || isDescendant(*c, item)) return true;
    }
    return false;
}

void fill(QMenu& menu, const MenuItem& root, QHash<QAction*, MenuItem*>& map) {
    for (int i = 0; i < root.Count(); ++i) {
        MenuItem* item = root.Item(i);
        if (item->isSeparator()) {
            menu.addSeparator();
            continue;
        }
        // Row texts are data: an "&" must show, not mark an access key.
        QString text = item->Text;
        // Qt draws "&&" as one "&", so "Cut & Paste" is passed on as "Cut && Paste".
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (item->Count() > 0) {
            QMenu* sub = menu.addMenu(text);
            if (!item->Icon.isNull()) sub->setIcon(QIcon(item->Icon));
            sub->setEnabled(item->Enabled);
            fill(*sub, *item, map);
            continue;
        }
        // Text after a tab shows in the menu's key column.
        QAction* a = menu.addAction(item->KeyText.isEmpty() ? text : text + u'\t' + item->KeyText);
        if (!item->Icon.isNull()) a->setIcon(QIcon(item->Icon));
        const bool checked = item->Checked;
        a->setCheckable(checked);
        a->setChecked(checked);
        a->setEnabled(item->Enabled);
        // Only items without children are recorded, so a submenu's title is never a result here.
        map.insert(a, item);
    }
}

} // namespace

MenuItem::MenuItem(const QString& text, const QVariant& tag) : Text(text), Tag(tag) {}

MenuItem* MenuItem::Append(const QString& text, const QVariant& tag) {
    // Each child has its own allocation, so returned pointers survive growth of the vector, until
    // RemoveAll or the parent's destruction.
    m_children.push_back(std::make_unique<MenuItem>(text, tag));
    return m_children.back().get();
}

MenuItem* MenuItem::Item(int i) const {
    return (i >= 0 && i < Count()) ? m_children[size_t(i)].get() : nullptr;
}

int MenuItem::IndexOf(const MenuItem* child) const {
    for (int i = 0; i < Count(); ++i) {
        if (m_children[size_t(i)].get() == child) return i;
    }
    return -1;
}

MenuItem* PopupAt(const MenuItem& root, QPoint at) {
    if (driver()) {
        const MenuItem* chosen = driver()(root, at);
        // Membership is tested first, so isSeparator is called only on an item known to be in the
        // tree.
        if (chosen && isDescendant(root, chosen) && !chosen->isSeparator())
            return const_cast<MenuItem*>(chosen);
        return nullptr;
    }
    QMenu menu;
    QHash<QAction*, MenuItem*> map;
    fill(menu, root, map);
    QAction* a = menu.exec(at);
    return a ? map.value(a, nullptr) : nullptr;
}

void setMenuDriver(MenuDriver d) {
    driver() = std::move(d);
}

} // namespace fw
