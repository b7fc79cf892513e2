// The program's dialogs come above the window in front, never under the floating main window,
// and the floating window gives way while another window of the program is active.
#include "platform/fw/Stacking.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>

namespace {

class StackingTest : public ::testing::Test {
protected:
    void SetUp() override {
        floating = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
        fw::setFloatingWindow(floating.get());
        floating->show();
        activate(floating.get());
    }
    void TearDown() override { fw::setFloatingWindow(nullptr); }

    static void activate(QWidget* w) {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // The window a dialog shown now is made transient for.
    static QWindow* transientParentOfNewDialog() {
        QDialog dialog;
        dialog.show();
        return dialog.windowHandle()->transientParent();
    }
    bool floatingOnTop() const {
        return floating->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

    std::unique_ptr<QWidget> floating;
};

TEST_F(StackingTest, ADialogWithoutParentComesAboveTheWindowInFront) {
    EXPECT_EQ(transientParentOfNewDialog(), floating->windowHandle());

    QWidget other(nullptr, Qt::Window);
    other.show();
    activate(&other);
    EXPECT_EQ(transientParentOfNewDialog(), other.windowHandle());
    EXPECT_EQ(fw::frontWindow(), &other);

    // A dialog with a parent of its own keeps it.
    QWidget third(nullptr, Qt::Window);
    third.show();
    QDialog owned(&third);
    owned.show();
    EXPECT_EQ(owned.windowHandle()->transientParent(), third.windowHandle());
}

TEST_F(StackingTest, NoDialogIsMadeTransientForItselfOrForAWindowAboveIt) {
    QDialog first;
    first.show();
    activate(&first);
    QDialog second;
    second.show();
    ASSERT_EQ(second.windowHandle()->transientParent(), first.windowHandle());
    // Shown again while the dialog above it is in front: the floating window carries it.
    first.hide();
    activate(&second);
    first.show();
    EXPECT_EQ(first.windowHandle()->transientParent(), floating->windowHandle());
}

TEST_F(StackingTest, TheFloatingWindowGivesWayWhileAnotherWindowIsActive) {
    EXPECT_TRUE(floatingOnTop());
    QWidget other(nullptr, Qt::Window);
    other.show();
    activate(&other);
    EXPECT_FALSE(floatingOnTop());
    // The widget keeps asking for the top: only its window handle gives way.
    EXPECT_TRUE(floating->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    activate(floating.get());
    EXPECT_TRUE(floatingOnTop());
}

} // namespace
