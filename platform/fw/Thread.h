// A background thread for the program's long runs. It runs preemptively, beside the event
// loop; its run never touches a widget. Every end of a run, an error included, sets its
// finished flag, and nothing ever kills a thread.
#pragma once

#include <QThread>

#include <atomic>

namespace fw {

class Thread : public QThread {
    Q_OBJECT
public:
    explicit Thread(QObject* parent = nullptr);
    // Waits for a run still going (the owner asks it to stop first).
    ~Thread() override;

    // Waits for a run still going. Reading the finished flag after the wait orders the whole
    // run before what the caller does next (freeing the object included).
    void join() {
        wait();
        (void)RunFinished();
    }

    // Starts a run of Event_Run. A previous run still going is joined first, then the
    // finished flag is cleared, so the flag never reports the previous run's end.
    void Start();

    // The flag set at every end of a run. By default the thread's own; several threads may
    // share one flag (set it before the first Start).
    void setFinishedFlag(std::atomic<bool>* flag);
    std::atomic<bool>* finishedFlag() const { return m_flag; }
    bool RunFinished() const { return m_flag->load(std::memory_order_acquire); }

    // Waits up to `ms` milliseconds for every live Thread's run to end; true when all ended.
    static bool joinAll(int ms);

protected:
    // The work of one run, on the thread. An exception that escapes it ends the run (and is
    // logged); it never reaches Qt.
    virtual void Event_Run() = 0;

private:
    void run() final;

    std::atomic<bool> m_ownFlag{false};
    std::atomic<bool>* m_flag = &m_ownFlag;
};

} // namespace fw
