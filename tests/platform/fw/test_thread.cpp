/*
 * Checks fw::Thread through a small subclass that takes a callable as the body of its run. The
 * cases cover the finished flag after normal and throwing runs, the log line for an error, a
 * restart during a run, and joinAll with a time bound. Logged text reaches the test through a
 * global list that a message handler fills, so handler and test share a lock.
 */
#include "platform/fw/Thread.h"

#include <QElapsedTimer>
#include <QMutex>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

class FnThread : public fw::Thread {
public:
    explicit FnThread(std::function<void()> fn) : m_fn(std::move(fn)) {}

protected:
    void Event_Run() override { m_fn(); }

private:
    std::function<void()> m_fn;
};

QMutex g_logLock;
QStringList g_log;

void captureLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    // Qt calls the handler on whichever thread logs, so the append needs the lock.
    QMutexLocker lock(&g_logLock);
    g_log << message;
}

} // namespace

// An error that ends a run is logged in one line, its text included.
TEST(FwThread, TheFinishedFlagIsSetOnEveryEndOfARun) {
    struct Case {
        const char* name;
        std::function<void()> run;
        const char* error;
    };
    const Case cases[] = {
        {"normal end", [] {}, ""},
        {"std exception", [] { throw std::runtime_error("volume gone"); }, "volume gone"},
        {"other throw", [] { throw 7; }, "unknown error"},
    };
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    for (const Case& c : cases) {
        g_log.clear();
        FnThread t(c.run);
        t.Start();
        ASSERT_TRUE(t.wait(5000)) << c.name;
        EXPECT_TRUE(t.RunFinished()) << c.name;
        QMutexLocker lock(&g_logLock);
        const QStringList expected =
            *c.error ? QStringList{QStringLiteral("fw: a thread's run failed: ") + c.error}
                     : QStringList{};
        EXPECT_EQ(g_log, expected) << c.name;
    }
    qInstallMessageHandler(previous);
}

TEST(FwThread, ThreadsSharingAFlagSetTheSameFlag) {
    std::atomic<bool> shared{true};
    // a is never started: its RunFinished below answers for the shared flag, which b's throwing
    // run must leave set.
    FnThread a([] {}), b([] { throw 1; });
    a.setFinishedFlag(&shared);
    b.setFinishedFlag(&shared);
    b.Start();
    ASSERT_TRUE(b.wait(5000));
    EXPECT_TRUE(shared.load());
    EXPECT_TRUE(a.RunFinished());
}

TEST(FwThread, StartOnARunningThreadJoinsTheRunFirstAndRunsAgain) {
    std::atomic<int> runs{0};
    std::atomic<bool> overlap{false};
    std::atomic<int> inside{0};
    FnThread t([&] {
        // fetch_add returns the count before the add, so a nonzero value means another run is
        // still inside.
        if (inside.fetch_add(1) != 0) overlap = true;
        QThread::msleep(150);
        inside.fetch_sub(1);
        runs.fetch_add(1);
    });
    QElapsedTimer clock;
    clock.start();
    t.Start();
    QThread::msleep(20);
    t.Start(); // still running: waits for the first run
    // The first run sleeps 150 ms and 20 have passed, so the second Start blocks for about 130;
    // 140 leaves some slack.
    EXPECT_GE(clock.elapsed(), 140);
    // The flag is cleared for the new run, not left over from the first.
    EXPECT_FALSE(t.RunFinished());
    ASSERT_TRUE(t.wait(5000));
    EXPECT_EQ(runs.load(), 2);
    EXPECT_FALSE(overlap.load());
    EXPECT_TRUE(t.RunFinished());
}

TEST(FwThread, JoinAllWaitsForRunningThreadsWithABound) {
    std::atomic<bool> stop{false};
    FnThread t([&] {
        while (!stop.load())
            QThread::msleep(5);
    });
    t.Start();
    // The run loops until stop is set, so this bound must expire.
    EXPECT_FALSE(fw::Thread::joinAll(50));
    stop = true;
    EXPECT_TRUE(fw::Thread::joinAll(5000));
    EXPECT_TRUE(t.RunFinished());
}
