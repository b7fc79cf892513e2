// Checks that a ThreadSanitizer run can see what it must: a deliberate race after a child
// process was started, a race inside a thread Qt started, a race on a Qt text held by our code,
// and no race where QThread::start orders the hand-over. Built only in the ThreadSanitizer tree;
// ctest expects the report where there is a race (the run then fails on purpose) and none where
// there is not.
//
//   tsan_model race-after-child   a child started as the program starts its children
//   tsan_model race-in-qthread    a race in a QThread's run: suppressions must not hide it
//   tsan_model race-on-qt-text    a QString of ours set in one thread, read in another: the
//                                 run ignores what Qt's own code does, never what ours does
//   tsan_model qthread-handover   data written before start, read in run: no report
//   tsan_model race-on-qt-copy    a buffer of ours written in one thread while a QByteArray
//                                 copies it in another: a real race, but the copy is Qt's
//                                 memcpy, which ignore_noninstrumented_modules leaves out; an
//                                 expected miss under the tree's options (tests/tsan.supp)
//   tsan_model race-after-qprocess
//       the same race after a QProcess start: Qt 6.4 starts the child with a vfork-style
//       clone in our memory, and ThreadSanitizer misses the race (run by hand, not by ctest)
#include "platform/process/ChildProcess.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QThread>

#include <cstdio>
#include <cstring>
#include <thread>

namespace {

int g_shared = 0;
QString g_text;
char g_buffer[64];

void raceWithAThread() {
    std::thread other([] { g_shared = 1; });
    g_shared = 2;
    other.join();
}

class Writer : public QThread {
protected:
    void run() override { g_shared += 1; }
};

} // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "";
    if (!std::strcmp(mode, "race-after-child")) {
        platform::process::ChildProcess child;
        if (!child.start("true", {}) || !child.waitForFinished(10000)) return 2;
        raceWithAThread();
    } else if (!std::strcmp(mode, "race-after-qprocess")) {
        QProcess child;
        child.start("true", {});
        if (!child.waitForFinished(10000)) return 2;
        raceWithAThread();
    } else if (!std::strcmp(mode, "race-in-qthread")) {
        Writer writer;
        writer.start();
        g_shared = 5;
        writer.wait();
    } else if (!std::strcmp(mode, "race-on-qt-text")) {
        std::thread other([] { g_text = QString(40, u'x'); });
        const qsizetype seen = g_text.size();
        other.join();
        std::printf("%lld\n", static_cast<long long>(seen));
    } else if (!std::strcmp(mode, "race-on-qt-copy")) {
        std::thread other([] {
            for (char& c : g_buffer)
                c = 'y';
        });
        const QByteArray copy(g_buffer, sizeof g_buffer);
        other.join();
        std::printf("%lld\n", static_cast<long long>(copy.size()));
    } else if (!std::strcmp(mode, "qthread-handover")) {
        g_shared = 5;
        Writer writer;
        writer.start();
        writer.wait();
        if (g_shared != 6) return 2;
    } else {
        std::fprintf(stderr, "usage: tsan_model race-after-child | race-after-qprocess | "
                             "race-in-qthread | race-on-qt-text | race-on-qt-copy | "
                             "qthread-handover\n");
        return 2;
    }
    std::printf("%s: done\n", mode);
    return 0;
}
