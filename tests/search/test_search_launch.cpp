// The road of one search through a search window: launch, the scope's thread and timer, Stop
// and its delay, the title while it runs, and how it ends (no match, results, the question
// above 3001 hits), a second search at once, and quitting while a search runs.
#include "SearchTestSupport.h"

#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

using namespace search_test;

namespace {

// The title before any hit is found. Once there are hits the title grows a count, as in "Searching
// ... found 1 hits", so comparing with this exact text also checks that no hit has been counted
// yet.
const QString kSearching = QStringLiteral("Searching ...");

// Holds the search thread at chosen candidates (counted from 1) until the test lets it go on.
class CandidateGate {
public:
    // Installs a hook that the search thread calls at each candidate. With holdAt {2} the first
    // candidate passes straight through and the second one blocks. The hook has to be in place
    // before Start(), or the thread could run past the chosen candidate.
    explicit CandidateGate(std::set<int> holdAt) : m_holdAt(std::move(holdAt)) {
        search::testing::setCandidateHook([this](const QString&) {
            const int n = ++m_seen;
            if (!m_holdAt.count(n)) return;
            // The test is told first and the thread blocks after that; the other way round
            // waitHeld() could not succeed before the timeout. The limit of 20000 ms lets the
            // thread go on by itself if a failing test never calls letGo().
            m_held.release();
            m_go.tryAcquire(1, 20000);
        });
    }
    // The permits come first, so that a thread still held, or one that meets a later hold, goes
    // on. The hook captures this and must be taken out before the members are destroyed.
    ~CandidateGate() {
        m_go.release(100);
        search::testing::setCandidateHook({});
    }
    // Waits until the thread is held.
    bool waitHeld() {
        // Waiting with qWaitFor keeps the test's event loop going, so timers still fire while the
        // thread runs up to the hold. Success uses up the permit, so one call answers to one hold
        // and the next call waits for the next.
        return QTest::qWaitFor([this] { return m_held.tryAcquire(); }, 20000);
    }
    void letGo() { m_go.release(); }

private:
    std::set<int> m_holdAt;
    std::atomic<int> m_seen{0};
    QSemaphore m_held, m_go;
};

class SearchLaunch : public SearchHarness {
protected:
    void SetUp() override {
        SearchHarness::SetUp();
        root = tmp.filePath("tree");
        for (const char* name : {"alpha-1.txt", "alpha-2.txt", "alpha-3.txt", "alpha-4.txt",
                                 "beta-1.txt", "beta-2.txt"})
            writeFile(root + "/" + name, 10);
        chosenFolder = root;
        // Both entries lie on the same tree and differ only in the flag for catalog search, so a
        // test can compare the routes and expect the same hits.
        volumes = {volumeAt(root, true), volumeAt(root, false)};
        // Maps a row of the tick list to an index in volumes: row 1 leads to volumes[0] and row 2
        // to volumes[1]. It must stay in step with the three rows of the tick list below.
        GlobalProperties::volumeNumber = {0, 0, 1};
        window.ticks = std::make_shared<search::TickList>(3);
        // Only row 1 is ticked, so an all-volumes search goes through the tree once, although two
        // volumes lead to it.
        window.ticks->setChecked(1, true);
    }

    QString root;
};

} // namespace

TEST_F(SearchLaunch, ALaunchWithNothingToSearchIsGivenBack) {
    struct Case {
        const char* name;
        Row row1;
        int scope;
        bool anyTicked;
        bool folderChosen;
        QStringList messages;
    };
    // The third case fixes the order of the checks: with an empty name and nothing ticked no
    // message appears, so the missing name ends the launch before the ticks are looked at.
    const Case cases[] = {
        {"no name text", nameRow(""), kFolder, true, true, {}},
        {"nothing ticked", nameRow("alpha"), kAllVolumes, false, true, {"No Volumes selected!"}},
        {"no name text, nothing ticked", nameRow(""), kAllVolumes, false, true, {}},
        {"folder chooser cancelled", nameRow("alpha"), kFolder, true, false, {}},
        {"the separator row", nameRow("alpha"), kSeparator, true, true, {}},
    };
    for (const Case& c : cases) {
        // A hit left by an earlier search, one value for each of the five arrays. The count of 0
        // at the end of the loop shows that a launch empties the list even when it is then given
        // back.
        GlobalProperties::Hits.append({{"/left/from/before"}, {1}, {false}, {false}, {false}});
        window.rows = rowsOf({c.row1});
        window.scope = c.scope;
        window.ticks->setChecked(1, c.anyTicked);
        // An empty optional stands for a chooser that the user cancelled.
        chosenFolder = c.folderChosen ? std::optional<QString>(root) : std::nullopt;
        messages.clear();

        GlobalMethods::Start();
        EXPECT_FALSE(GlobalProperties::IsSearching) << c.name;
        EXPECT_TRUE(window.runOn) << c.name;
        EXPECT_FALSE(window.stopOn) << c.name;
        EXPECT_EQ(messages, c.messages) << c.name;
        EXPECT_FALSE(window.anyDisplayTimerOn()) << c.name;
        EXPECT_FALSE(window.Runner().isRunning() || window.RunnerSlow().isRunning() ||
                     window.RunnerVolumes().isRunning())
            << c.name;
        EXPECT_EQ(GlobalProperties::Hits.count(), 0) << c.name;
    }
}

TEST_F(SearchLaunch, StartWhileASearchIsRunningChangesNothing) {
    // Only the flag is set and no thread runs, so whatever changes after this comes from Start()
    // itself.
    GlobalProperties::IsSearching = true;
    GlobalProperties::Hits.append({{"/a/hit"}, {1}, {false}, {false}, {false}});
    GlobalMethods::Start();
    EXPECT_TRUE(window.runOn);
    EXPECT_FALSE(window.stopOn);
    EXPECT_FALSE(window.anyDisplayTimerOn());
    // The hit survives: a launch refused because a search is running returns before it empties the
    // list, unlike one given back for lack of anything to search.
    EXPECT_EQ(GlobalProperties::Hits.count(), 1);
    // The flag is global and no thread is there to clear it.
    GlobalProperties::IsSearching = false;
}

TEST_F(SearchLaunch, TheScopeChoosesTheThreadAndItsDisplayTimer) {
    enum Which { Fast, Slow, Volumes };
    struct Case {
        const char* name;
        int scope;
        Which which;
    };
    const Case cases[] = {
        {"a volume with catalog search", kFirstVolume, Fast},
        {"a volume without", kFirstVolume + 1, Slow},
        {"a folder", kFolder, Slow},
        {"all volumes", kAllVolumes, Volumes},
    };
    for (const Case& c : cases) {
        window.scope = c.scope;
        // Holding the very first candidate keeps the thread alive while the checks below look at
        // it; a tree this small could otherwise be searched before they run. The gate lives for
        // one case, so each case counts its candidates from 1 again.
        CandidateGate gate({1});
        GlobalMethods::Start();
        ASSERT_TRUE(gate.waitHeld()) << c.name;
        EXPECT_TRUE(window.stopOn && !window.runOn) << c.name;
        EXPECT_EQ(window.title, kSearching) << c.name;
        // The chosen thread's display timer must be in mode 2 and the other two in mode 0, so a
        // launch that starts a second timer fails as well.
        EXPECT_EQ(window.DisplayTimer().Mode(), c.which == Fast ? 2 : 0) << c.name;
        EXPECT_EQ(window.DisplayTimerSlow().Mode(), c.which == Slow ? 2 : 0) << c.name;
        EXPECT_EQ(window.DisplayTimerVolumes().Mode(), c.which == Volumes ? 2 : 0) << c.name;
        EXPECT_EQ(window.Runner().isRunning(), c.which == Fast) << c.name;
        EXPECT_EQ(window.RunnerSlow().isRunning(), c.which == Slow) << c.name;
        EXPECT_EQ(window.RunnerVolumes().isRunning(), c.which == Volumes) << c.name;
        gate.letGo();
        ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
        EXPECT_EQ(str(shownHits(root)),
                  str({"alpha-1.txt", "alpha-2.txt", "alpha-3.txt", "alpha-4.txt"}))
            << c.name;
        EXPECT_FALSE(window.anyDisplayTimerOn()) << c.name;
        // The next case reads the windows that are open, so those of this case have to go first.
        closeResultsWindows();
    }
}

TEST_F(SearchLaunch, AVolumeGoneSinceStartUpIsNotSearched) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    // Each case breaks the listed volume in its own way: another mount id at the same place, a
    // mount point that does not exist, or an empty list while the row still maps to index 0. All
    // three must end like a search without matches.
    const Case cases[] = {
        {"replaced", [this] { volumes[0].mountId += 1000; }},
        {"unmounted", [this] { volumes[0].mountPoint = tmp.filePath("gone"); }},
        {"no volume listed at all", [this] { volumes.clear(); }},
    };
    for (const Case& c : cases) {
        // The cases change this list in place, so it is built anew for each.
        volumes = {volumeAt(root, true)};
        c.arrange();
        window.scope = kFirstVolume;
        messages.clear();
        runSearch();
        EXPECT_EQ(messages, QStringList{Translations::tr_NoMatchesFound()}) << c.name;
        EXPECT_TRUE(resultsWindows().isEmpty()) << c.name;
        EXPECT_TRUE(window.runOn && !window.stopOn) << c.name;
    }
}

TEST_F(SearchLaunch, StopIsIgnoredInTheFirstSecondAndEndsTheSearchAfterIt) {
    struct Case {
        const char* name;
        bool delayOver;
        size_t hitsShown;
    };
    const Case cases[] = {
        {"within the first second", false, 4},
        {"after it", true, 2},
    };
    for (const Case& c : cases) {
        // The thread is held inside its second candidate, with one hit already listed. A stop
        // taken now still lets that candidate finish, which gives 2 hits; a stop that is ignored
        // gives all 4.
        CandidateGate gate({2});
        GlobalMethods::Start();
        ASSERT_TRUE(gate.waitHeld()) << c.name;
        // Emitting the timer's action by hand stands for the delay running out, so the test need
        // not wait for it.
        if (c.delayOver) emit window.StopDelayTimer().Action();
        search::stopButton_Action();
        EXPECT_EQ(GlobalProperties::quitThread.load(), c.delayOver) << c.name;
        // Stop touches nothing else: the search ends by its thread, as any search does.
        EXPECT_TRUE(window.stopOn && GlobalProperties::IsSearching) << c.name;
        gate.letGo();
        ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
        // The flag can drop before the hand-over has finished, so pending events are run before
        // the window and the title are checked.
        fw::DoEvents(-1);
        EXPECT_EQ(shownHits(root).size(), c.hitsShown) << c.name;
        EXPECT_EQ(window.title, "Trovala") << c.name;
        EXPECT_TRUE(window.runOn && !window.stopOn) << c.name;
        closeResultsWindows();
    }
}

TEST_F(SearchLaunch, TheTitleCountsTheHitsWhileTheSearchRunsAndNamesTheProductAfter) {
    // Held at candidate n, the search has listed n - 1 hits: 0, 1 and 2 for the three titles
    // below.
    CandidateGate gate({1, 2, 3});
    GlobalMethods::Start();
    for (const QString& expected : {kSearching, QStringLiteral("Searching ... found 1 hits"),
                                    QStringLiteral("Searching ... found 2 hits")}) {
        ASSERT_TRUE(gate.waitHeld());
        // Cleared while the thread is held, so only a title set from here on counts. The display
        // timer has to write it during the wait.
        window.titles.clear();
        EXPECT_TRUE(QTest::qWaitFor([&] { return window.titles.contains(expected); }, 5000))
            << expected.toStdString() << " / " << window.title.toStdString();
        gate.letGo();
    }
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
    fw::DoEvents(-1);
    // This title is soon replaced by the final one, so it is looked for among the recorded titles
    // and not in the current one.
    EXPECT_TRUE(window.titles.contains(Translations::tr_RetrievingData()));
    EXPECT_EQ(window.title, "Trovala");
    EXPECT_FALSE(window.wheelOn);
    EXPECT_EQ(resultsWindows().size(), 1);
}

TEST_F(SearchLaunch, ASearchWithoutHitsShowsTheNoMatchMessage) {
    window.rows = rowsOf({nameRow("zzz")});
    runSearch();
    EXPECT_EQ(messages, QStringList{"No matches Found !"});
    EXPECT_TRUE(resultsWindows().isEmpty());
    EXPECT_EQ(window.title, "Trovala");
    EXPECT_TRUE(window.runOn && !window.stopOn);
}

TEST_F(SearchLaunch, MoreThan3001HitsAreShownOnlyWhenTheUserAgrees) {
    const QString many = tmp.filePath("many");
    // The names run from hit-0 to hit-3000. Searching for "hit" finds these 3001, and "hi" finds
    // hix too, which makes 3002. One tree thus serves both sides of the limit.
    for (int i = 0; i < 3001; ++i)
        writeFile(QStringLiteral("%1/hit-%2").arg(many).arg(i), 0);
    writeFile(many + "/hix", 0);
    chosenFolder = many;
    volumes = {volumeAt(many, false)};
    const QString question = "Found 3002 files.\nSearching/Filtering more then 3000 files can "
                             "lead to slower response.";
    struct Case {
        const char* name;
        int scope;
        const char* text;
        bool yes;
        bool asked;
        const char* title;
        qsizetype shown;
    };
    // With 3001 hits nothing is asked, so the answer in that row plays no part. The question has
    // an empty title after an all-volumes search and the product name after a folder search.
    const Case cases[] = {
        {"3001 hits", kFolder, "hit", true, false, "", 3001},
        {"3002 hits, yes", kFolder, "hi", true, true, "Trovala", 3002},
        {"3002 hits, no", kFolder, "hi", false, true, "Trovala", 0},
        {"3002 hits on all volumes", kAllVolumes, "hi", true, true, "", 3002},
    };
    for (const Case& c : cases) {
        window.rows = rowsOf({nameRow(c.text)});
        window.scope = c.scope;
        answerYes = c.yes;
        dialogs.clear();
        runSearch();
        // This must stop the test on a mismatch, since front() below needs a dialog to be there.
        ASSERT_EQ(dialogs.size(), c.asked ? 1u : 0u) << c.name;
        if (c.asked) {
            const Dialog& d = dialogs.front();
            EXPECT_EQ(d.message, question) << c.name;
            EXPECT_EQ(d.explanation, "Do you want to show all files?") << c.name;
            EXPECT_EQ(d.title, c.title) << c.name;
            EXPECT_EQ(d.icon, fw::MessageDialog::Caution) << c.name;
            EXPECT_TRUE(d.alternateShown) << c.name;
        }
        const QList<WindowResults*> shown = resultsWindows();
        // No window counts as 0 rows, which is what a No has to give.
        EXPECT_EQ(shown.isEmpty() ? 0 : shown.last()->rows().count(), c.shown) << c.name;
        EXPECT_TRUE(window.runOn && !window.stopOn) << c.name;
        EXPECT_EQ(window.title, "Trovala") << c.name;
        closeResultsWindows();
    }
}

// The real question, answered with Escape as a Linux user would: No, nothing is shown.
TEST_F(SearchLaunch, EscapeAnswersNoToTheTooManyHitsQuestion) {
    const QString many = tmp.filePath("many");
    for (int i = 0; i < 3002; ++i)
        writeFile(QStringLiteral("%1/hit-%2").arg(many).arg(i), 0);
    chosenFolder = many;
    volumes = {volumeAt(many, false)};
    window.rows = rowsOf({nameRow("hit")});
    window.scope = kFolder;
    // Takes away the driver that answers dialogs for the test, so the real message box opens.
    fw::setDialogDriver({});
    bool asked = false, stayedOpen = false;
    // runSearch() does not return while the modal question is open, so the key has to come from a
    // timer that fires inside the dialog's own event loop.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Until the question is up there is no active message box; the next tick, 10 ms later,
        // looks again.
        if (!box) return;
        watch.stop();
        asked = true;
        QTest::keyClick(box, Qt::Key_Escape);
        // If Escape did not close the box, it is closed here, so that the test fails instead of
        // hanging in runSearch().
        if (box->isVisible()) {
            stayedOpen = true;
            box->reject();
        }
    });
    watch.start(10);
    runSearch();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(stayedOpen) << "Escape left the question open";
    EXPECT_TRUE(resultsWindows().isEmpty());
    EXPECT_TRUE(window.runOn && !window.stopOn);
}

// The hits reach the results window as the run left them, even when a new search is launched
// while the hand-over lets events run.
TEST_F(SearchLaunch, ASecondSearchRightAfterTheFirstLeavesTheFirstResultsAlone) {
    // The second search passes through the same title as well; without this flag it would launch a
    // third.
    bool relaunched = false;
    window.onTitle = [&](const QString& t) {
        if (t != Translations::tr_RetrievingData() || relaunched) return;
        relaunched = true;
        window.rows = rowsOf({nameRow("beta")});
        // Queued, so that Start() does not run inside the title change itself but when the
        // hand-over next lets events run.
        QMetaObject::invokeMethod(
            qApp, [] { GlobalMethods::Start(); }, Qt::QueuedConnection);
    };
    GlobalMethods::Start();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return resultsWindows().size() == 2 && !GlobalProperties::IsSearching; }, 20000));
    const QList<WindowResults*> shown = resultsWindows();
    const std::set<QString> first = relative(shown[0]->rows().FFiles, root);
    const std::set<QString> second = relative(shown[1]->rows().FFiles, root);
    const std::set<QString> alpha{"alpha-1.txt", "alpha-2.txt", "alpha-3.txt", "alpha-4.txt"};
    const std::set<QString> beta{"beta-1.txt", "beta-2.txt"};
    // Either window may have opened first; neither holds the other search's hits.
    EXPECT_TRUE((first == alpha && second == beta) || (first == beta && second == alpha))
        << str(first) << str(second);
    // The shared list belongs to the latest run, so it holds the beta hits, while the first window
    // keeps its own alpha hits.
    EXPECT_EQ(str(relative(GlobalProperties::Hits.snapshot().FFiles, root)), str(beta));
}

TEST_F(SearchLaunch, QuittingWhileASearchRunsStopsItAndJoinsItInTime) {
    for (int i = 0; i < 400; ++i)
        writeFile(QStringLiteral("%1/alpha-more-%2").arg(root).arg(i), 1);
    // With 404 matching files, 5 ms at each candidate makes a full run last at least 2020 ms. An
    // end within 1000 ms can therefore only come from the stop.
    search::testing::setCandidateHook([](const QString&) { QThread::msleep(5); });
    GlobalMethods::Start();
    // The run must be under way before it is stopped, or the test would only show a search that
    // never began.
    ASSERT_TRUE(QTest::qWaitFor([] { return GlobalProperties::Hits.count() > 0; }, 10000));

    // What the application does when it quits.
    QElapsedTimer clock;
    clock.start();
    // The flag has to be set before joining, since the thread ends early only by seeing it.
    GlobalProperties::quitThread = true;
    EXPECT_TRUE(fw::Thread::joinAll(2000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(window.RunnerSlow().finishedSearchingSlow);
    // All 404 files match, so a smaller count shows that the run was cut short.
    EXPECT_LT(GlobalProperties::Hits.count(), 404);
}
