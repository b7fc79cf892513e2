// The scope bar's programming interface: groups and items by name, selection rules, refusals.
#include "ScopeBarPeer.h"

#include <gtest/gtest.h>

namespace {

// Registered once for the whole binary.
const auto* const kSkins = ::testing::AddGlobalTestEnvironment(new FlatSkinsEnvironment);

QStringList titles(const QList<RvScopeBarItemPtr>& items) {
    QStringList t;
    for (const auto& i : items)
        t.append(i->Title);
    return t;
}

// Titles come back in the order of Items, so a comparison with a list checks the order as well as
// the choice.
QStringList selectedIn(const RvScopeBarGroup& g) {
    QStringList t;
    for (const auto& i : g.Items)
        if (i->Selected) t.append(i->Title);
    return t;
}

} // namespace

// Names are compared without letter case, and a refused call leaves the existing groups alone.
// "KIND" clashes with "Kind" and the empty name is refused, so one of the three appended groups
// remains.
TEST(ScopeBarModel, GroupNamesAreNonEmptyAndUniqueLetterCaseAside) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("Kind", 0, "Kind:");
    bar.AppendGroup("KIND", 1, "Other");
    bar.AppendGroup("", 1, "Empty");
    // Stops the test here if the count is wrong, because the lines below index group 0. Mode 0 and
    // the title "Kind:" then show that the refused "KIND" call overwrote nothing.
    ASSERT_EQ(peer.groups().size(), 1);
    EXPECT_EQ(peer.group(0)->Mode, 0);
    EXPECT_EQ(peer.group(0)->Title, "Kind:");
    EXPECT_EQ(peer.group(0)->State, 2);

    // Starting from Kind alone, index 0 puts First in front, -1 is refused, "kind" is a duplicate,
    // and 9 lies past the two groups and so appends Last.
    bar.InsertGroup(0, "First", 1, "");
    bar.InsertGroup(-1, "Negative", 1, "");
    bar.InsertGroup(0, "kind", 1, "");
    bar.InsertGroup(9, "Last", 1, "");
    QStringList names;
    for (const auto& g : peer.groups())
        names.append(g->Name);
    EXPECT_EQ(names, QStringList({"First", "Kind", "Last"}));

    // Removal ignores letter case too, so "KIND" takes out Kind. The unknown name changes nothing,
    // which leaves two of the three groups.
    bar.RemoveGroup("KIND");
    bar.RemoveGroup("missing");
    EXPECT_EQ(peer.groups().size(), 2);
}

// Mode 0 is the one-choice group: its first appended item becomes selected and later ones do not
// disturb that. Mode 1 selects nothing by itself.
TEST(ScopeBarModel, AppendItemSelectsOnlyTheFirstOfAOneChoiceGroup) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("one", 0, "");
    bar.AppendGroup("many", 1, "");
    bar.AppendItem("one", makeItem("A"));
    bar.AppendItem("one", makeItem("B"));
    bar.AppendItem("many", makeItem("A")); // same title in another group is fine
    bar.AppendItem("many", makeItem("B"));
    EXPECT_EQ(selectedIn(*peer.group(0)), QStringList({"A"}));
    EXPECT_TRUE(selectedIn(*peer.group(1)).isEmpty());
    EXPECT_EQ(titles(peer.group(1)->Items), QStringList({"A", "B"}));
}

TEST(ScopeBarModel, RefusedItemsLeaveTheBarAsItWas) {
    // With no group at all, the named group cannot be found and the item is dropped.
    RvScopeBar empty;
    empty.AppendItem("g", makeItem("A"));
    EXPECT_TRUE(empty.SelectedItems().isEmpty());

    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("g", 1, "");
    const RvScopeBarItemPtr hidden = makeItem("Hidden");
    bar.AppendItem("g", hidden);
    // The same object a second time is refused by identity, not by title; the separate items with
    // equal titles further down are accepted.
    bar.AppendItem("g", hidden);
    bar.AppendItem("g", nullptr);
    bar.AppendItem("nope", makeItem("Other"));
    // Inserting follows the same refusals as appending: an object already in the group, a negative
    // index and a null item all leave the list unchanged.
    bar.InsertItem("g", hidden, 0);
    bar.InsertItem("g", makeItem("Neg"), -1);
    bar.InsertItem("g", nullptr, 0);
    EXPECT_EQ(titles(peer.group(0)->Items), QStringList({"Hidden"}));

    // Another item with the same title is a second item, found by title after the first.
    bar.AppendItem("g", makeItem("hidden"));
    bar.InsertItem("g", makeItem("HIDDEN"), 0);
    EXPECT_EQ(titles(peer.group(0)->Items), QStringList({"HIDDEN", "Hidden", "hidden"}));
    // Matching by title ignores letter case and stops at the first hit. All three items match
    // "hidden", and only the front one, "HIDDEN", goes.
    bar.RemoveItem("hidden", "g");
    EXPECT_EQ(titles(peer.group(0)->Items), QStringList({"Hidden", "hidden"}));
}

// The selection stays with the item, not with the index: B is selected while it is alone at index
// 0 and is still selected at index 1 once A stands in front of it.
TEST(ScopeBarModel, InsertItemPlacesOrAppends) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("one", 0, "");
    bar.InsertItem("one", makeItem("B"), 0); // empty mode 0 group: appended, so selected
    bar.InsertItem("one", makeItem("A"), 0); // in front, selects nothing
    bar.InsertItem("one", makeItem("C"), 7); // past the end: appended
    EXPECT_EQ(titles(peer.group(0)->Items), QStringList({"A", "B", "C"}));
    EXPECT_EQ(selectedIn(*peer.group(0)), QStringList({"B"}));
}

// In mode 0, selecting an item clears the others, and deselecting is ignored. In mode 1 each item
// changes on its own. Item titles and group names are both matched without letter case.
TEST(ScopeBarModel, SetItemSelectedFollowsTheGroupMode) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("one", 0, "");
    bar.AppendGroup("many", 1, "");
    for (const char* t : {"A", "B", "C"}) {
        bar.AppendItem("one", makeItem(t));
        bar.AppendItem("many", makeItem(t));
    }
    bar.SetItemSelected("a", "ONE", false); // a one-choice group cannot be emptied
    EXPECT_EQ(selectedIn(*peer.group(0)), QStringList({"A"}));
    bar.SetItemSelected("c", "one", true);
    EXPECT_EQ(selectedIn(*peer.group(0)), QStringList({"C"}));

    // B and C go on, B goes off again, and the unknown title selects nothing, so C alone remains.
    bar.SetItemSelected("B", "many", true);
    bar.SetItemSelected("C", "many", true);
    bar.SetItemSelected("B", "many", false);
    bar.SetItemSelected("missing", "many", true);
    EXPECT_EQ(selectedIn(*peer.group(1)), QStringList({"C"}));

    // Groups left to right, items in order; the very objects.
    const auto selected = bar.SelectedItems();
    // Guards the two index reads below; one item comes from each group.
    ASSERT_EQ(selected.size(), 2);
    EXPECT_EQ(selected[0], peer.group(0)->Items[2]);
    EXPECT_EQ(selected[1], peer.group(1)->Items[2]);
}

// A was selected as the first item appended. Removing it does not pass the selection on to B, so a
// one-choice group can hold items with none selected, and callers must allow for that.
TEST(ScopeBarModel, RemovingTheSelectedItemLeavesNoneSelected) {
    RvScopeBar bar;
    RvScopeBarTestPeer peer(bar);
    bar.AppendGroup("one", 0, "");
    bar.AppendItem("one", makeItem("A"));
    bar.AppendItem("one", makeItem("B"));
    bar.RemoveItem("a", "one");
    // A group name that is not found removes nothing, so B stays.
    bar.RemoveItem("B", "missing");
    EXPECT_EQ(titles(peer.group(0)->Items), QStringList({"B"}));
    EXPECT_TRUE(bar.SelectedItems().isEmpty());
}

// Five items go into a mode 1 group, where appending selects none of them, not even the first.
TEST(ScopeBarModel, TheResultsWindowsBarStartsWithNothingSelected) {
    RvScopeBar bar;
    bar.AppendGroup("hide", 1, "");
    for (const char* t : {"Invisible", "Alias", "Packages", "Trash", "Duplicates"})
        bar.AppendItem("hide", makeItem(t));
    EXPECT_TRUE(bar.SelectedItems().isEmpty());
}
