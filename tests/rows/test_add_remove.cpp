// Adding and removing criteria rows with the row buttons: which rows stay, with which values,
// the captions and the window's height, also when a button is pressed during a fade.
#include "RowsTestSupport.h"

#include "app/GlobalProperties.h"
#include "controls/hud/HUDPopupMenu.h"
#include "platform/datetime/DateValue.h"

#include <memory>
#include <vector>

namespace {

// Presses row buttons, steps the fades by hand and compares what is left with a snapshot taken
// beforehand. prepare() shows some rows, fills all five with distinct values and stores a
// signature of each; expectRows() then checks each line in view against the old row it should now
// hold. prepare() has to come first, and settleFades() has to run between a press and
// expectRows(), which also demands that no fade timer is running. Some tests call the slide
// functions directly, with no button or fade involved. Expected heights grow by 30 per row, from
// 100 for one to 190 for four, and stay there for five.
int heightFor(int rows) {
    return rows >= 4 ? 190 : 70 + 30 * rows;
}

// What a row holds, in the terms the search reads.
QString signature(const Rows::CriteriaRow& r, const std::shared_ptr<const DateValue>& date) {
    // Prepared row 2 gives "3/1//2//date 2/" followed by its date; a null date leaves the last
    // part empty. The size and period units are not included, so a test that cares about them has
    // to compare them itself.
    return QString("%1/%2/%3/%4/%5/%6/%7")
        .arg(r.Filter1->ListIndex())
        .arg(r.Filter2->ListIndex())
        .arg(r.ToSearchText->text(), r.ToSearchFileSize->text(), r.ToSearchPeriod->text(),
             r.ToSearchDate->text(), date ? date->toString() : QString());
}

class RowsAddRemove : public RowsTest {
protected:
    // Rows 1..n shown, each with values of its own and a date of its own.
    void prepare(int n) {
        // The rows are shown first because adding a row resets its kind and clears its name text,
        // which would wipe values set earlier.
        showRows(n);
        struct V {
            qint32 kind, op;
            const char *name, *size, *count;
        };
        // Entry 0 is a filler, so that the index equals the row number.
        const V values[6] = {{},
                             {0, 0, "a", "", ""},
                             {3, 1, "", "2", ""},
                             {0, 2, "c", "", ""},
                             {1, 3, "", "", "4"},
                             {2, 1, "e", "", ""}};
        // Rows beyond n are filled too, so a value that leaks in from a row out of view shows up
        // as a wrong signature.
        for (int i = 1; i <= 5; ++i) {
            const Rows::CriteriaRow& r = row(i);
            // The kind goes before the operator: choosing a kind puts the operator back to 0.
            r.Filter1->setListIndex(values[i].kind);
            r.Filter2->setListIndex(values[i].op);
            r.ToSearchText->setText(values[i].name);
            r.ToSearchFileSize->setText(values[i].size);
            r.ToSearchPeriod->setText(values[i].count);
            r.ToSearchDate->setText(QString("date %1").arg(i));
            // The stored dates count from 0, so row 3 has its date, 3 March 2023, in slot 2.
            GlobalProperties::ToSearchDateSeconds[i - 1] =
                std::make_shared<const DateValue>(2020 + i, i, i);
        }
        for (int i = 1; i <= 5; ++i)
            before[i] = sig(i);
    }
    QString sig(int n) const {
        return signature(row(n), GlobalProperties::ToSearchDateSeconds[n - 1]);
    }

    // The rows in view, their values and the buttons agree with `kept` (old row numbers).
    void expectRows(const std::vector<int>& kept) {
        const int m = int(kept.size());
        EXPECT_EQ(GlobalMethods::CountRows(), m);
        EXPECT_EQ(height(), heightFor(m));
        for (int i = 1; i <= m; ++i)
            EXPECT_EQ(sig(i), before[kept[i - 1]]) << "row " << i;
        for (int n = m + 1; n <= 5; ++n)
            EXPECT_FALSE(shown(row(n).Filter1)) << "row " << n;
        for (int k = 1; k <= 4; ++k) {
            // A button below the window's bottom edge may still count as shown, so its position is
            // compared with the height as well.
            const bool inView = shown(button(k)) && button(k)->y() < height();
            if (k < m) {
                EXPECT_TRUE(inView) << "button " << k;
                EXPECT_EQ(caption(k), "-") << "button " << k;
            } else if (k == m) {
                // The last row in view offers "+". With five rows this branch is never reached, as
                // there are four buttons, and all of them must read "-".
                EXPECT_TRUE(inView) << "button " << k;
                EXPECT_EQ(caption(k), "+") << "button " << k;
            } else {
                EXPECT_FALSE(inView) << "button " << k;
            }
        }
        for (fw::Timer* t : fadeTimers())
            EXPECT_FALSE(isRunning(t)) << t->objectName().toStdString();
    }

    // Signatures by old row number, 1 to 5; entry 0 is unused.
    QString before[6];
};

// One press of "-" from a settled state. Button k removes row k + 1, so {3, 1, {1, 3}, 160} drops
// row 2 and moves old row 3 up.
struct OnePress {
    int rows;   // shown before
    int button; // pressed
    std::vector<int> kept;
    int heightAtOnce;
};

} // namespace

TEST_F(RowsAddRemove, MinusRemovesItsRowInPlaceOrBySlidingTheRowsBelowUp) {
    const OnePress cases[] = {
        {2, 1, {1}, 100},          {3, 1, {1, 3}, 160},    {4, 1, {1, 3, 4}, 190},
        {5, 1, {1, 3, 4, 5}, 190}, {3, 2, {1, 2}, 130},    {4, 2, {1, 2, 4}, 190},
        {5, 2, {1, 2, 4, 5}, 190}, {4, 3, {1, 2, 3}, 160}, {5, 3, {1, 2, 3, 5}, 190},
        {5, 4, {1, 2, 3, 4}, 190},
    };
    for (const OnePress& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, button " << c.button);
        fresh();
        prepare(c.rows);
        press(c.button);
        // The fading row still counts; the freed line's button already offers "+".
        EXPECT_EQ(GlobalMethods::CountRows(), c.rows);
        // Removing the last row shrinks the window at once: 4 rows and button 3 give 160. Removing
        // a row further up keeps the height until the fade ends: 3 rows and button 1 stay at 160
        // and settle at 130.
        EXPECT_EQ(height(), c.heightAtOnce);
        EXPECT_EQ(caption(c.rows - 1), "+");
        settleFades();
        expectRows(c.kept);
    }
}

TEST_F(RowsAddRemove, PressesDuringAFadeActOnTheSettledRows) {
    struct Sequence {
        const char* what;
        int rows;
        std::vector<int> presses;
        std::vector<int> kept;
    };
    const Sequence cases[] = {
        // Row 5 fades out in place when "-" beside row 3 comes: row 5's values stay gone.
        {"minus during an in-place fade-out", 5, {4, 2}, {1, 2, 4}},
        // The slid-up row 2 is removed again while row 3 still fades out.
        {"minus twice on one button", 3, {1, 1}, {1}},
        {"minus twice on a slide", 5, {1, 1}, {1, 4, 5}},
        {"minus during a fade-in of the row", 2, {2, 2}, {1, 2}},
    };
    for (const Sequence& s : cases) {
        SCOPED_TRACE(s.what);
        fresh();
        prepare(s.rows);
        for (int k : s.presses)
            press(k);
        settleFades();
        expectRows(s.kept);
    }
}

TEST_F(RowsAddRemove, PlusWhileTheRowFadesOutBringsItBackOpaqueAndEmpty) {
    prepare(2);
    press(1);
    // fadeTimers() lists the up and down timers in pairs, so index 1 is the fade-out belonging to
    // button 1.
    emit fadeTimers()[1]->Action(); // one fade-out tick of row 2
    press(1);
    settleFades();
    const Rows::CriteriaRow& r = row(2);
    EXPECT_EQ(GlobalMethods::CountRows(), 2);
    EXPECT_EQ(height(), 130);
    EXPECT_EQ(caption(1), "-");
    // Row 2 was prepared as a size row (kind 3); index 1 shows that it came back as a newly added
    // row and not with its old values.
    EXPECT_EQ(r.Filter1->ListIndex(), 1);
    EXPECT_EQ(r.ToSearchText->text(), "");
    EXPECT_EQ(r.Filter1->Transparency, 0);
    EXPECT_DOUBLE_EQ(r.ToSearchDate->alphaValue(), 1.0);
    for (fw::Timer* t : fadeTimers())
        EXPECT_FALSE(isRunning(t)) << t->objectName().toStdString();
}

TEST_F(RowsAddRemove, AddedRowsAreModificationDateRowsButRowFiveTakesRowFour) {
    showRows(4);
    for (int n = 2; n <= 4; ++n)
        EXPECT_EQ(row(n).Filter1->ListIndex(), 1) << "row " << n;
    EXPECT_EQ(height(), 190);
    // Row 4 gets a kind other than the usual 1, so that row 5 taking it over can be told from the
    // default.
    row(4).Filter1->setListIndex(3);
    row(5).ToSearchText->setText("left over");
    press(4);
    EXPECT_EQ(height(), 190);
    EXPECT_EQ(caption(4), "-");
    const Rows::CriteriaRow& r = row(5);
    EXPECT_EQ(r.Filter1->ListIndex(), 3);
    EXPECT_EQ(r.Filter2->Text(), "Is less than");
    EXPECT_TRUE(shown(r.ToSearchFileSize));
    EXPECT_TRUE(shown(r.ToSearchSizeSetting));
    EXPECT_EQ(r.ToSearchText->text(), "");
    settleFades();
    EXPECT_DOUBLE_EQ(r.ToSearchFileSize->alphaValue(), 1.0);
    EXPECT_EQ(GlobalMethods::CountRows(), 5);
}

TEST_F(RowsAddRemove, RowOutsideOneToFourChangesNothing) {
    prepare(3);
    // Numbers without a row button must still return true, start no fade and leave all three rows
    // as they were.
    for (qint32 n : {0, 5, -1})
        EXPECT_TRUE(GlobalMethods::Row(n));
    settleFades();
    expectRows({1, 2, 3});
}

TEST_F(RowsAddRemove, SlideMovesKindOperatorTextsUnitsAndDate) {
    prepare(5);
    // The units are set and compared on their own because the signature leaves them out.
    row(5).ToSearchSizeSetting->setListIndex(3);
    row(5).ToSearchPeriodSetting->setListIndex(4);
    before[5] = sig(5);
    GlobalMethods::Slide2();
    EXPECT_EQ(sig(4), before[5]);
    // The slide copies: row 5 still holds its values after row 4 has received them.
    EXPECT_EQ(sig(5), before[5]);
    EXPECT_EQ(row(4).ToSearchSizeSetting->ListIndex(), 3);
    EXPECT_EQ(row(4).ToSearchPeriodSetting->ListIndex(), 4);
}

TEST_F(RowsAddRemove, WithinLastRowMovedUpKeepsItsLayout) {
    prepare(4); // row 4: modification date, "Within last", count 4; row 3 a name row
    GlobalMethods::Slide3();
    const Rows::CriteriaRow& r = row(3);
    // The operator has to survive the change of kind. Row 3 goes from kind 0 to kind 1, which
    // resets the operator to 0, yet it must end at 3.
    EXPECT_EQ(sig(3), before[4]);
    EXPECT_EQ(r.Filter2->Text(), "Within last");
    EXPECT_EQ(r.Background->width(), 48);
    EXPECT_TRUE(shown(r.ToSearchPeriod));
    EXPECT_TRUE(shown(r.ToSearchPeriodSetting));
    EXPECT_FALSE(shown(r.ToSearchDate));
    EXPECT_FALSE(shown(r.ToSearchText));
}

TEST_F(RowsAddRemove, SlideIntoTheAbsentRowFourLeavesNothingOfItInView) {
    prepare(3);
    // Row 5 holds a "Within last" count; row 4 is absent.
    row(5).Filter1->setListIndex(1);
    row(5).Filter2->setListIndex(3);
    GlobalMethods::Slide4();
    const Rows::CriteriaRow& r = row(4);
    EXPECT_EQ(r.Filter2->ListIndex(), 3);
    for (const QWidget* c : {static_cast<const QWidget*>(r.ToSearchPeriod),
                             static_cast<const QWidget*>(r.ToSearchPeriodSetting),
                             static_cast<const QWidget*>(r.ToSearchFileSize),
                             static_cast<const QWidget*>(r.ToSearchSizeSetting)})
        EXPECT_FALSE(shown(c)) << c->objectName().toStdString();
    // The name and date fields may stay visible on an absent row's line as long as they are fully
    // transparent.
    for (const HUDTextField* f : {r.ToSearchText, r.ToSearchDate})
        if (shown(f)) {
            EXPECT_DOUBLE_EQ(f->alphaValue(), 0.0);
        }
}

TEST_F(RowsAddRemove, SearchDuringAFadeOutStillReadsTheFadingRow) {
    prepare(3);
    press(2);
    EXPECT_EQ(GlobalMethods::CountRows(), 3);
    // Index 3 is the fade-out behind button 2, which is the one fading row 3.
    emit fadeTimers()[3]->Action();
    EXPECT_EQ(GlobalMethods::CountRows(), 3);
    settleFades();
    EXPECT_EQ(GlobalMethods::CountRows(), 2);
}
