// Times the results window's road on a real hit list: the hand-over of the hits to a new
// results window until its list is complete, the longest stall of the event loop meanwhile,
// a relisting after one keystroke in the filter field, the duplicate finder, the relistings
// with both views sorted by name, the preview of every row (from the command to its window
// shown), and the memory a hit adds; beside a floor measured in the
// same run: lstat of the same paths on as many threads as the import uses.
//
// usage: trovala_bench_results TREE_ROOT HITS THREADS [plain]   (prints "key value" lines)
#include "app/GlobalProperties.h"
#include "controls/scopebar/RvScopeBar.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "platform/paths/PathBytes.h"
#include "results/WindowResults.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PreviewWindow.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultView.h"
#include "resultviews/views/ResultViewsFactory.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

// Resident memory in bytes.
qint64 residentBytes() {
    QFile f("/proc/self/statm");
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// The hits: the tree's manifest entries, up to `limit`, folder by folder as a walk finds them
// (the manifest lists files in no order of folders).
GlobalProperties::HitArrays readHits(const QString& root, qsizetype limit) {
    GlobalProperties::HitArrays hits;
    QFile manifest(root + "/.tree-manifest.tsv");
    if (!manifest.open(QIODevice::ReadOnly)) return hits;
    struct Entry {
        QByteArray folder, path, kind;
        qint64 size;
    };
    std::vector<Entry> entries;
    while (!manifest.atEnd() && qsizetype(entries.size()) < limit) {
        const QList<QByteArray> f = manifest.readLine().trimmed().split('\t');
        if (f.size() < 4) continue;
        const qsizetype slash = f[0].lastIndexOf('/');
        entries.push_back(
            {slash < 0 ? QByteArray() : f[0].left(slash), f[0], f[1], f[2].toLongLong()});
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.folder < b.folder; });
    const QByteArray base = QFile::encodeName(root) + '/';
    for (const Entry& e : entries) {
        hits.FFiles << platform::paths::fromBytes(base + e.path);
        hits.FFilesSize << e.size;
        hits.FFilesisFolder << (e.kind == "d");
        hits.FFilesIsBundle << false;
        hits.FFilesIsAlias << (e.kind == "l");
    }
    return hits;
}

// lstat of every path on `threads` threads, in ms.
double floorMs(const GlobalProperties::HitArrays& hits, int threads) {
    std::vector<QByteArray> bytes;
    bytes.reserve(size_t(hits.count()));
    for (const QString& p : hits.FFiles)
        bytes.push_back(platform::paths::toBytes(p));
    QElapsedTimer t;
    t.start();
    std::atomic<size_t> next{0};
    std::atomic<size_t> found{0};
    auto work = [&] {
        struct stat st {};
        for (;;) {
            const size_t from = next.fetch_add(512);
            if (from >= bytes.size()) return;
            for (size_t i = from; i < std::min(bytes.size(), from + 512); ++i)
                if (::lstat(bytes[i].constData(), &st) == 0)
                    found.fetch_add(1, std::memory_order_relaxed);
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(work);
    for (auto& th : pool)
        th.join();
    return double(t.nsecsElapsed()) / 1e6;
}

// The event loop's longest lateness against a 10 ms probe timer, from start() on.
class StallProbe : public QObject {
public:
    StallProbe() {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            worst = std::max(worst, double(now - m_last) / 1e6 - 10.0);
            m_last = now;
        });
    }
    void start() {
        worst = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The step running when the probe stops counts too (the finishing tick, for one).
    void stop() {
        m_timer.stop();
        worst = std::max(worst, double(m_clock.nsecsElapsed() - m_last) / 1e6 - 10.0);
    }
    double worst = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
};

// Runs the event loop until `done` holds; the time it took in ms.
template <class Done> double runUntil(Done done) {
    QElapsedTimer t;
    t.start();
    if (!done()) {
        QEventLoop loop;
        QTimer look;
        QObject::connect(&look, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        look.start(1);
        loop.exec();
    }
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TREE_ROOT HITS THREADS\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fw::Application app(argc, argv);
    const QString root = QString::fromLocal8Bit(argv[1]);
    const qsizetype limit = QByteArray(argv[2]).toLongLong();
    const int threads = std::max(1, atoi(argv[3]));

    const GlobalProperties::HitArrays hits = readHits(root, limit);
    if (hits.count() == 0) {
        std::fprintf(stderr, "no hits read from %s\n", argv[1]);
        return 1;
    }
    std::printf("hits %lld\n", (long long)hits.count());
    floorMs(hits, threads); // warm the cache
    std::printf("floor_ms %.1f\n", floorMs(hits, threads));

    results::ResultsServices services;
    // The program's own views, as a results window gets them, or plain Qt views of the same
    // models ("plain").
    if (argc > 4 && QByteArray(argv[4]) == "plain")
        services.views = std::make_shared<results::PlainResultViews>();
    else
        services.views = std::make_shared<resultviews::ResultViewsFactory>();
    services.importThreads = threads;
    services.actions = WindowActions::factory();
    GlobalProperties::setposFirstTime = true;
    GlobalProperties::showColumn = {-1, 70, 130, 120, 120, 0};

    StallProbe probe;
    const qint64 before = residentBytes();
    probe.start();
    QElapsedTimer t;
    t.start();
    WindowResults* w = fw::Create<WindowResults>(hits, services);
    runUntil([w] { return !w->isImporting(); });
    std::printf("import_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    runUntil([w] { return !w->isBusyUpdateListingThread; });
    std::printf("pass_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    runUntil([w] { return w->listingsFinished() >= 1; });
    const double complete = double(t.nsecsElapsed()) / 1e6;
    probe.stop();
    std::printf("listed %lld\n", (long long)w->listModel()->rowCount());
    std::printf("tree_nodes %lld\n",
                (long long)(w->treeModel()->tree() ? w->treeModel()->tree()->nodeCount() : 0));
    std::printf("title %s\n", qPrintable(w->windowTitle()));
    std::printf("complete_ms %.1f\n", complete);
    std::printf("stall_ms %.1f\n", probe.worst);
    std::printf("bytes_per_hit %.0f\n", double(residentBytes() - before) / double(hits.count()));

    // Select All, then Preview: from the command to the preview window shown.
    w->List()->selectAll();
    t.restart();
    w->actions().launchQuickLook();
    QCoreApplication::processEvents();
    std::printf("preview_all_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    if (PreviewWindow* preview = PreviewWindow::existing()) {
        std::printf("preview_shown %d\n", int(preview->isVisible()));
        if (const MyPreviewPanel* panel = preview->dataSource())
            std::printf("preview_resolved %lld\n", (long long)panel->files.size());
        preview->close();
    }
    w->List()->clearSelection();

    // Switching to the tree and back: the unfold left waiting by the listing runs on the switch.
    t.restart();
    w->ToolButtonMerge()->MouseDown(0, 0);
    std::printf("switch_to_tree_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    t.restart();
    w->ToolButtonMerge1()->MouseDown(0, 0);
    std::printf("switch_to_list_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);

    // One keystroke in the filter field, relisted once the delay has passed.
    probe.start();
    w->GoogleText()->insert("r");
    for (int tick = 0; tick < 10; ++tick)
        emit w->editfieldDelayTimer()->Action();
    int finished = w->listingsFinished();
    t.restart();
    emit w->editfieldDelayTimer()->Action();
    runUntil([w, finished] { return w->listingsFinished() > finished; });
    std::printf("relist_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    std::printf("relist_listed %lld\n", (long long)w->listModel()->rowCount());

    w->GoogleText()->setText("");
    for (int tick = 0; tick < 11; ++tick)
        emit w->editfieldDelayTimer()->Action();
    finished = w->listingsFinished();
    runUntil([w, finished] { return w->listingsFinished() > finished; });

    // The duplicate finder, chosen in the scope bar.
    finished = w->listingsFinished();
    const RvScopeBarItemPtr duplicates = w->scopeBarItems().value(4);
    t.restart();
    duplicates->Selected = true;
    emit w->ScopeBar()->SelectedItem(duplicates, "hide");
    runUntil([w, finished] { return w->listingsFinished() > finished; });
    std::printf("duplicates_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    std::printf("duplicates_listed %lld\n", (long long)w->listModel()->rowCount());
    probe.stop();
    std::printf("stall_after_ms %.1f\n", probe.worst);

    // Both views sorted by name, the slowest key, which each keeps through a relisting: back
    // from the duplicates to every row, then the same keystroke.
    auto* list = qobject_cast<resultviews::ResultView*>(w->List());
    auto* tree = qobject_cast<resultviews::ResultView*>(w->lb());
    if (list && tree) {
        list->HeaderPressed(0);
        tree->HeaderPressed(0);
        probe.start();
        finished = w->listingsFinished();
        t.restart();
        duplicates->Selected = false;
        emit w->ScopeBar()->DeselectedItem(duplicates, "hide");
        runUntil([w, finished] { return w->listingsFinished() > finished; });
        std::printf("sorted_all_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
        probe.stop();
        std::printf("sorted_all_stall_ms %.1f\n", probe.worst);
        probe.start();
        w->GoogleText()->insert("r");
        for (int tick = 0; tick < 10; ++tick)
            emit w->editfieldDelayTimer()->Action();
        finished = w->listingsFinished();
        t.restart();
        emit w->editfieldDelayTimer()->Action();
        runUntil([w, finished] { return w->listingsFinished() > finished; });
        std::printf("sorted_relist_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
        probe.stop();
        std::printf("sorted_relist_stall_ms %.1f\n", probe.worst);
    }
    {
        // The stages on their own, for where the time goes.
        QElapsedTimer s;
        s.start();
        const results::DisplayRows rows = results::importHits(hits, threads);
        std::printf("stage_import_ms %.1f\n", double(s.nsecsElapsed()) / 1e6);
        s.restart();
        results::ListingBuffer buffer(rows.count());
        results::ListingFilter filter;
        filter.homeTrash = results::ListingFilter::systemHomeTrash();
        results::listRows(rows, filter, buffer, [] { return false; });
        std::printf("stage_filter_ms %.1f\n", double(s.nsecsElapsed()) / 1e6);
        s.restart();
        results::ResultsTree tree;
        results::buildTree(rows, buffer, tree, [] { return false; });
        std::printf("stage_tree_ms %.1f\n", double(s.nsecsElapsed()) / 1e6);
        s.restart();
        const auto dupes = results::duplicateRows(rows, filter, [] { return false; });
        std::printf("stage_duplicates_ms %.1f\n", double(s.nsecsElapsed()) / 1e6);
    }

    std::fflush(stdout);
    // Leaving without tearing down: the process ends here.
    _exit(0);
}
