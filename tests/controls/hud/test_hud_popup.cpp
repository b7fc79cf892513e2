// The HUD pop-up: rows in one CR-joined text, the guarded ListIndex write, the menu and its
// choice, the painting, and the calendar's variant placed beside the calendar window.
#include "FlatSkins.h"
#include "MenuSeam.h"

#include "controls/hud/HUDMenuAnchors.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenu1.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class HudPopup : public ::testing::Test {
protected:
    void SetUp() override {
        flat::install();
        HUDMenuAnchors::setMainWindowOrigin([] { return std::optional<QPoint>(QPoint(300, 200)); });
        HUDMenuAnchors::setCalendarOrigin([] { return std::optional<QPoint>(QPoint(500, 300)); });
    }
    void TearDown() override {
        HUDMenuAnchors::setMainWindowOrigin({});
        HUDMenuAnchors::setCalendarOrigin({});
    }
    // A popup as a window creates it: rows stored, ListIndex written, then opened.
    static void create(HUDPopupCore& p, const QString& rows, int listIndex = 0) {
        p.InitialValue = rows;
        p.setListIndex(listIndex);
        p.runOpen();
    }
    // Presses the popup, letting `seam` answer the menu.
    static void press(HUDPopupCore& p) { QTest::mouseClick(&p, Qt::LeftButton, {}, QPoint(5, 5)); }
};

} // namespace

TEST_F(HudPopup, RowsAreTheFieldsOfOneCarriageReturnJoinedText) {
    const struct {
        const char* rows;
        int count;
        int n;
        const char* row;
    } cases[] = {
        {"", 0, 0, ""},
        {"K\rKB\rMB\rGB", 4, 3, "GB"},
        {"K\rKB\rMB\rGB", 4, 4, ""},
        {"K\rKB\rMB\rGB", 4, -1, ""},
        {"A\r", 2, 1, ""}, // a trailing return makes an empty last row
    };
    for (const auto& c : cases) {
        HUDPopupMenu p;
        p.InitialValue = c.rows;
        EXPECT_EQ(p.rowCount(), c.count) << c.rows;
        EXPECT_EQ(p.row(c.n), c.row) << c.rows << " row " << c.n;
    }
}

TEST_F(HudPopup, OpenShowsTheSelectedRowAndCounts) {
    HUDPopupMenu p;
    create(p, "Name\rSize", 1);
    EXPECT_EQ(p.Text(), "Size");
    EXPECT_EQ(p.ListCount, 2);
}

TEST_F(HudPopup, AddRowJoinsAndShowsOnlyTheFirstRow) {
    HUDPopupMenu p;
    create(p, "", 5);
    QSignalSpy change(&p, &HUDPopupMenu::Change);
    p.AddRow(""); // an empty row on no rows leaves no rows
    EXPECT_EQ(p.ListCount, 0);
    p.AddRow("All Volumes"); // shown at once, whatever ListIndex holds
    p.AddRow("Folder");
    EXPECT_EQ(p.Text(), "All Volumes");
    EXPECT_EQ(p.ListIndex(), 5);
    EXPECT_EQ(p.ListCount, 2);
    p.AddRow(""); // on rows: an empty last row
    EXPECT_EQ(p.ListCount, 3);
    EXPECT_EQ(change.count(), 0);

    p.setListIndex(1);
    p.InitialValue = "X\rY"; // a direct store refreshes nothing ...
    EXPECT_EQ(p.Text(), "Folder");
    p.AddRows({}); // ... until AddRows, even with nothing to add
    EXPECT_EQ(p.Text(), "Y");
    EXPECT_EQ(p.ListCount, 2);
}

TEST_F(HudPopup, ListIndexWriteStoresAnyValueAndAlwaysRaisesChange) {
    HUDPopupMenu p;
    create(p, "A\rB");
    QSignalSpy change(&p, &HUDPopupMenu::Change);
    for (int v : {1, 1, -1, 2}) {
        p.setListIndex(v);
        EXPECT_EQ(p.ListIndex(), v);
        EXPECT_EQ(p.Text(), v == 1 ? "B" : "");
    }
    EXPECT_EQ(change.count(), 4);

    // Out of range: no row carries the tick at the next press.
    MenuSeam seam;
    press(p);
    EXPECT_EQ(seam.checks, QList<bool>({false, false}));
}

TEST_F(HudPopup, AWriteFromItsOwnChangeIsDropped) {
    HUDPopupMenu p;
    create(p, "A\rB\rC\rD");
    HUDPopupMenu other;
    create(other, "x\ry");
    int changes = 0;
    QObject::connect(&p, &HUDPopupMenu::Change, [&] {
        ++changes;
        p.setListIndex(3);     // dropped: the guard is up
        other.setListIndex(1); // another popup is not affected
    });
    p.setListIndex(1);
    EXPECT_EQ(p.ListIndex(), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(p.IsActionEvent);
    EXPECT_EQ(other.ListIndex(), 1);
}

TEST_F(HudPopup, TheGuardComesDownWhenTheHandlerThrows) {
    HUDPopupMenu p;
    create(p, "A\rB");
    auto c = QObject::connect(&p, &HUDPopupMenu::Change, [] { throw std::runtime_error("x"); });
    EXPECT_THROW(p.setListIndex(1), std::runtime_error);
    QObject::disconnect(c);
    EXPECT_FALSE(p.IsActionEvent);
    p.setListIndex(0);
    EXPECT_EQ(p.ListIndex(), 0);
}

TEST_F(HudPopup, DeleteAllRowsRaisesChangeBeforeRecounting) {
    HUDPopupMenu p;
    create(p, "A\rB\rC", 2);
    struct Seen {
        int index;
        QString text;
        int count;
    };
    QList<Seen> seen;
    QObject::connect(&p, &HUDPopupMenu::Change, [&] {
        seen.append({p.ListIndex(), p.Text(), p.ListCount});
    });
    p.DeleteAllRows();
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].index, 0);
    EXPECT_EQ(seen[0].text, "");
    EXPECT_EQ(seen[0].count, 3);
    EXPECT_EQ(p.ListCount, 0);
}

TEST_F(HudPopup, DeleteAllRowsFromItsOwnChangeKeepsTheIndex) {
    // How the criteria rows refill an operator popup from its own handler.
    HUDPopupMenu p;
    create(p, "A\rB\rC");
    int changes = 0;
    QObject::connect(&p, &HUDPopupMenu::Change, [&] {
        if (++changes == 1) p.DeleteAllRows();
    });
    p.setListIndex(2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(p.InitialValue, "");
    EXPECT_EQ(p.ListIndex(), 2);
    EXPECT_EQ(p.ListCount, 0);
}

TEST_F(HudPopup, MenuOpensBesideTheMainWindowWithTheSelectedRowTicked) {
    QWidget window;
    HUDPopupMenu p(&window);
    p.setGeometry(172, 11, 114, 20);
    create(p, "Name\rSize\rIs Alias", 1);
    QSignalSpy change(&p, &HUDPopupMenu::Change);
    MenuSeam seam;
    bool pushedWhileOpen = false;
    seam.whileOpen = [&] { pushedWhileOpen = p.Pushed; };

    press(p); // dismissed
    EXPECT_EQ(seam.at, QPoint(474, 217));
    EXPECT_EQ(seam.texts, QStringList({"Name", "Size", "Is Alias"}));
    EXPECT_EQ(seam.checks, QList<bool>({false, true, false}));
    EXPECT_TRUE(pushedWhileOpen);
    EXPECT_FALSE(p.Pushed);
    EXPECT_EQ(change.count(), 0);

    seam.choose = 2;
    press(p);
    EXPECT_EQ(p.ListIndex(), 2);
    EXPECT_EQ(p.Text(), "Is Alias");
    EXPECT_EQ(change.count(), 1);
    press(p); // the selected row again: Change again
    EXPECT_EQ(change.count(), 2);
}

TEST_F(HudPopup, AWriteFromAMenuChoicesChangeIsApplied) {
    HUDPopupMenu p;
    create(p, "A\rB\rC");
    int changes = 0;
    QObject::connect(&p, &HUDPopupMenu::Change, [&] {
        if (++changes == 1) p.setListIndex(0);
    });
    MenuSeam seam;
    seam.choose = 2;
    press(p);
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(p.ListIndex(), 0);
}

TEST_F(HudPopup, TheChosenRowIsSelectedEvenWhenAnEarlierRowHasItsText) {
    // Two volumes with one label: the one chosen is the one selected.
    HUDPopupMenu p;
    create(p, "All Volumes\rFolder\r-\rusb  (SS)\rUSB  (SS)");
    MenuSeam seam;
    seam.choose = 4;
    press(p);
    EXPECT_EQ(p.ListIndex(), 4);
    press(p);
    EXPECT_EQ(seam.checks, QList<bool>({false, false, false, false, true}));
}

TEST_F(HudPopup, TheDashRowIsASeparatorThatCannotBeChosen) {
    HUDPopupMenu p;
    create(p, "All Volumes\rFolder\r-\rDisk", 3);
    QSignalSpy change(&p, &HUDPopupMenu::Change);
    MenuSeam seam;
    seam.choose = 2;
    press(p);
    EXPECT_EQ(p.ListIndex(), 3);
    EXPECT_EQ(change.count(), 0);
}

TEST_F(HudPopup, PaintsTheSkinAndElidesItsText) {
    const struct {
        int width;
        const char* runs;
    } cases[] = {
        {114, "L0-5 M6-94 R95-113"},
        {50, "L0-5 M6-30 R31-49"},
        {20, "L0-0 R1-19"}, // below 26: no tile
    };
    for (const auto& c : cases) {
        QWidget parent;
        HUDPopupMenu p(&parent);
        p.resize(c.width, 20);
        EXPECT_EQ(flat::runs(flat::shot(p), 1), c.runs) << c.width;
    }

    // The text stays left of Width - 25 + 10 whatever its length, and greys when disabled.
    QWidget parent;
    HUDPopupMenu p(&parent);
    p.resize(50, 20);
    create(p, QString(20, QChar(0x2588)));
    auto textColumns = [&](const QColor& colour) {
        const QImage img = flat::shot(p);
        int last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y)
                if (img.pixelColor(x, y) == colour) last = x;
        return last;
    };
    const int last = textColumns(QColor(240, 240, 240));
    EXPECT_GE(last, 10);
    EXPECT_LT(last, 35);
    p.setEnabled(false);
    EXPECT_EQ(textColumns(QColor(240, 240, 240)), -1);
    EXPECT_GE(textColumns(QColor(140, 140, 140)), 10);
}

TEST_F(HudPopup, PaintsAtItsTransparency) {
    QWidget parent;
    HUDPopupMenu p(&parent);
    p.resize(114, 20);
    p.Transparency = 80;
    EXPECT_NEAR(flat::shot(p).pixelColor(1, 1).alpha(), 51, 1);
}

TEST_F(HudPopup, CalendarPopupsOpenBesideTheCalendarWindow) {
    QWidget calendar;
    HUDPopupMenu1 month(&calendar), year(&calendar);
    month.setGeometry(13, 13, 100, 20);
    year.setGeometry(119, 13, 60, 20);
    create(month, "January\rFebruary\rMarch");
    create(year, "1980\r1981");
    MenuSeam seam;
    press(month);
    EXPECT_EQ(seam.at, QPoint(515, 319));
    press(year);
    EXPECT_EQ(seam.at, QPoint(621, 319));

    // Moving the main window moves nothing here; moving the calendar does.
    HUDMenuAnchors::setMainWindowOrigin([] { return std::optional<QPoint>(QPoint(0, 0)); });
    HUDMenuAnchors::setCalendarOrigin([] { return std::optional<QPoint>(QPoint(40, 50)); });
    press(month);
    EXPECT_EQ(seam.at, QPoint(55, 69));

    // The rest is the common pop-up: a choice selects and raises Change.
    QSignalSpy change(&month, &HUDPopupMenu1::Change);
    seam.choose = 1;
    press(month);
    EXPECT_EQ(month.Text(), "February");
    EXPECT_EQ(change.count(), 1);
}

TEST_F(HudPopup, WithoutAnAnchorTheMenuOpensBesideItsOwnWindow) {
    HUDMenuAnchors::setMainWindowOrigin({});
    QWidget window;
    window.move(30, 40);
    HUDPopupMenu p(&window);
    p.setGeometry(10, 20, 114, 20);
    create(p, "A");
    MenuSeam seam;
    press(p);
    EXPECT_EQ(seam.at, window.mapToGlobal(QPoint(12, 26)));
}
