#include "platform/fw/Thread.h"

#include "platform/fw/ErrorText.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QSet>

namespace fw {

namespace {

QMutex g_liveLock;
QSet<Thread*>& liveThreads() {
    static QSet<Thread*> s;
    return s;
}

// Sets the finished flag as the last act of a run, however it ends.
class FinishedGuard {
public:
    explicit FinishedGuard(std::atomic<bool>* flag) : m_flag(flag) {}
    ~FinishedGuard() { m_flag->store(true, std::memory_order_release); }
    FinishedGuard(const FinishedGuard&) = delete;
    FinishedGuard& operator=(const FinishedGuard&) = delete;

private:
    std::atomic<bool>* m_flag;
};

} // namespace

Thread::Thread(QObject* parent) : QThread(parent) {
    QMutexLocker lock(&g_liveLock);
    liveThreads().insert(this);
}

Thread::~Thread() {
    {
        QMutexLocker lock(&g_liveLock);
        liveThreads().remove(this);
    }
    // Destroying a running QThread aborts the process; wait for the run instead.
    join();
}

void Thread::Start() {
    // start() on a running thread does nothing, which would leave the flag cleared for ever.
    if (isRunning()) join();
    // Reading the flag, the previous run's last write, orders that whole run before this one.
    (void)RunFinished();
    m_flag->store(false, std::memory_order_release);
    start();
}

void Thread::setFinishedFlag(std::atomic<bool>* flag) {
    m_flag = flag ? flag : &m_ownFlag;
}

bool Thread::joinAll(int ms) {
    QList<Thread*> threads;
    {
        QMutexLocker lock(&g_liveLock);
        threads = liveThreads().values();
    }
    QDeadlineTimer deadline(ms);
    bool all = true;
    for (Thread* t : threads)
        all = t->wait(deadline) && all;
    return all;
}

void Thread::run() {
    FinishedGuard guard(m_flag);
    try {
        Event_Run();
    } catch (...) {
        qWarning("fw: a thread's run failed: %s", currentErrorText().constData());
    }
}

} // namespace fw
