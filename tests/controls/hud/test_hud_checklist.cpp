// The volume checklist: the kept menu and its ticks, and the toggle by menu choice.
#include "FlatSkins.h"
#include "MenuSeam.h"

#include "controls/hud/HUDMenuAnchors.h"
#include "controls/hud/HUDPopupMenuNew.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test starts from an opened checklist with a title in row 0 and three volumes in rows 1 to
// 3. The title is stored before opening and the volumes are added after it, so the tests see rows
// joining a menu that already exists. Tests then press the list while a MenuSeam supplies the
// choice, and read the result back from the menu's own ticks.
class HudChecklist : public ::testing::Test {
protected:
    void SetUp() override {
        flat::install();
        // A fixed origin makes the menu's point predictable without showing a real main window.
        HUDMenuAnchors::setMainWindowOrigin([] { return std::optional<QPoint>(QPoint(300, 200)); });
        list = new HUDPopupMenuNew(&window);
        list->setGeometry(172, 11, 114, 20);
        // As the main window creates it, then the application's opening step.
        list->InitialValue = "Volumes";
        list->setListIndex(0);
        list->runOpen();
        for (const char* v : {"/  (FS)", "Data  (FS)", "USB  (SS)"})
            list->AddRow(v);
    }
    // The origin is set through a static call and would outlast the fixture, so it is taken away
    // again for the next test.
    void TearDown() override { HUDMenuAnchors::setMainWindowOrigin({}); }

    // Reads the kept menu directly, so it needs a list that has been opened. Index 0 is the title,
    // volumes start at 1.
    QList<bool> ticks() const {
        QList<bool> t;
        for (int i = 0; i < list->MyMenu->Count(); ++i)
            t.append(list->MyMenu->Item(i)->Checked);
        return t;
    }
    // Needs a live MenuSeam, whose choose value decides the row.
    void press() { QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(5, 5)); }

    QWidget window;
    // Owned by window as its child, so it is never deleted here.
    HUDPopupMenuNew* list = nullptr;
};

} // namespace

TEST_F(HudChecklist, StartsWithEveryVolumeTickedAndShowsTheTitle) {
    EXPECT_EQ(list->ListCount, 4);
    EXPECT_EQ(ticks(), QList<bool>({false, true, true, true}));
    EXPECT_EQ(list->MyMenu->Item(3)->Text, "USB  (SS)");
    EXPECT_EQ(list->Text(), "Volumes");
    EXPECT_EQ(list->ListIndex(), 0);
}

TEST_F(HudChecklist, ChoosingARowTogglesItAndRaisesChange) {
    QSignalSpy change(list, &HUDPopupMenuNew::Change);
    MenuSeam seam;
    // The steps build on each other: ticks carry over from one row to the next and changes is the
    // running total. Choosing 2 twice clears and restores the Data tick, giving two Changes.
    const struct {
        int choose;
        QList<bool> ticks;
        int listIndex;
        int changes;
    } steps[] = {
        {2, {false, true, false, true}, 2, 1}, {2, {false, true, true, true}, 2, 2},
        {0, {false, true, true, true}, 2, 3},  // the title: no tick, still Change
        {-1, {false, true, true, true}, 2, 3}, // dismissed: nothing
        {1, {false, false, true, true}, 1, 4},
    };
    for (const auto& s : steps) {
        seam.choose = s.choose;
        press();
        EXPECT_EQ(ticks(), s.ticks) << "choice " << s.choose;
        EXPECT_EQ(list->ListIndex(), s.listIndex);
        EXPECT_EQ(change.count(), s.changes);
        EXPECT_FALSE(list->Pushed);
        EXPECT_EQ(list->Text(), "Volumes");
    }
    // The window origin plus the list's position plus an offset of 2 and 6: 300 + 172 + 2 = 474
    // and 200 + 11 + 6 = 217.
    EXPECT_EQ(seam.at, QPoint(474, 217));
    EXPECT_EQ(seam.texts, QStringList({"Volumes", "/  (FS)", "Data  (FS)", "USB  (SS)"}));
}

TEST_F(HudChecklist, OfTwoVolumesWithOneLabelTheChosenOneToggles) {
    // Differs from row 3 only in letter case. Row 4 must lose its tick while row 3 keeps its own,
    // so the toggle has to go by position and not by text.
    list->AddRow("usb  (SS)");
    MenuSeam seam;
    seam.choose = 4;
    press();
    EXPECT_EQ(ticks(), QList<bool>({false, true, true, true, false}));
}

TEST_F(HudChecklist, ListIndexWriteShowsTheRowAndLeavesTheTicks) {
    QSignalSpy change(list, &HUDPopupMenuNew::Change);
    // Unlike a menu choice, this write changes the shown text from the title to the row's.
    list->setListIndex(2);
    EXPECT_EQ(list->Text(), "Data  (FS)");
    EXPECT_EQ(change.count(), 1);
    EXPECT_EQ(ticks(), QList<bool>({false, true, true, true}));
}

TEST_F(HudChecklist, RowsAndMenuStayInStep) {
    list->DeleteAllRows();
    EXPECT_EQ(list->MyMenu->Count(), 0);
    EXPECT_EQ(list->ListCount, 0);
    // Asking about a row that no longer exists answers false.
    EXPECT_FALSE(list->RowTicked(1));
    list->AddRows({"A", "B"});
    EXPECT_EQ(list->MyMenu->Count(), 2);
    EXPECT_EQ(list->ListCount, 2);
    // The title went with the other rows, so A is now row 0 and row 1 is B.
    EXPECT_TRUE(list->RowTicked(1));
}

TEST_F(HudChecklist, RowsAddedBeforeOpeningGetTheirTicksWhenItOpens) {
    HUDPopupMenuNew early;
    early.InitialValue = "Volumes";
    early.AddRow("/  (FS)");
    early.runOpen();
    // Stops here if opening made no menu, since the next line dereferences it.
    ASSERT_TRUE(early.MyMenu);
    EXPECT_EQ(early.MyMenu->Count(), 2);
    EXPECT_FALSE(early.RowTicked(0));
    EXPECT_TRUE(early.RowTicked(1));
}
