// The kind switch and the date operator switch of every criteria row.
#include "RowsTestSupport.h"

#include "controls/hud/HUDPopupMenu.h"

namespace {

// Sets the kind and operator popups of the criteria rows and checks which value controls come into
// view. A kind switch refills the operator list, puts the operator back to 0 and swaps the value
// controls; for the date kinds, operator 3 then trades the date field for a count and a unit. Most
// tests show the rows first, because laying out an absent row must not put controls on its line.
// Typed values stay in their controls while these are hidden.
struct KindCase {
    qint32 kind;
    QStringList operators;
    bool text, date, size, period; // value controls in view (units follow size and period)
    int stripWidth;                // -1: strip hidden
};

// Indexed by kind. The period column is false throughout, even for the date kinds, because a kind
// switch selects operator 0 and the count appears with operator 3.
const KindCase kKinds[] = {
    {0, {"Contains", "Is", "Does not contain"}, true, false, false, false, 140},
    {1,
     {"Is exactly", "On or after", "On or before", "Within last"},
     false,
     true,
     false,
     false,
     140},
    {2,
     {"Is exactly", "On or after", "On or before", "Within last"},
     false,
     true,
     false,
     false,
     140},
    {3, {"Is less than", "Is greater than"}, false, false, true, false, 79},
    {4, {"Yes", "No"}, false, false, false, false, -1},
    {5, {"Yes", "No"}, false, false, false, false, -1},
};

QStringList rowsOf(const HUDPopupMenu* p) {
    QStringList out;
    for (int i = 0; i < p->rowCount(); ++i)
        out << p->row(i);
    return out;
}

} // namespace

TEST_F(RowsTest, OpeningStepLeavesRowOneANameRowAndTheOthersDateRows) {
    // All five rows get a kind when the window opens, including the four out of view; the row
    // count at the end must still be 1.
    const qint32 kinds[5] = {0, 1, 1, 2, 2};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(row(n).Filter1->ListIndex(), kinds[n - 1]) << "row " << n;
        EXPECT_EQ(row(n).Filter2->ListIndex(), 0) << "row " << n;
    }
    EXPECT_EQ(row(1).Filter2->Text(), "Contains");
    EXPECT_EQ(row(4).Filter2->Text(), "Is exactly");
    EXPECT_EQ(GlobalMethods::CountRows(), 1);
}

TEST_F(RowsTest, EveryKindInEveryRowListsItsOperatorsAndShowsItsValueControls) {
    // Every row has to be in view here, as the controls of an absent row stay hidden whatever its
    // kind.
    showRows(5);
    for (int n = 1; n <= 5; ++n) {
        const Rows::CriteriaRow& r = row(n);
        for (const KindCase& k : kKinds) {
            SCOPED_TRACE(testing::Message() << "row " << n << " kind " << k.kind);
            r.Filter2->setListIndex(1); // the switch must put it back to 0
            r.Filter1->setListIndex(k.kind);
            EXPECT_EQ(rowsOf(r.Filter2), k.operators);
            EXPECT_EQ(r.Filter2->ListIndex(), 0);
            EXPECT_EQ(r.Filter2->Text(), k.operators.first());
            EXPECT_EQ(shown(r.ToSearchText), k.text);
            EXPECT_EQ(shown(r.ToSearchDate), k.date);
            EXPECT_EQ(shown(r.ToSearchFileSize), k.size);
            EXPECT_EQ(shown(r.ToSearchSizeSetting), k.size);
            EXPECT_EQ(shown(r.ToSearchPeriod), k.period);
            EXPECT_EQ(shown(r.ToSearchPeriodSetting), k.period);
            EXPECT_EQ(shown(r.Background), k.stripWidth > 0);
            // For the yes/no kinds the strip is hidden and its width means nothing, so it is not
            // compared.
            if (k.stripWidth > 0) {
                EXPECT_EQ(r.Background->width(), k.stripWidth);
            }
            // Being shown is not enough: a fade can leave the size field visible but fully
            // transparent.
            if (k.size) {
                EXPECT_DOUBLE_EQ(r.ToSearchFileSize->alphaValue(), 1.0);
            }
        }
    }
}

TEST_F(RowsTest, WithinLastSwapsTheDateFieldForCountAndUnitAndBack) {
    showRows(5);
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(testing::Message() << "row " << n);
        const Rows::CriteriaRow& r = row(n);
        r.Filter1->setListIndex(2);
        // The count is typed while its field is still hidden, and has to last through all the
        // switches below.
        r.ToSearchPeriod->setText("7");
        r.Filter2->setListIndex(3);
        EXPECT_EQ(r.Background->width(), 48);
        EXPECT_TRUE(shown(r.ToSearchPeriod));
        EXPECT_DOUBLE_EQ(r.ToSearchPeriod->alphaValue(), 1.0);
        EXPECT_TRUE(shown(r.ToSearchPeriodSetting));
        EXPECT_FALSE(shown(r.ToSearchDate));
        // Operator 0 brings the date field back from "Within last"; 1 and 2 then have to leave
        // that layout alone.
        for (qint32 op : {0, 1, 2}) {
            r.Filter2->setListIndex(op);
            EXPECT_EQ(r.Background->width(), 140);
            EXPECT_FALSE(shown(r.ToSearchPeriod));
            EXPECT_FALSE(shown(r.ToSearchPeriodSetting));
            EXPECT_TRUE(shown(r.ToSearchDate));
        }
        // The same kind chosen again goes back to "Is exactly"; the count is kept.
        r.Filter2->setListIndex(3);
        // The kind is already 2, so this relies on the popup acting even when the index it is
        // given does not change.
        r.Filter1->setListIndex(2);
        EXPECT_EQ(r.Filter2->ListIndex(), 0);
        EXPECT_TRUE(shown(r.ToSearchDate));
        EXPECT_FALSE(shown(r.ToSearchPeriod));
        EXPECT_EQ(r.ToSearchPeriod->text(), "7");
    }
}

TEST_F(RowsTest, OperatorsOfOtherKindsChangeNoControl) {
    const Rows::CriteriaRow& r = row(1);
    // Kinds 0, 3 and 4 stand for the name, size and yes/no layouts; the state is read after the
    // kind switch, so a difference can come from the operator alone.
    for (qint32 kind : {0, 3, 4}) {
        r.Filter1->setListIndex(kind);
        const int width = r.Background->width();
        const bool text = shown(r.ToSearchText), size = shown(r.ToSearchFileSize);
        r.Filter2->setListIndex(1);
        EXPECT_EQ(r.Background->width(), width);
        EXPECT_EQ(shown(r.ToSearchText), text);
        EXPECT_EQ(shown(r.ToSearchFileSize), size);
        EXPECT_FALSE(shown(r.ToSearchDate));
    }
}

TEST_F(RowsTest, TypedValuesSurviveAKindSwitch) {
    const Rows::CriteriaRow& r = row(1);
    r.ToSearchText->setText("report");
    r.ToSearchFileSize->setText("42");
    r.ToSearchSizeSetting->setListIndex(2);
    r.Filter1->setListIndex(3);
    r.Filter2->setListIndex(1);
    r.Filter1->setListIndex(0);
    EXPECT_EQ(r.ToSearchText->text(), "report");
    EXPECT_EQ(r.ToSearchFileSize->text(), "42");
    // The unit keeps index 2 although the switch back to the name kind has hidden it.
    EXPECT_EQ(r.ToSearchSizeSetting->ListIndex(), 2);
    EXPECT_EQ(r.Filter2->Text(), "Contains");
    EXPECT_FALSE(shown(r.ToSearchSizeSetting));
}

TEST_F(RowsTest, StripComesBackAfterAYesNoKindOnlyInRowsInView) {
    showRows(3);
    // Row 1 and an added row are both tried: kind 4 hides the strip, and kind 0 must show it again
    // at its full width of 140.
    for (int n : {1, 3}) {
        row(n).Filter1->setListIndex(4);
        EXPECT_FALSE(shown(row(n).Background));
        row(n).Filter1->setListIndex(0);
        EXPECT_TRUE(shown(row(n).Background)) << "row " << n;
        EXPECT_EQ(row(n).Background->width(), 140);
    }
    // Row 4 is absent: laying it out puts nothing on its line.
    row(4).Filter1->setListIndex(0);
    EXPECT_FALSE(shown(row(4).Background));
}

TEST_F(RowsTest, SizeFieldOfAReaddedRowIsOpaque) {
    showRows(3);
    press(2); // remove row 3 in place; its fade leaves the size field transparent
    settleFades();
    // Confirms the starting point: without the transparency left by the fade-out, the final check
    // would prove nothing.
    EXPECT_DOUBLE_EQ(row(3).ToSearchFileSize->alphaValue(), 0.0);
    press(2);
    settleFades();
    // The row comes back as a date row, so it takes a switch to the size kind to bring the field
    // into view.
    row(3).Filter1->setListIndex(3);
    EXPECT_TRUE(shown(row(3).ToSearchFileSize));
    EXPECT_DOUBLE_EQ(row(3).ToSearchFileSize->alphaValue(), 1.0);
}
