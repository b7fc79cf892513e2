// Pop-up menus shown at a screen point and waited for. The items are plain data (MenuItem);
// every menu is shown through PopupAt, which tests can answer through setMenuDriver.
#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fw {

// One menu item and, for a submenu, its children. The text "-" makes a separator.
class MenuItem {
public:
    explicit MenuItem(const QString& text = QString(), const QVariant& tag = QVariant());
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    QString Text;
    bool Checked = false;
    bool Enabled = true;
    QPixmap Icon;
    QVariant Tag;
    // The key shown at the item's right ("Ctrl+O"); shown only, it binds nothing.
    QString KeyText;

    // Appends a child and returns it.
    MenuItem* Append(const QString& text, const QVariant& tag = QVariant());
    // Number of children, and child i (nullptr when out of range).
    int Count() const { return int(m_children.size()); }
    MenuItem* Item(int i) const;
    // Index of `child` among the children, or -1.
    int IndexOf(const MenuItem* child) const;
    void RemoveAll() { m_children.clear(); }

    bool isSeparator() const { return Text == QStringLiteral("-"); }

private:
    std::vector<std::unique_ptr<MenuItem>> m_children;
};

// Shows root's children as a pop-up menu with its top-left at the screen point `at`, waits,
// and returns the chosen item (a descendant of root), or nullptr when the menu was dismissed.
// Checked items show a tick; separators cannot be chosen; "&" in a text is shown as is.
MenuItem* PopupAt(const MenuItem& root, QPoint at);

// Test seam: while set, PopupAt calls the driver instead of showing a menu; it gets the menu
// and the point and returns the item to choose (a descendant of root) or nullptr. Pass an
// empty function to show real menus again.
using MenuDriver = std::function<const MenuItem*(const MenuItem& root, QPoint at)>;
void setMenuDriver(MenuDriver driver);

} // namespace fw
