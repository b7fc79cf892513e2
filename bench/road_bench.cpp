// Times the whole road of a name search on a large tree through the search tests' harness: from
// Search pressed to the end of the run, and to the display timer's end of the search. Needs
// TROVALA_ROAD_BENCH_TREE naming a tree (built with the benchmark's mktree.py);
// TROVALA_ROAD_BENCH_NAME sets the text. Built beside the tests as trovala_road_bench, never
// run by ctest.
#include "SearchTestSupport.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cstdio>

using namespace search_test;

namespace {

class SearchRoadBench : public SearchHarness {};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

TEST_F(SearchRoadBench, NameSearchOnTheBenchTree) {
    const QString tree = qEnvironmentVariable("TROVALA_ROAD_BENCH_TREE");
    if (tree.isEmpty()) GTEST_SKIP() << "TROVALA_ROAD_BENCH_TREE names no tree";
    const QString text = qEnvironmentVariable("TROVALA_ROAD_BENCH_NAME", "invoice");
    const int runs = qEnvironmentVariableIntValue("TROVALA_ROAD_BENCH_RUNS") > 0
                         ? qEnvironmentVariableIntValue("TROVALA_ROAD_BENCH_RUNS")
                         : 5;
    window.rows = rowsOf({nameRow(text)});
    chosenFolder = tree;
    volumes = {volumeAt(tree, true)};
    GlobalProperties::volumeNumber = {0, 0};
    answerYes = false; // time the search, not the building of a results list

    struct Scope {
        const char* name;
        int index;
        std::atomic<bool>* flag;
    };
    const Scope scopes[] = {
        {"folder (kit route)", kFolder, &window.RunnerSlow().finishedSearchingSlow},
        {"volume (own route)", kFirstVolume, &window.Runner().finishedSearchingfast},
    };
    for (const Scope& scope : scopes) {
        window.scope = scope.index;
        std::vector<double> toRunEnd, toSearchEnd;
        qsizetype hits = 0;
        for (int i = 0; i < runs + 1; ++i) { // the first run warms the cache
            QElapsedTimer clock;
            double ended = -1;
            window.onTitle = [&](const QString& t) {
                if (t == "Trovala" && ended < 0) ended = clock.nsecsElapsed() / 1e6;
            };
            clock.start();
            GlobalMethods::Start();
            while (!scope.flag->load()) {
                QCoreApplication::processEvents();
                QThread::usleep(200);
            }
            const double runEnd = clock.nsecsElapsed() / 1e6;
            ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 60000));
            hits = GlobalProperties::Hits.count();
            window.onTitle = {};
            if (i == 0) continue;
            toRunEnd.push_back(runEnd);
            toSearchEnd.push_back(ended);
        }
        std::printf("road, %s, name contains \"%s\": %lld hits; Search pressed -> end of run "
                    "%.0f ms (of which 200 ms is the launch's event pump); -> search ended by "
                    "the display timer %.0f ms (median of %d)\n",
                    scope.name, text.toUtf8().constData(), static_cast<long long>(hits),
                    median(toRunEnd), median(toSearchEnd), runs);
    }
}
