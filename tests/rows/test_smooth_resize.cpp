// The main window's animated resize ends at the size asked for last.
#include "RowsTestSupport.h"

#include <QTest>

TEST_F(RowsTest, AnimatedResizeEndsAtTheLastRequestedHeight) {
    Rows::setSmoothResizeDuration(120);
    // Back to where the window stands before it has moved: the grow must not go on.
    Rows::SmoothResize(w, 460, 190);
    Rows::SmoothResize(w, 460, 100);
    QTest::qWait(250);
    EXPECT_EQ(height(), 100);
    // A later, shorter way ends first; the earlier, longer one must not end after it.
    Rows::SmoothResize(w, 460, 190);
    QTest::qWait(60);
    Rows::SmoothResize(w, 460, 160);
    EXPECT_EQ(Rows::smoothResizeTarget(w), QSize(460, 160));
    QTest::qWait(250);
    EXPECT_EQ(height(), 160);
    EXPECT_EQ(w->Width(), 460);
}

TEST_F(RowsTest, RowButtonsDuringAResizeLeaveTheWindowAtTheHeightOfItsRows) {
    Rows::setSmoothResizeDuration(120);
    press(1); // 130
    press(2); // 160
    press(2); // row 3 out again: 130
    settleFades();
    QTRY_COMPARE_WITH_TIMEOUT(height(), 130, 2000);
    QTest::qWait(200);
    EXPECT_EQ(height(), 130);
}
