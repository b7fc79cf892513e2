// The scope bar's collapse of groups into pop-up buttons, rightmost first, and its drawing.
#include "ScopeBarPeer.h"

#include "controls/scopebar/RvScopeBarStyle.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// Three titled groups: A and C choose one item, B toggles.
void fillThree(RvScopeBar& bar) {
    bar.AppendGroup("A", 0, "Kind");
    bar.AppendGroup("B", 1, "Show");
    bar.AppendGroup("C", 0, "Order");
    for (const char* t : {"Files", "Folders"})
        bar.AppendItem("A", makeItem(t));
    for (const char* t : {"Hidden", "Packages", "Aliases"})
        bar.AppendItem("B", makeItem(t));
    for (const char* t : {"Name", "Date"})
        bar.AppendItem("C", makeItem(t));
}

int widthOf(const RvScopeBarTestPeer& p, int group, int state) {
    return p.group(group)->Width(state);
}

} // namespace

TEST(ScopeBarLayout, CollapsesRightmostFirstAndStopsAtTheFirstFit) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    fillThree(bar);
    bar.setSmartResize(true);
    // Every group's full form is wider than its pop-up with title, which is wider without.
    for (int g = 0; g < 3; ++g) {
        ASSERT_GT(widthOf(peer, g, 2), widthOf(peer, g, 1));
        ASSERT_GT(widthOf(peer, g, 1), widthOf(peer, g, 0));
    }
    auto row = [&](int a, int b, int c) {
        return widthOf(peer, 0, a) + widthOf(peer, 1, b) + widthOf(peer, 2, c) + 2 * 15;
    };
    const struct {
        const char* what;
        int width;
        QList<int> states;
    } cases[] = {
        {"wide", row(2, 2, 2) + 40, {2, 2, 2}},
        {"exactly the full row fits", row(2, 2, 2), {2, 2, 2}},
        {"one pixel short", row(2, 2, 2) - 1, {2, 2, 1}},
        {"C and B collapsed", row(2, 1, 1), {2, 1, 1}},
        {"all with titles", row(1, 1, 1), {1, 1, 1}},
        {"C loses its title first", row(1, 1, 0), {1, 1, 0}},
        {"then B", row(1, 0, 0), {1, 0, 0}},
        {"all bare, exactly", row(0, 0, 0), {0, 0, 0}},
        {"never fits", 10, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        bar.resize(c.width, 27);
        peer.layout();
        EXPECT_EQ(peer.states(), c.states) << c.what << " at width " << c.width;
    }
}

TEST(ScopeBarLayout, ASingleGroupTakesTwoStepsAtMost) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("only", 1, "Title");
    bar.AppendItem("only", makeItem("One"));
    bar.resize(1, 27);
    peer.layout();
    EXPECT_EQ(peer.states(), QList<int>({0}));
    EXPECT_GT(peer.required(), bar.width());
}

TEST(ScopeBarLayout, AnUntitledGroupMeasuresTheSameCollapsedWithOrWithoutTitle) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("hide", 1, "");
    bar.AppendGroup("empty", 0, "Nothing");
    bar.AppendItem("hide", makeItem("Invisible"));
    EXPECT_EQ(widthOf(peer, 0, 1), widthOf(peer, 0, 0));
    // A group without items measures 0 in every state, but its 15-px space still counts.
    EXPECT_EQ(widthOf(peer, 1, 2), 0);
    EXPECT_EQ(peer.required(), widthOf(peer, 0, 2) + 15);
}

TEST(ScopeBarLayout, PopupLabelAndWidthFollowTheSelection) {
    RvScopeBarGroup g("g", 1, "");
    g.Items = {makeItem("Hidden"), makeItem("Packages")};
    EXPECT_EQ(g.PopupLabel().text, "(None)");
    g.Items[1]->Selected = true;
    EXPECT_EQ(g.PopupLabel().text, "Packages");
    const int oneWidth = g.PopupWidth();
    g.Items[0]->Selected = true;
    EXPECT_EQ(g.PopupLabel().text, "(Multiple)");

    // One selected item with an icon: the button grows by the icon's width + 5.
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    g.Items[0]->Selected = false;
    g.Items[1]->Icon = icon;
    EXPECT_EQ(g.PopupWidth(), oneWidth + 16 + 5);
    g.Items[0]->Selected = true; // two selected: no icon shown, no room for it
    EXPECT_EQ(g.PopupImage(false).width(), g.PopupWidth());
}

TEST(ScopeBarLayout, SeparatorOnlyWhereMoreThan15PixelsRemain) {
    // Two one-item untitled groups; the separator stands 10 px after the first group.
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("a", 1, "");
    bar.AppendGroup("b", 1, "");
    bar.AppendItem("a", makeItem("Hidden"));
    bar.AppendItem("b", makeItem("Trash"));
    const int first = widthOf(peer, 0, 2);
    const QColor separator(146, 146, 146);
    for (int remaining : {16, 15}) {
        bar.resize(first + remaining, 27);
        const QImage img = bar.grab().toImage();
        // The separator runs from int(27/2 - 8) to int(27/2 + 7): rows 5 to 20.
        EXPECT_EQ(img.pixelColor(first + 10, 12) == separator, remaining > 15)
            << remaining << " px remaining";
        if (remaining > 15) {
            EXPECT_EQ(img.pixelColor(first + 10, 5), separator);
            EXPECT_EQ(img.pixelColor(first + 10, 20), separator);
            EXPECT_NE(img.pixelColor(first + 10, 21), separator);
        }
    }
}

TEST(ScopeBarLayout, ItemLooksFollowSelectionThenHover) {
    auto item = makeItem("Packages");
    auto edgeAndMiddle = [](const QImage& img) {
        return std::pair{img.pixelColor(0, 1), img.pixelColor(img.width() / 2, 1)};
    };
    EXPECT_EQ(item->Image(false).size(), QSize(item->Width(), 20));
    EXPECT_EQ(edgeAndMiddle(item->Image(false)),
              std::pair(flatbar::Background, flatbar::Background));
    EXPECT_EQ(edgeAndMiddle(item->Image(true)), std::pair(flatbar::Hover, flatbar::HoverMiddle));
    item->Selected = true; // selected keeps the pressed look under the pointer
    EXPECT_EQ(edgeAndMiddle(item->Image(true)),
              std::pair(flatbar::Pressed, flatbar::PressedMiddle));
}

TEST(ScopeBarLayout, WidthsFromEdgesIconAndTitle) {
    // Edges 4 + 4 without an icon; an icon's width + 24 in their place.
    const double sw = RvScopeBarStyle::SW("Packages");
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    EXPECT_EQ(makeItem("Packages")->Width(), RvScopeBarStyle::toPx(8 + sw));
    EXPECT_EQ(makeItem("Packages", icon)->Width(), RvScopeBarStyle::toPx(16 + 24 + sw));
    EXPECT_EQ(makeItem("")->Width(), 0);
    // Pop-up: left edge 4 + label + right end 14.
    RvScopeBarGroup g("g", 1, "Show");
    g.Items = {makeItem("Packages")};
    EXPECT_EQ(g.PopupWidth(), RvScopeBarStyle::toPx(4 + RvScopeBarStyle::SW("(None)") + 14));
}

TEST(ScopeBarLayout, PopupButtonLooksPressedWhileAnItemIsSelected) {
    RvScopeBarGroup g("g", 1, "");
    g.Items = {makeItem("Hidden"), makeItem("Trash")};
    QImage none = g.PopupImage(false);
    EXPECT_EQ(none.pixelColor(none.width() - 1, 1), flatbar::Popup);
    g.Items[1]->Selected = true;
    QImage one = g.PopupImage(false);
    EXPECT_EQ(one.pixelColor(0, 1), flatbar::Pressed);
    EXPECT_EQ(one.pixelColor(one.width() - 1, 1), flatbar::Pressed);
    EXPECT_EQ(one, g.PopupImage(true)); // the pointer changes nothing
}
