/*
 * Checks fw::Timer by connecting a counting or recording lambda to its Action signal and letting
 * fw::DoEvents run the event loop for a while. Single mode must fire once and turn itself off, a
 * rearm must restart the countdown, and multiple mode must repeat until it is disabled or set to
 * off.
 */
#include "platform/fw/Application.h"
#include "platform/fw/Timer.h"

#include <QElapsedTimer>

#include <functional>

#include <gtest/gtest.h>

namespace {
// Runs the loop until done() or a generous deadline: a busy machine may delay a timer, never
// stop it, so the repeating cases wait for what they expect instead of a fixed span.
bool runUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 10000)
        fw::DoEvents(5);
    // Asked once more, so a condition met in the last round still counts after the deadline.
    return done();
}
} // namespace

TEST(FwTimer, SingleModeFiresOnceAndReadsOffAfterwards) {
    fw::Timer t;
    t.setPeriod(20);
    int fired = 0;
    int modeSeenInAction = -1;
    QObject::connect(&t, &fw::Timer::Action, [&] {
        ++fired;
        modeSeenInAction = t.Mode();
    });
    t.setMode(fw::Timer::ModeSingle);
    fw::DoEvents(150);
    EXPECT_EQ(fired, 1);
    // The mode already reads off inside the handler, not just after it returns.
    EXPECT_EQ(modeSeenInAction, 0);
    EXPECT_EQ(t.Mode(), 0);
    EXPECT_FALSE(t.isActive());
}

TEST(FwTimer, RearmingASingleTimerCountsAWholePeriodFromTheRearm) {
    fw::Timer t;
    t.setPeriod(200);
    QElapsedTimer clock;
    qint64 firedAt = -1;
    QObject::connect(&t, &fw::Timer::Action, [&] { firedAt = clock.elapsed(); });
    t.setMode(fw::Timer::ModeSingle);
    fw::DoEvents(120);
    clock.start();
    t.setMode(fw::Timer::ModeSingle); // a second launch
    // Ends about 240 ms after the first launch but 120 after the second, so a countdown kept from
    // the first would have fired at 200.
    fw::DoEvents(120);
    EXPECT_EQ(firedAt, -1) << "fired on the first launch's countdown";
    fw::DoEvents(200);
    EXPECT_GE(firedAt, 195);
}

TEST(FwTimer, MultipleModeRepeatsUntilSwitchedOffOrDisabled) {
    fw::Timer t;
    t.setPeriod(10);
    int fired = 0;
    QObject::connect(&t, &fw::Timer::Action, [&] { ++fired; });
    t.setMode(fw::Timer::ModeMultiple);
    EXPECT_TRUE(runUntil([&] { return fired >= 5; }));
    EXPECT_EQ(t.Mode(), fw::Timer::ModeMultiple);

    t.setEnabled(false);
    const int atDisable = fired;
    fw::DoEvents(60);
    EXPECT_EQ(fired, atDisable);
    // Disabling pauses the timer but keeps its mode, so enabling it is enough to resume.
    EXPECT_EQ(t.Mode(), fw::Timer::ModeMultiple);

    t.setEnabled(true);
    EXPECT_TRUE(runUntil([&] { return fired > atDisable; }));
    t.setMode(fw::Timer::ModeOff);
    const int atOff = fired;
    fw::DoEvents(60);
    EXPECT_EQ(fired, atOff);
}
