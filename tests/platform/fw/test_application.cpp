#include "platform/fw/Application.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Timer.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Records what the message boxes would have shown; each box stays up for 30 ms of events,
// as a real modal box runs its own loop.
struct DialogRecorder {
    QStringList messages;
    int depth = 0;
    int maxDepth = 0;
    DialogRecorder() {
        fw::setDialogDriver([this](const fw::MessageDialog& d) {
            messages << d.Message;
            maxDepth = std::max(maxDepth, ++depth);
            fw::DoEvents(30);
            --depth;
            return &d.ActionButton;
        });
    }
    ~DialogRecorder() { fw::setDialogDriver({}); }
};

class ThrowingObject : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::User) throw std::runtime_error("disk on fire");
        return QObject::event(e);
    }
};

} // namespace

TEST(FwApplication, TestsRunUnderTheFrameworkApplication) {
    ASSERT_NE(fw::App(), nullptr);
}

TEST(FwApplication, DoEventsWithATimeRunsEventsForThatLong) {
    int ticks = 0;
    QTimer t;
    t.setTimerType(Qt::PreciseTimer);
    QObject::connect(&t, &QTimer::timeout, [&] { ++ticks; });
    t.start(10);
    QElapsedTimer clock;
    clock.start();
    fw::App()->DoEvents(200);
    const qint64 took = clock.elapsed();
    EXPECT_GE(took, 195);
    EXPECT_LT(took, 400);
    // The timer kept firing during the wait, not once at its end.
    EXPECT_GE(ticks, 10);
}

TEST(FwApplication, DoEventsWithoutATimeRunsPendingEventsOnceAndReturns) {
    bool ran = false;
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    QElapsedTimer clock;
    clock.start();
    fw::DoEvents(-1);
    EXPECT_TRUE(ran);
    EXPECT_LT(clock.elapsed(), 100);
}

TEST(FwApplication, AnErrorEscapingAHandlerIsShownAndTheProgramGoesOn) {
    DialogRecorder dialogs;
    ThrowingObject thrower;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));

    // A handler that fails every time must not stack up message boxes.
    fw::Timer failing;
    failing.setPeriod(5);
    int failures = 0;
    QObject::connect(&failing, &fw::Timer::Action, [&] {
        ++failures;
        throw 42;
    });
    failing.setMode(fw::Timer::ModeMultiple);

    bool later = false;
    QObject scope; // drops the answer if the test ends first
    QTimer::singleShot(100, &scope, [&] { later = true; });
    fw::DoEvents(200);
    failing.setMode(fw::Timer::ModeOff);
    fw::DoEvents(-1);

    EXPECT_TRUE(later); // the loop went on serving events
    EXPECT_GE(failures, 3);
    ASSERT_GE(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().contains("disk on fire"))
        << dialogs.messages.first().toStdString();
    // Failures while a box is up are not stacked on top of it.
    EXPECT_EQ(dialogs.maxDepth, 1);
    EXPECT_LT(dialogs.messages.size(), failures);
}
