// The main window's animated resize ends at the size asked for last. The animation is stepped
// by the test, never waited for.
#include "RowsTestSupport.h"

#include <QScreen>
#include <QVariantAnimation>

namespace {

// Moves the window's running resize on by `ms`, as its timer would; false when none runs.
bool step(QWidget* window, int ms) {
    for (auto* a : window->findChildren<QVariantAnimation*>(Qt::FindDirectChildrenOnly)) {
        if (a->state() != QAbstractAnimation::Running) continue;
        a->setCurrentTime(a->currentTime() + ms);
        return true;
    }
    return false;
}

void stepToTheEnd(QWidget* window) {
    for (int guard = 0; guard < 100 && step(window, 50); ++guard) {
    }
}

} // namespace

TEST_F(RowsTest, AnimatedResizeEndsAtTheLastRequestedHeight) {
    Rows::setSmoothResizeDuration(120);
    // Back to where the window stands before it has moved: the grow must not go on.
    Rows::SmoothResize(w, 460, 190);
    Rows::SmoothResize(w, 460, 100);
    stepToTheEnd(w);
    EXPECT_EQ(height(), 100);
    // A later, shorter way ends first; the earlier, longer one must not end after it.
    Rows::SmoothResize(w, 460, 190);
    ASSERT_TRUE(step(w, 60));
    EXPECT_GT(height(), 100);
    EXPECT_LT(height(), 190);
    Rows::SmoothResize(w, 460, 160);
    stepToTheEnd(w);
    EXPECT_EQ(height(), 160);
    EXPECT_EQ(w->Width(), 460);
    EXPECT_FALSE(step(w, 1000));
}

TEST_F(RowsTest, RowButtonsDuringAResizeLeaveTheWindowAtTheHeightOfItsRows) {
    Rows::setSmoothResizeDuration(120);
    press(1); // 130
    ASSERT_TRUE(step(w, 40));
    press(2); // 160
    ASSERT_TRUE(step(w, 40));
    press(2); // row 3 out again: 130
    settleFades();
    stepToTheEnd(w);
    EXPECT_EQ(height(), 130);
    // Nothing left running that could move it on later.
    QCoreApplication::processEvents();
    EXPECT_FALSE(step(w, 1000));
    EXPECT_EQ(height(), 130);
}

TEST_F(RowsTest, AWindowLowOnTheScreenMovesUpAsItGrowsToKeepItsRowsInReach) {
    ASSERT_TRUE(w->isVisible());
    const QRect area = w->screen()->availableGeometry();
    const int left = w->Left();
    w->setTop(area.top() + area.height() - 102);
    press(1);
    settleFades();
    press(2);
    settleFades();
    EXPECT_EQ(height(), 160);
    EXPECT_EQ(w->frameGeometry().bottom(), area.bottom());
    EXPECT_EQ(w->Left(), left);
    // Shrinking leaves it where it is.
    const int top = w->Top();
    press(2);
    settleFades();
    EXPECT_EQ(height(), 130);
    EXPECT_EQ(w->Top(), top);
}
