// A search through the real main window: typing a name, pressing Search, the window while the
// search runs and after it, Stop on the window, and closing the window while a search runs.
#include "SearchTestSupport.h"

#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "platform/paths/AppPaths.h"
#include "preferences/MainWindowLink.h"
#include "preferences/PrefWindow.h"

#include <QElapsedTimer>
#include <QThread>

using namespace search_test;

namespace {

// Deletes both shared windows, so the next test starts with new ones; deleting a null pointer does
// nothing. Objects handed to deleteLater() are still waiting at that point, and the explicit call
// for deferred deletes removes them at once.
void dropWindows() {
    delete fw::sharedSlot<::mainwindow>().data();
    delete fw::sharedSlot<::PrefWindow>().data();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Holds the search thread at the n-th candidate until released.
class HoldAt {
public:
    // Only the n-th candidate is held, and those after it run freely, so one release() is enough
    // to let the search finish.
    explicit HoldAt(int n) {
        search::testing::setCandidateHook([this, n](const QString&) {
            if (++m_seen != n) return;
            m_held.release();
            m_go.tryAcquire(1, 20000);
        });
    }
    // Frees a thread that is still held, then removes the hook, which captures this.
    ~HoldAt() {
        m_go.release(10);
        search::testing::setCandidateHook({});
    }
    bool waitHeld() {
        return QTest::qWaitFor([this] { return m_held.tryAcquire(); }, 20000);
    }
    void release() { m_go.release(); }

private:
    std::atomic<int> m_seen{0};
    QSemaphore m_held, m_go;
};

class SearchMainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(config.isValid() && tmp.isValid());
        // Kept for TearDown, and read before the variable is pointed at the temporary folder. That
        // has to happen before the window is made, so that preferences are written there and not
        // to the user's own folder.
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        platform::paths::setResourcesFolderForTesting(QStringLiteral(TROVALA_RESOURCES_DIR));
        fw::setShuttingDown(false);
        dropWindows();
        // The update check is replaced by one that does nothing, so the window does not start a
        // real one.
        mainwindow::updateCheck() = [](bool) {};
        GlobalProperties::IsSearching = false;
        GlobalProperties::Hits.clear();

        root = tmp.filePath("tree");
        for (const char* name :
             {"alpha-1.txt", "alpha-2.txt", "alpha-3.txt", "alpha-4.txt", "beta-1.txt"})
            writeFile(root + "/" + name, 10);
        search::setFolderChooserDriver([this] { return std::optional<QString>(root); });
        search::testing::setVolumeSource(
            [this] { return QList<platform::volumes::VolumeInfo>{volumeAt(root, true)}; });
        GlobalProperties::volumeNumber = {0, 0};
        // Records the text of each dialog and answers with its action button. The returned pointer
        // points into the dialog passed in, so it is good only as long as that dialog.
        fw::setDialogDriver([this](const fw::MessageDialog& d) -> const fw::MessageDialogButton* {
            messages << d.Message;
            return &d.ActionButton;
        });

        w = win::mainwindow();
        ASSERT_TRUE(w);
        // The rows are filled in by hand, and their order must agree with index constants such as
        // kFolder, which is used to select a row just below.
        for (const QString& row : {Translations::tr_AllVolumes(), Translations::tr_Folder(),
                                   QStringLiteral("-"), QStringLiteral("tree  (FS)")})
            w->Volumeselector->AddRow(row);
        w->Volumesselector2->AddRow(QStringLiteral("tree  (FS)"));
        w->Volumeselector->setListIndex(kFolder);
        w->ToSearchText1->setText(QStringLiteral("alpha"));
    }

    void TearDown() override {
        search::testing::setCandidateHook({});
        // A test that failed midway can leave a search running. It is told to stop, with the hook
        // already gone, before the windows that hold the threads are deleted.
        GlobalProperties::quitThread = true;
        dropWindows();
        closeResultsWindows();
        GlobalProperties::IsSearching = false;
        fw::setDialogDriver({});
        search::setFolderChooserDriver({});
        search::testing::setVolumeSource({});
        Preferences::mainWindowLink() = {};
        fw::setShuttingDown(false);
        platform::paths::setResourcesFolderForTesting(QString());
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
        GlobalProperties::volumeNumber.clear();
    }

    // Not the opposite of gone(): a control that is visible but disabled satisfies neither, so
    // both checks catch a button left halfway.
    static bool shown(QWidget* control) { return control->isVisible() && control->isEnabled(); }
    static bool gone(QWidget* control) { return !control->isVisible() && !control->isEnabled(); }

    QTemporaryDir config, tmp;
    QByteArray savedConfigHome;
    QString root;
    QStringList messages;
    // Not owned by the fixture. dropWindows() deletes the window through its shared slot, and the
    // test that closes the window must not use this pointer afterwards.
    mainwindow* w = nullptr;
};

} // namespace

TEST_F(SearchMainWindow, SearchShowsTheCountWhileItRunsAndHandsTheHitsOver) {
    w->show();
    // Held at the second candidate, the search has listed one hit, which is the count the title
    // must show below.
    HoldAt hold(2);
    emit w->runButton->Action();
    ASSERT_TRUE(hold.waitHeld());
    EXPECT_TRUE(gone(w->runButton));
    EXPECT_TRUE(shown(w->stopButton));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return w->windowTitle() == QStringLiteral("Searching ... found 1 hits"); }, 5000))
        << w->windowTitle().toStdString();

    // Search, or Return in a value field, while it runs: nothing happens.
    emit w->runButton->Action();
    // A launch that was taken would have changed the buttons or the run; Stop must still be on
    // offer.
    EXPECT_TRUE(shown(w->stopButton));

    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
    fw::DoEvents(-1);
    const QList<WindowResults*> results = resultsWindows();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(str(relativeTo(root, results[0]->rows().FFiles)),
              str({"alpha-1.txt", "alpha-2.txt", "alpha-3.txt", "alpha-4.txt"}));
    EXPECT_EQ(w->windowTitle(), "Trovala");
    EXPECT_TRUE(shown(w->runButton));
    EXPECT_TRUE(gone(w->stopButton));
    EXPECT_FALSE(w->ProgressWheel2->isVisible());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(SearchMainWindow, ReturnInANameFieldStartsTheSearch) {
    w->show();
    // The key press needs a window that is really on the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QTest::keyClick(w->ToSearchText1, Qt::Key_Return);
    // Checked without waiting: the launch happens within the key press, not in a later event.
    EXPECT_TRUE(GlobalProperties::IsSearching);
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
    fw::DoEvents(-1);
    ASSERT_EQ(resultsWindows().size(), 1);
    EXPECT_EQ(resultsWindows()[0]->rows().count(), 4);
}

TEST_F(SearchMainWindow, StopOnTheWindowCountsOnlyAfterTheFirstSecond) {
    w->show();
    HoldAt hold(2);
    emit w->runButton->Action();
    ASSERT_TRUE(hold.waitHeld());
    emit w->stopButton->Action();
    EXPECT_FALSE(GlobalProperties::quitThread);
    // Stands for the end of the delay. The same click that was ignored above now sets the flag.
    emit w->StopDelayTimer->Action();
    emit w->stopButton->Action();
    EXPECT_TRUE(GlobalProperties::quitThread);
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
    fw::DoEvents(-1);
    const QList<WindowResults*> results = resultsWindows();
    ASSERT_EQ(results.size(), 1);
    // The first hit and the candidate that was held when Stop came; the other two files are not
    // reached.
    EXPECT_EQ(results[0]->rows().count(), 2);
}

TEST_F(SearchMainWindow, ClosingTheWindowWhileASearchRunsSavesThePreferencesAndStopsTheSearch) {
    for (int i = 0; i < 400; ++i)
        writeFile(QStringLiteral("%1/alpha-more-%2").arg(root).arg(i), 1);
    // With 404 matching files a full run takes at least 4040 ms, so closing in under 2000 ms
    // proves that the search did not simply run to its end.
    search::testing::setCandidateHook([](const QString&) { QThread::msleep(10); });
    w->show();
    emit w->runButton->Action();
    ASSERT_TRUE(QTest::qWaitFor([] { return GlobalProperties::Hits.count() > 0; }, 10000));
    // The thread object is deleted along with the window. A QPointer turns null then, where a
    // plain pointer would dangle.
    QPointer<ThreadSearch1> runner = w->RunnerSlow;
    ASSERT_TRUE(runner->isRunning());

    QElapsedTimer clock;
    clock.start();
    w->close();
    fw::DoEvents(-1);
    // Deferred deletes are carried out here explicitly, so the checks below see the window and its
    // thread gone.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_LT(clock.elapsed(), 2000);
    EXPECT_TRUE(runner.isNull()); // went with its window, its run ended
    EXPECT_TRUE(QFile::exists(config.filePath("com.pellmark.trovala.plist")));
    EXPECT_LT(GlobalProperties::Hits.count(), 404);
}

TEST_F(SearchMainWindow, ARowRemovedJustBeforeSearchIsNotSearched) {
    w->show();
    // Row 2 asks for "beta" as well: with it, no file matches.
    emit w->HUDButton1->Action();
    // Each emitted action is one tick of the fade-in. The loop ends when the fader switches itself
    // off, so no real time has to pass.
    while (w->faderRow1Up->Enabled())
        emit w->faderRow1Up->Action();
    w->Filter1_2->setListIndex(0);
    w->ToSearchText2->setText(QStringLiteral("beta"));

    // "-" on row 2, then Search while its fade-out has most of its way to go: no tick of it
    // falls inside the launch's wait.
    emit w->HUDButton1->Action();
    ASSERT_TRUE(w->faderRow1Down->Enabled());
    // With an hour between ticks the fade-out cannot end by itself during the test. The launch has
    // to complete the removal of the row.
    w->faderRow1Down->setPeriod(3600 * 1000);
    emit w->runButton->Action();
    ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000));
    fw::DoEvents(-1);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(", ").toStdString();
    ASSERT_EQ(resultsWindows().size(), 1);
    // All four alpha files are found. Had row 2 still counted, no name would hold both "alpha" and
    // "beta", and the message for no matches would have appeared.
    EXPECT_EQ(resultsWindows()[0]->rows().count(), 4);
    // The launch leaves the row fully removed, with its fader stopped and its controls hidden, not
    // stuck halfway through the fade.
    EXPECT_FALSE(w->faderRow1Down->Enabled());
    EXPECT_TRUE(w->Filter1_2->isHidden());
}
