// The fades of criteria rows 2 to 5, stepped tick by tick.
#include "RowsTestSupport.h"

#include "rows/RowHandlers.h"

#include <vector>

namespace {

// Values after each tick; the last entry is the end tick.
struct Tick {
    int t;        // kind popup
    double alpha; // date and name fields
    int sizeUnit; // fade-out only
};

} // namespace

TEST_F(RowsTest, RowFadesStepByTwentyAndEndOnTheirOwnTick) {
    const Rows::CriteriaRow& r = row(2);
    fw::Timer* up = Rows::controls().up[1];
    fw::Timer* down = Rows::controls().down[1];

    press(1);
    EXPECT_EQ(r.Filter1->Transparency, 100);
    EXPECT_TRUE(isRunning(up));
    const Tick in[] = {{80, 0.2, 0}, {60, 0.4, 0}, {40, 0.6, 0},
                       {20, 0.8, 0}, {0, 1.0, 0},  {0, 1.0, 0}};
    for (const Tick& t : in) {
        ASSERT_TRUE(isRunning(up));
        emit up->Action();
        EXPECT_EQ(r.Filter1->Transparency, t.t);
        EXPECT_EQ(r.Filter2->Transparency, t.t);
        EXPECT_EQ(r.Background->transparency, t.t);
        EXPECT_EQ(button(2)->transparency, t.t);
        EXPECT_NEAR(r.ToSearchDate->alphaValue(), t.alpha, 1e-9);
        EXPECT_NEAR(r.ToSearchText->alphaValue(), t.alpha, 1e-9);
    }
    EXPECT_FALSE(isRunning(up));

    press(1);
    EXPECT_EQ(height(), 100);
    const Tick out[] = {{20, 0.8, 40},   {40, 0.6, 60},    {60, 0.4, 80}, {80, 0.2, 100},
                        {100, 0.0, 120}, {120, -0.2, 140}, {1, 0.0, 1}};
    for (const Tick& t : out) {
        ASSERT_TRUE(isRunning(down));
        emit down->Action();
        EXPECT_EQ(r.Filter1->Transparency, t.t);
        EXPECT_EQ(r.ToSearchPeriodSetting->Transparency, t.t);
        EXPECT_EQ(r.ToSearchSizeSetting->Transparency, t.sizeUnit);
        EXPECT_NEAR(r.ToSearchDate->alphaValue(), t.alpha, 1e-9);
        EXPECT_NEAR(r.ToSearchFileSize->alphaValue(), t.alpha, 1e-9);
    }
    EXPECT_FALSE(isRunning(down));
    for (const QWidget* c :
         {static_cast<const QWidget*>(r.Filter1), static_cast<const QWidget*>(r.Filter2),
          static_cast<const QWidget*>(r.Background),
          static_cast<const QWidget*>(r.ToSearchPeriodSetting),
          static_cast<const QWidget*>(r.ToSearchPeriod),
          static_cast<const QWidget*>(r.ToSearchSizeSetting)})
        EXPECT_FALSE(shown(c)) << c->objectName().toStdString();
    EXPECT_EQ(GlobalMethods::CountRows(), 1);
}

TEST_F(RowsTest, FadedOutFieldsAndInvisiblePopupsTakeNoInput) {
    showRows(2);
    const Rows::CriteriaRow& r = row(2);
    r.Filter1->setListIndex(0);
    r.ToSearchText->setFocus();
    press(1);
    settleFades();
    // The name and date fields stay visible at opacity 0 on a line inside the window.
    ASSERT_TRUE(shown(r.ToSearchText));
    EXPECT_EQ(r.ToSearchText->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(r.ToSearchText->hasFocus());
    const QPoint middle = r.ToSearchText->geometry().center();
    EXPECT_NE(w->content()->childAt(middle), r.ToSearchText);
    EXPECT_NE(w->content()->childAt(middle), r.ToSearchDate);

    press(1); // row 2 again: its popups are in place but still fully transparent
    EXPECT_NE(w->content()->childAt(r.Filter1->geometry().center()), r.Filter1);
    settleFades();
    EXPECT_EQ(w->content()->childAt(r.Filter1->geometry().center()), r.Filter1);
    const QWidget* hit = w->content()->childAt(middle);
    EXPECT_EQ(hit, r.ToSearchDate) << (hit ? hit->objectName().toStdString() : "nothing");
    EXPECT_NE(r.ToSearchText->focusPolicy(), Qt::NoFocus);
}

TEST_F(RowsTest, MinusDuringTheRowsFadeInEndsWithTheRowGone) {
    fw::Timer* up = Rows::controls().up[1];
    fw::Timer* down = Rows::controls().down[1];
    press(1);
    emit up->Action();
    press(1);
    // The order in which two timers fire is not fixed: let the fade-out go first, then
    // alternate, the order in which two fades of one row would undo each other for ever.
    for (int i = 0; i < 20 && (isRunning(up) || isRunning(down)); ++i) {
        if (isRunning(down)) emit down->Action();
        if (isRunning(up)) emit up->Action();
    }
    EXPECT_FALSE(isRunning(up));
    EXPECT_FALSE(isRunning(down));
    EXPECT_FALSE(shown(row(2).Filter1));
    EXPECT_EQ(GlobalMethods::CountRows(), 1);
    EXPECT_EQ(caption(1), "+");
}
