// The scope bar under the mouse: hover hit tests, clicks, the collapsed group's pop-up menu and
// the SelectedItem / DeselectedItem events.
#include "ScopeBarPeer.h"

#include "controls/scopebar/RvScopeBarStyle.h"
#include "platform/fw/Menu.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct MenuSeam {
    QPoint at;
    QStringList texts;
    QList<bool> checks;
    QList<bool> icons;
    int calls = 0;
    int choose = -1; // index of the item to choose; -1 dismisses

    MenuSeam() {
        fw::setMenuDriver([this](const fw::MenuItem& root, QPoint p) -> const fw::MenuItem* {
            ++calls;
            at = p;
            texts.clear();
            checks.clear();
            icons.clear();
            for (int i = 0; i < root.Count(); ++i) {
                texts.append(root.Item(i)->Text);
                checks.append(root.Item(i)->Checked);
                icons.append(!root.Item(i)->Icon.isNull());
            }
            return root.Item(choose);
        });
    }
    ~MenuSeam() { fw::setMenuDriver({}); }
};

// The event log: "+Title@group" for SelectedItem, "-Title@group" for DeselectedItem.
struct Events {
    QStringList log;
    QList<RvScopeBarItemPtr> items;
    explicit Events(RvScopeBar& bar) {
        QObject::connect(&bar, &RvScopeBar::SelectedItem,
                         [this](const RvScopeBarItemPtr& i, const QString& g) {
                             log.append("+" + i->Title + "@" + g);
                             items.append(i);
                         });
        QObject::connect(&bar, &RvScopeBar::DeselectedItem,
                         [this](const RvScopeBarItemPtr& i, const QString& g) {
                             log.append("-" + i->Title + "@" + g);
                             items.append(i);
                         });
    }
};

} // namespace

TEST(ScopeBarMouse, GroupAndItemHitRanges) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("A", 1, "");
    bar.AppendGroup("B", 0, "Sort");
    bar.AppendItem("A", makeItem("Hidden"));
    bar.AppendItem("A", makeItem("Trash"));
    bar.AppendItem("B", makeItem("Name"));
    bar.resize(1000, 27);

    const int wA = peer.group(0)->Width(2);
    const int w0 = peer.group(0)->Items[0]->Width();
    const int bTitleEnd = RvScopeBarStyle::toPx(wA + 15 + 5 + RvScopeBarStyle::SW("Sort"));
    const struct {
        int x, y;
        int group, item;
    } cases[] = {
        {0, 10, 0, 0},                         // the first item's range starts at the group's edge
        {5 + w0, 10, 0, 0},                    // a border between two items belongs to the earlier
        {6 + w0, 10, 0, 1},    {wA, 10, 0, 1}, // the group's right end is still the group
        {wA + 1, 10, -1, -1},                  // the 15 px after a group belong to no group
        {wA + 14, 10, -1, -1}, {wA + 15, 10, 1, -1}, // B's title hovers the group, no item
        {bTitleEnd, 10, 1, 0}, {2, 2, 0, -1},        // above the item band: group only
        {2, 3, 0, 0},          {2, 24, 0, 0},        // height - 3 is still in the band
        {2, 25, 0, -1},        {2, 27, 0, -1},       // the bottom edge counts as inside
    };
    for (const auto& c : cases) {
        peer.move(c.x, c.y);
        EXPECT_EQ(peer.overGroupIndex(), c.group) << c.x << "," << c.y;
        EXPECT_EQ(peer.overItemIndex(), c.item) << c.x << "," << c.y;
        EXPECT_EQ(peer.overGroup() != nullptr, c.group >= 0);
        EXPECT_EQ(peer.overItem() != nullptr, c.item >= 0);
        EXPECT_FALSE(peer.overPopup());
    }

    // Outside the bar (x past the width) clears everything; the width itself is inside.
    peer.move(1000, 10);
    EXPECT_EQ(peer.overGroupIndex(), -1);
    peer.move(2, 10);
    peer.move(1001, 10);
    EXPECT_EQ(peer.overGroup(), nullptr);
    EXPECT_EQ(peer.overItemIndex(), -1);

    peer.move(2, 10);
    peer.exit();
    EXPECT_EQ(peer.overGroup(), nullptr);
    EXPECT_EQ(peer.overItem(), nullptr);
}

TEST(ScopeBarMouse, ClicksSelectOrToggleAndRaiseOneEvent) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    Events ev(bar);
    bar.AppendGroup("one", 0, "");
    bar.AppendGroup("many", 1, "");
    for (const char* t : {"A", "B"}) {
        bar.AppendItem("one", makeItem(t));
        bar.AppendItem("many", makeItem(t));
    }
    bar.resize(1000, 27);
    const int itemB = peer.group(0)->Items[0]->Width() + 8; // inside B's range
    const int many = peer.group(0)->Width(2) + 15 + 2;      // inside many's first item

    const struct {
        int x;
        const char* event;
        const char* oneSelected;
        bool manyA;
    } steps[] = {
        {itemB, "+B@one", "B", false}, // selects B alone, no event for A
        {itemB, "+B@one", "B", false}, // the selected item again: SelectedItem again
        {2, "+A@one", "A", false},     {many, "+A@many", "A", true}, // toggles on
        {many, "-A@many", "A", false},                               // and off
    };
    for (const auto& s : steps) {
        ev.log.clear();
        peer.move(s.x, 10);
        peer.click();
        EXPECT_EQ(ev.log, QStringList({s.event})) << s.event;
        QStringList selected;
        for (const auto& i : peer.group(0)->Items)
            if (i->Selected) selected.append(i->Title);
        EXPECT_EQ(selected, QStringList({s.oneSelected}));
        EXPECT_EQ(peer.group(1)->Items[0]->Selected, s.manyA);
    }
    // The event passes the very object in the group.
    EXPECT_EQ(ev.items.last(), peer.group(1)->Items[0]);

    // Nothing hovered, or the group but no item: a click does nothing.
    ev.log.clear();
    peer.move(2, 1);
    peer.click();
    peer.exit();
    peer.click();
    EXPECT_TRUE(ev.log.isEmpty());
}

TEST(ScopeBarMouse, RealMouseEventsHoverAndClick) {
    QWidget window;
    window.resize(600, 60);
    RvScopeBar bar(&window);
    Events ev(bar);
    bar.setGeometry(0, 30, 600, 27);
    bar.AppendGroup("hide", 1, "");
    bar.AppendItem("hide", makeItem("Hidden"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Press on the item, release elsewhere: the hovered item still acts.
    QTest::mouseMove(&bar, QPoint(10, 12));
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(500, 40));
    EXPECT_EQ(ev.log, QStringList({"+Hidden@hide"}));
}

TEST(ScopeBarMouse, CollapsedGroupOffersItsItemsInAPopupMenu) {
    QWidget window;
    window.move(100, 80);
    RvScopeBar bar(&window);
    RvScopeBarTestPeer peer(bar);
    Events ev(bar);
    bar.setGeometry(0, 30, 60, 27);
    bar.setSmartResize(true);
    bar.AppendGroup("one", 0, "Sort");
    QPixmap icon(12, 12);
    icon.fill(Qt::blue);
    bar.AppendItem("one", makeItem("Name", icon));
    bar.AppendItem("one", makeItem("Date"));
    peer.layout();
    ASSERT_EQ(peer.states(), QList<int>({0}));

    MenuSeam menu;
    peer.move(3, 10);
    ASSERT_TRUE(peer.overPopup());
    EXPECT_EQ(peer.overPopupX(), 0);

    // Dismissed: nothing happens.
    peer.click();
    EXPECT_EQ(menu.calls, 1);
    EXPECT_EQ(menu.at, bar.mapToGlobal(QPoint(0, 0)));
    EXPECT_EQ(menu.texts, QStringList({"Name", "Date"}));
    EXPECT_EQ(menu.checks, QList<bool>({true, false}));
    EXPECT_EQ(menu.icons, QList<bool>({true, false}));
    EXPECT_TRUE(ev.log.isEmpty());

    // The ticked item of a one-choice group: nothing. Another: selected alone, one event.
    menu.choose = 0;
    peer.click();
    EXPECT_TRUE(ev.log.isEmpty());
    menu.choose = 1;
    peer.click();
    EXPECT_EQ(ev.log, QStringList({"+Date@one"}));
    EXPECT_FALSE(peer.group(0)->Items[0]->Selected);
    EXPECT_TRUE(peer.group(0)->Items[1]->Selected);
}

TEST(ScopeBarMouse, ToggleGroupPopupFlipsTheChosenItem) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    Events ev(bar);
    bar.resize(40, 27);
    bar.AppendGroup("Filter", 1, "Show");
    bar.AppendItem("Filter", makeItem("Hidden"));
    bar.AppendItem("Filter", makeItem("Trash"));
    peer.layout();

    MenuSeam menu;
    menu.choose = 1;
    peer.move(1, 10);
    peer.click();
    peer.click();
    EXPECT_EQ(ev.log, QStringList({"+Trash@Filter", "-Trash@Filter"}));
}

TEST(ScopeBarMouse, TitledCollapsedGroupsPopupStartsAfterItsTitle) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("g", 1, "Show");
    bar.AppendItem("g", makeItem("Hidden"));
    peer.group(0)->State = 1; // as a paint would leave it
    bar.resize(1000, 27);
    const int titleEnd = RvScopeBarStyle::toPx(RvScopeBarStyle::SW("Show") + 5);
    peer.move(titleEnd - 1, 10);
    EXPECT_FALSE(peer.overPopup());
    peer.move(titleEnd, 10);
    EXPECT_TRUE(peer.overPopup());
    EXPECT_EQ(peer.overPopupX(), titleEnd);
}

// A translation may give two items one title: the bar holds both, and a click or a menu choice
// acts on the item chosen, never on another that shows the same text.
TEST(ScopeBarMouse, ItemsWithOneTitleAreStillToldApart) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    Events ev(bar);
    bar.AppendGroup("one", 0, "");
    bar.AppendGroup("hide", 1, "");
    for (const char* t : {"Papierkorb", "papierkorb", "Alias"}) {
        bar.AppendItem("one", makeItem(t));
        bar.AppendItem("hide", makeItem(t));
    }
    ASSERT_EQ(peer.group(0)->Items.size(), 3);
    ASSERT_EQ(peer.group(1)->Items.size(), 3);
    auto selected = [&](int group) {
        QList<bool> s;
        for (const auto& i : peer.group(group)->Items)
            s.append(i->Selected);
        return s;
    };

    // A full one-choice group: a click on the second selects it alone.
    bar.resize(1000, 27);
    peer.move(peer.group(0)->Items[0]->Width() + 8, 10);
    peer.click();
    EXPECT_EQ(selected(0), QList<bool>({false, true, false}));
    EXPECT_EQ(ev.items.value(0), peer.group(0)->Items[1]);

    // Collapsed, each group's menu picks the entry chosen, by its place.
    peer.group(0)->State = 0;
    peer.group(1)->State = 0;
    MenuSeam menu;
    struct Step {
        int group, choose;
        QList<bool> after;
    };
    const Step steps[] = {
        {0, 0, {true, false, false}},
        {1, 1, {false, true, false}},
        {1, 0, {true, true, false}},
    };
    for (const Step& s : steps) {
        ev.items.clear();
        menu.choose = s.choose;
        peer.move(s.group == 0 ? 1 : peer.group(0)->Width(0) + 15 + 1, 10);
        ASSERT_TRUE(peer.overPopup());
        peer.click();
        EXPECT_EQ(selected(s.group), s.after) << s.group << " " << s.choose;
        ASSERT_EQ(ev.items.size(), 1);
        EXPECT_EQ(ev.items[0], peer.group(s.group)->Items[s.choose]);
    }
}
