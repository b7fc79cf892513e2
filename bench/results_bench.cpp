// Times the results window's road on a real hit list: the hand-over of the hits to a new
// results window until its list is complete, the longest stall of the event loop meanwhile,
// a relisting after one keystroke in the filter field, the duplicate finder, the relistings
// with both views sorted by name, the preview of every row (from the command to its window
// shown), and the memory a hit adds; beside a floor measured in the
// same run: lstat of the same paths on as many threads as the import uses.
// Or, on a window of its own, one Delete stage (nothing is moved for real: a recording Trash
// takes the items): 2,000 hits while a relisting runs ("delete-relisting": how long the event
// loop is held), N hits gone since the search ("delete-gone=N", the gone ones made in a
// throwaway folder beside the tree and removed after), Select All ("delete-all": from the
// warning sheet's OK to the first item handed to the Trash).
//
// usage: trovala_bench_results TREE_ROOT HITS THREADS [plain]
//            [delete-relisting | delete-gone=N | delete-all]      (prints "key value" lines)
#include "app/GlobalProperties.h"
#include "controls/scopebar/RvScopeBar.h"
#include "platform/desktop/Recording.h"
#include "platform/fw/Application.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "platform/paths/PathBytes.h"
#include "preferences/PrefWindow.h"
#include "results/WindowResults.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PreviewWindow.h"
#include "resultviews/actions/WarningSheet.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultView.h"
#include "resultviews/views/ResultViewsFactory.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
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

// --- Delete stages. Each runs on a window of its own, once its first listing is complete;
// a recording Trash takes every item handed over, so nothing in the tree moves.

namespace desktop = platform::desktop;

// The hits gone since the search: `count` empty files made in a throwaway folder beside the
// tree and added after the tree's hits; removeGone takes them away once the window has them.
QByteArray makeGone(const QString& root, qsizetype count, GlobalProperties::HitArrays& hits) {
    const QByteArray folder = QFile::encodeName(QDir(root).absolutePath()) + "-delete-gone-" +
                              QByteArray::number(qint64(::getpid()));
    if (::mkdir(folder.constData(), 0755) != 0) return {};
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArray path = folder + "/gone-" + QByteArray::number(qint64(i)) + ".txt";
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) return {};
        ::close(fd);
        hits.FFiles << platform::paths::fromBytes(path);
        hits.FFilesSize << 0;
        hits.FFilesisFolder << false;
        hits.FFilesIsBundle << false;
        hits.FFilesIsAlias << false;
    }
    return folder;
}

void removeGone(const QByteArray& folder, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        ::unlink((folder + "/gone-" + QByteArray::number(qint64(i)) + ".txt").constData());
    ::rmdir(folder.constData());
}

// Selects the flat list's rows whose display rows `pick` takes, in runs of neighbouring rows.
void selectListRows(WindowResults* w, const std::function<bool(int)>& pick) {
    w->setPagesValue(0);
    const QAbstractItemModel* m = w->List()->model();
    QItemSelection selection;
    const int n = m->rowCount();
    for (int r = 0, start = -1; r <= n; ++r) {
        const bool take = r < n && pick(m->index(r, 0).data(results::DisplayRowRole).toInt());
        if (take && start < 0) start = r;
        if (!take && start >= 0) {
            selection.select(m->index(start, 0), m->index(r - 1, 0));
            start = -1;
        }
    }
    w->List()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                       QItemSelectionModel::Rows);
}

// Answers every message with OK, counting them; `onMessage` runs first.
int g_messages = 0;
void answerMessages(std::function<void()> onMessage = {}) {
    g_messages = 0;
    fw::setDialogDriver([onMessage](const fw::MessageDialog& d) {
        ++g_messages;
        if (onMessage) onMessage();
        return &d.ActionButton;
    });
}

// `count` file hits of the tree page and its Root row, which is no hit: the Root row's turn
// comes last and its message lets a relisting start (as the filter's delay timer does when it
// fires while a message is up), so the rows change while that listing runs.
void deleteDuringRelisting(WindowResults* w, int count) {
    w->setPagesValue(1);
    w->views().unfold(w->lb());
    const QAbstractItemModel* m = w->lb()->model();
    const QModelIndex root = m->index(0, 0);
    QItemSelection selection(root, root);
    int taken = 0;
    std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
        for (int r = 0; r < m->rowCount(parent) && taken < count; ++r) {
            const QModelIndex i = m->index(r, 0, parent);
            const node* n = i.data(results::NodeRole).value<node*>();
            if (n && n->isHit() && n->isterminal) {
                selection.select(i, i);
                ++taken;
            }
            walk(i);
        }
    };
    walk(root);
    w->lb()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                     QItemSelectionModel::Rows);
    std::printf("delete_relisting_selected %d\n", taken);

    desktop::RecordingTrash trash;
    // The relisting's pass is held at its start until it is stopped: it still runs when the
    // Delete's rows change.
    std::atomic<bool> held{false};
    results::testing::setPassHook([w, &held] {
        if (held.exchange(true)) return;
        while (!w->QuitProcessing)
            QThread::msleep(1);
    });
    double startListing = 0;
    answerMessages([w, &startListing] {
        if (w->isListing()) return;
        QElapsedTimer s;
        s.start();
        w->UpdateListing();
        startListing = double(s.nsecsElapsed()) / 1e6;
    });
    const int copies = w->displayCopies();
    QElapsedTimer t;
    t.start();
    w->actions().launchDelete();
    std::printf("delete_relisting_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    results::testing::setPassHook({});
    std::printf("delete_relisting_start_listing_ms %.1f\n", startListing);
    std::printf("delete_relisting_held %d\n", int(held.load()));
    std::printf("delete_relisting_copies %d\n", w->displayCopies() - copies);
    std::printf("delete_relisting_moved %lld\n", (long long)trash.calls.size());
    std::printf("delete_relisting_messages %d\n", g_messages);
    const int finished = w->listingsFinished();
    t.restart();
    runUntil([w, finished] { return w->listingsFinished() > finished; });
    std::printf("delete_relisting_relist_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
}

// The hits made by makeGone in `folder`, removed before the Delete.
void deleteGone(WindowResults* w, const QByteArray& folder, qsizetype count) {
    const QString inside = platform::paths::fromBytes(folder + '/');
    const auto isGone = [w, &inside](qsizetype row) {
        return w->displayPath(row).startsWith(inside);
    };
    selectListRows(w, isGone);
    std::printf("delete_gone_selected %lld\n", (long long)w->selectedDisplayRows().size());
    removeGone(folder, count);
    desktop::RecordingTrash trash;
    answerMessages();
    QElapsedTimer t;
    t.start();
    w->actions().launchDelete();
    std::printf("delete_gone_ms %.1f\n", double(t.nsecsElapsed()) / 1e6);
    std::printf("delete_gone_moved %lld\n", (long long)trash.calls.size());
    std::printf("delete_gone_messages %d\n", g_messages);
    qsizetype dropped = 0;
    for (qsizetype i = 0; i < w->displayCount(); ++i)
        dropped += isGone(i) && w->display().at(i).gone();
    std::printf("delete_gone_dropped %lld\n", (long long)dropped);
}

// Select All, the warning sheet answered OK: from the OK to the first item handed to the
// Trash, and to the end of the Delete. The recording Trash leaves each item where it is, as if
// its trash place were its own path, so every later hit is still checked where it lies.
void deleteAll(WindowResults* w) {
    w->setPagesValue(0);
    w->List()->selectAll();
    win::PrefWindow()->PrefShowWarning->setChecked(true);
    QElapsedTimer clock;
    clock.start();
    qint64 okAt = -1;
    qint64 firstAt = -1;
    desktop::RecordingTrash trash;
    trash.moveFor = [&](const QList<desktop::TrashItem>& items) {
        if (firstAt < 0) firstAt = clock.nsecsElapsed();
        QList<desktop::TrashOutcome> out;
        for (const desktop::TrashItem& item : items)
            out << desktop::TrashOutcome{item.path, true, item.path, 0, false};
        return out;
    };
    answerMessages();
    QTimer::singleShot(0, w, [w, &clock, &okAt] {
        const auto sheets = w->findChildren<WarningSheet*>();
        if (sheets.isEmpty()) return;
        okAt = clock.nsecsElapsed();
        sheets.first()->PushButton1()->click();
    });
    w->actions().launchDelete();
    const qint64 end = clock.nsecsElapsed();
    if (okAt < 0 || firstAt < 0) {
        std::printf("delete_all_failed 1\n");
        return;
    }
    std::printf("delete_all_first_ms %.1f\n", double(firstAt - okAt) / 1e6);
    std::printf("delete_all_total_ms %.1f\n", double(end - okAt) / 1e6);
    std::printf("delete_all_moved %lld\n", (long long)trash.calls.size());
    std::printf("delete_all_messages %d\n", g_messages);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s TREE_ROOT HITS THREADS [plain] "
                     "[delete-relisting | delete-gone=N | delete-all]\n",
                     argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    fw::Application app(argc, argv);
    // The hits' paths are whole, as a search records them.
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const qsizetype limit = QByteArray(argv[2]).toLongLong();
    const int threads = std::max(1, atoi(argv[3]));
    bool plain = false;
    QByteArray deleteStage;
    qsizetype goneCount = 0;
    for (int i = 4; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "plain") {
            plain = true;
        } else if (arg == "delete-relisting" || arg == "delete-all") {
            deleteStage = arg;
        } else if (arg.startsWith("delete-gone=")) {
            deleteStage = "delete-gone";
            goneCount = arg.mid(12).toLongLong();
        } else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            return 2;
        }
    }

    // The gone hits come after the tree's, the window's rows as many as asked.
    GlobalProperties::HitArrays hits = readHits(root, limit - goneCount);
    QByteArray goneFolder;
    if (goneCount > 0 && (goneFolder = makeGone(root, goneCount, hits)).isEmpty()) {
        std::fprintf(stderr, "could not make the gone hits beside %s\n", argv[1]);
        return 1;
    }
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
    if (plain)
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

    if (!deleteStage.isEmpty()) {
        if (deleteStage != "delete-all") win::PrefWindow()->PrefShowWarning->setChecked(false);
        if (deleteStage == "delete-relisting")
            deleteDuringRelisting(w, 2000);
        else if (deleteStage == "delete-gone")
            deleteGone(w, goneFolder, goneCount);
        else
            deleteAll(w);
        std::fflush(stdout);
        _exit(0);
    }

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
