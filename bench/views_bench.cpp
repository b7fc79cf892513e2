// Times the results window's painted views at a million rows, headless: sorting by each
// column, painting a screen of rows while scrolling, the first switch to the tree with its
// unfold, and switching views with a selection. Prints each figure beside its goal;
// VIEWS_BENCH_ALL=1 adds every painting time and the parts of the sorts and of the switch.
#include "app/GlobalProperties.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "platform/fw/Timer.h"
#include "results/ResultModels.h"
#include "results/WindowResults.h"
#include "resultviews/views/ResultListView.h"
#include "resultviews/views/ResultTreeView.h"
#include "resultviews/views/ResultViewsFactory.h"
#include "resultviews/views/SortKeys.h"

#include <QElapsedTimer>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int kRows = 1'000'000;
constexpr int kFolders = 25'000;

// A million hits in 25,000 folders of one volume, names and values in no particular order.
std::shared_ptr<results::DisplayRows> benchRows() {
    auto rows = std::make_shared<results::DisplayRows>();
    rows->volumes.mountPoints = {QStringLiteral("/")};
    rows->volumes.names = {QStringLiteral("Bench")};
    rows->kinds = {QStringLiteral("Plain Text Document"), QStringLiteral("PNG Image"),
                   QStringLiteral("Folder"), QStringLiteral("Shell Script")};
    std::mt19937_64 random(7);
    const char* ext[] = {".txt", ".png", ".c", ".sh"};
    rows->rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) {
        results::DisplayRow r;
        const int folder = i % kFolders;
        const quint64 v = random();
        r.path = QStringLiteral("/bench/d%1/sub%2/%3file%4%5")
                     .arg(folder / 100)
                     .arg(folder)
                     .arg(QChar(u'a' + int(v % 26)))
                     .arg(v % 1000003)
                     .arg(QLatin1String(ext[i % 4]));
        r.nameFrom = results::nameStart(r.path);
        r.size = qint64(v >> 20) % (qint64(1) << 34);
        r.created = 1'000'000'000'000LL + qint64(v % 600'000'000'000ULL);
        r.modified = r.created + qint64((v >> 7) % 1'000'000'000ULL);
        r.kind = quint16(i % 4);
        r.icon = i % 4 == 1 ? results::IconId::Picture : results::IconId::Empty;
        r.flags = results::RowVisible;
        rows->rows.push_back(std::move(r));
    }
    return rows;
}

double ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

void report(const char* what, double figure, const char* goal) {
    std::printf("%-44s %9.1f ms   (goal %s)\n", what, figure, goal);
    std::fflush(stdout);
}

// Paints one screen of rows at 40 scroll positions; the slowest and the median.
void paintWhileScrolling(resultviews::ResultView* view, const char* what) {
    std::vector<double> times;
    QScrollBar* bar = view->verticalScrollBar();
    std::mt19937 random(3);
    for (int i = 0; i < 40; ++i) {
        bar->setValue(int(random() % uint(std::max(1, bar->maximum()))));
        QElapsedTimer t;
        t.start();
        view->viewport()->repaint();
        times.push_back(ms(t));
    }
    if (qEnvironmentVariableIsSet("VIEWS_BENCH_ALL"))
        for (double d : times)
            std::printf("  %.1f", d);
    std::sort(times.begin(), times.end());
    char line[128];
    std::snprintf(line, sizeof line, "%s: one screen, median", what);
    report(line, times[times.size() / 2], "<= 16 ms");
    std::snprintf(line, sizeof line, "%s: one screen, slowest", what);
    report(line, times.back(), "<= 16 ms");
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    fw::Application app(argc, argv);
    GlobalProperties::showColumn = {-1, 70, 130, 120, 120, 20};

    results::ResultsServices services;
    services.views = std::make_shared<resultviews::ResultViewsFactory>();
    auto* w = fw::Create<WindowResults>(GlobalProperties::HitArrays{}, services);
    w->resize(1000, 700);
    while (w->isImporting() || w->isListing()) {
        emit w->addListBoxTimer()->Action();
        fw::DoEvents(10);
    }
    auto* list = qobject_cast<resultviews::ResultListView*>(w->List());
    auto* tree = qobject_cast<resultviews::ResultTreeView*>(w->lb());

    QElapsedTimer t;
    t.start();
    const std::shared_ptr<results::DisplayRows> rows = benchRows();
    auto buffer = std::make_shared<results::ListingBuffer>(kRows);
    std::vector<qint32> all(kRows);
    for (int i = 0; i < kRows; ++i)
        all[size_t(i)] = i;
    buffer->assign(all);
    auto resultsTree = std::make_shared<results::ResultsTree>();
    results::buildTree(*rows, *buffer, *resultsTree, [] { return false; });
    std::printf("%d rows in %d folders made in %.0f ms\n", kRows, kFolders, ms(t));

    // The listing's hand-over: every row into the list, the tree handed to its view.
    t.restart();
    w->listModel()->reset(rows, buffer);
    w->listModel()->showUpTo(kRows);
    w->treeModel()->setTree(rows, resultsTree);
    QApplication::processEvents();
    report("hand-over of the rows to both views", ms(t), "-");

    // A hidden tree unfolds when it is first shown: the listing's end only asks for it.
    w->views().unfold(tree);

    paintWhileScrolling(list, "flat list");

    const char* names[] = {"name", "size", "kind", "creation date", "modification date", "path"};
    if (qEnvironmentVariableIsSet("VIEWS_BENCH_ALL")) {
        for (int c : {0, 2, 5}) {
            resultviews::SortKeys keys;
            t.restart();
            keys.read(*w->listModel(), resultviews::SortKeys::keyColumn(c), kRows, [&](int r) {
                return w->listModel()->index(r, resultviews::SortKeys::keyColumn(c));
            });
            const double read = ms(t);
            t.restart();
            keys.order(Qt::AscendingOrder);
            std::printf("keys of %d: read %.0f ms, order %.0f ms\n", c, read, ms(t));
        }
    }
    for (int c = 0; c < 6; ++c) {
        t.restart();
        list->HeaderPressed(c);
        QApplication::processEvents();
        char line[96];
        std::snprintf(line, sizeof line, "sort the list by %s", names[c]);
        report(line, ms(t), "<= 1000 ms");
    }
    paintWhileScrolling(list, "flat list, sorted");

    // The first switch to the tree carries its unfold (one expand-all).
    t.restart();
    w->ToolButtonMerge()->MouseDown(0, 0);
    QApplication::processEvents();
    tree->viewport()->repaint();
    report("first switch to the tree, with its unfold", ms(t), "<= 2000 ms");
    w->ToolButtonMerge1()->MouseDown(0, 0);
    QApplication::processEvents();

    // A selection in the middle of the sorted list, carried to the tree and back.
    list->selectOnly(list->model()->index(kRows / 2, 0));
    if (qEnvironmentVariableIsSet("VIEWS_BENCH_ALL")) {
        t.restart();
        tree->shownRowOfDisplayRow(list->firstSelected().data(results::DisplayRowRole).toInt());
        std::printf("finding the hit's tree row the first time: %.1f ms\n", ms(t));
    }
    t.restart();
    w->ToolButtonMerge()->MouseDown(0, 0);
    QApplication::processEvents();
    tree->viewport()->repaint();
    report("switch to the tree with a selection", ms(t), "<= 100 ms");
    const bool carried = tree->firstSelected().isValid();
    paintWhileScrolling(tree, "tree");
    t.restart();
    w->ToolButtonMerge1()->MouseDown(0, 0);
    QApplication::processEvents();
    list->viewport()->repaint();
    report("switch back to the list with a selection", ms(t), "<= 100 ms");
    std::printf("selection carried: %s\n",
                carried && list->firstSelected().isValid() ? "yes" : "NO");

    // What every row action reads first: the selected rows in the order shown, after a Select
    // All of the sorted list and of the sorted, unfolded tree. The rows were handed to the views
    // here, not imported by the window, so its row numbers are read rather than its paths.
    list->selectAll();
    t.restart();
    const qsizetype listed = w->selectedDisplayRows().size();
    report("Select All, the list's rows read in order", ms(t), "<= 1000 ms");
    w->ToolButtonMerge()->MouseDown(0, 0);
    tree->HeaderPressed(1);
    tree->selectAll();
    t.restart();
    const qsizetype nodes = w->selectedNodes().size();
    report("Select All, the tree's rows read in order", ms(t), "<= 1000 ms");
    std::printf("rows read: %lld of the list, %lld of the tree\n", (long long)listed,
                (long long)nodes);
    tree->clearSelection();

    // Sorted while shown: its folders are sorted as the tree lays out its rows again.
    for (int c : {0, 1}) {
        t.restart();
        tree->HeaderPressed(c);
        QApplication::processEvents();
        tree->viewport()->repaint();
        char line[96];
        std::snprintf(line, sizeof line, "sort the unfolded tree by %s", names[c]);
        report(line, ms(t), "<= 1000 ms");
    }
    w->ToolButtonMerge1()->MouseDown(0, 0);
    w->close();
    return 0;
}
