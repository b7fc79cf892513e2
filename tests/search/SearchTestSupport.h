// A search window for tests, fixture trees and volumes, and a harness that runs one search
// from Start to its end with the dialogs and the folder chooser answered.
#pragma once

#include "app/GlobalProperties.h"
#include "app/Translations.h"
#include "criteria/CriteriaRows.h"
#include "platform/catalog/FileItem.h"
#include "platform/fw/Application.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Timer.h"
#include "results/WindowResults.h"
#include "search/FolderChooser.h"
#include "search/Launch.h"
#include "search/SearchProgress.h"
#include "search/SearchThreads.h"
#include "search/SearchWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>

namespace search_test {

using Row = CriteriaSnapshot::Row;

// Scope popup rows.
constexpr int kAllVolumes = 0;
constexpr int kFolder = 1;
constexpr int kSeparator = 2;
// The volumes follow the separator, so the first one listed is chosen with row 3.
constexpr int kFirstVolume = 3;

inline Row nameRow(const QString& text, qint32 op = NameOperator::Contains) {
    Row r;
    r.kind = CriterionKind::Name;
    r.operatorIndex = op;
    r.nameText = text;
    return r;
}

// Sets the kind and the operator only; every other field keeps the default that Row gives it.
inline Row kindRow(qint32 kind, qint32 op = 0) {
    Row r;
    r.kind = kind;
    r.operatorIndex = op;
    return r;
}

// The value is passed as text, just as it would stand in the field, so a test can also hand over
// something that is no number.
inline Row sizeRow(const QString& value, qint32 unit, qint32 op) {
    Row r = kindRow(CriterionKind::Size, op);
    r.sizeText = value;
    r.sizeUnit = unit;
    return r;
}

// Fills the date and the period side by side whatever the operator is. Pass nullopt for a row
// without a date; the period then still reads "1" day unless given.
inline Row dateRow(qint32 kind, qint32 op, std::optional<DateValue> date,
                   const QString& period = "1", qint32 unit = PeriodUnit::Day) {
    Row r = kindRow(kind, op);
    r.date = date;
    r.periodText = period;
    r.periodUnit = unit;
    return r;
}

// Rows 1.. as given and shown; the rest Name rows with no text, hidden.
inline CriteriaSnapshot rowsOf(std::initializer_list<Row> given) {
    // The braces give every row its default first, so rows past the given ones hold no leftovers.
    // With two rows given, indexes 0 and 1 are filled and n ends at 2, the number of shown rows.
    // The list may hold at most RowCount rows, because n indexes the array directly.
    std::array<Row, CriteriaRows::RowCount> rows{};
    int n = 0;
    for (const Row& r : given)
        rows[size_t(n++)] = r;
    return CriteriaSnapshot(rows, n);
}

// The main window as the search sees it, with real timers and threads.
class FakeSearchWindow : public search::SearchWindow {
public:
    FakeSearchWindow() {
        m_stopDelayTimer.setPeriod(1000);
        for (fw::Timer* t : {&m_display, &m_displaySlow, &m_displayVolumes})
            t->setPeriod(250);
        // The handlers are free functions and get no pointer to this object; the harness makes it
        // known to them through search::setWindow.
        QObject::connect(&m_stopDelayTimer, &fw::Timer::Action,
                         [] { search::StopDelayTimer_Action(); });
        QObject::connect(&m_display, &fw::Timer::Action, [] { search::DisplayTimer_Action(); });
        QObject::connect(&m_displaySlow, &fw::Timer::Action,
                         [] { search::DisplayTimerSlow_Action(); });
        QObject::connect(&m_displayVolumes, &fw::Timer::Action,
                         [] { search::DisplayTimerVolumes_Action(); });
    }
    ~FakeSearchWindow() override {
        // The timers go off first, so that no handler runs for a window being torn down. Then
        // quitThread asks the threads to stop and each is waited for, because timers and threads
        // are members and are destroyed as soon as this body ends. The flag stays true afterwards;
        // the harness clears it in SetUp for the next test.
        for (fw::Timer* t : {&m_stopDelayTimer, &m_display, &m_displaySlow, &m_displayVolumes})
            t->setMode(fw::Timer::ModeOff);
        GlobalProperties::quitThread = true;
        Runner().wait();
        RunnerSlow().wait();
        RunnerVolumes().wait();
    }

    // With the defaults here and in the harness, a search looks for names containing "alpha" in
    // the chosen folder. Tests change rows and scope before they start one.
    CriteriaSnapshot rows = rowsOf({nameRow("alpha")});
    int scope = kFolder;
    // A caller of volumeTicks() shares ownership, so a list it has taken stays alive when a test
    // assigns another one here.
    std::shared_ptr<search::TickList> ticks = std::make_shared<search::TickList>(1);

    QString title = QStringLiteral("Trovala");
    QStringList titles; // every title set, in order
    // The starting values are those of an idle window: Run can be pressed, Stop cannot, and the
    // wheel stands still.
    bool runOn = true, stopOn = false, wheelOn = false;
    bool stopDelay = false;
    // Called with every title set (after it is recorded).
    std::function<void(const QString&)> onTitle;

    const CriteriaRows& criteriaRows() const override { return rows; }
    int scopeIndex() const override { return scope; }
    std::shared_ptr<const search::VolumeTicks> volumeTicks() const override { return ticks; }
    void focusBugFixField() override {}
    void setRunButton(bool on) override { runOn = on; }
    void setStopButton(bool on) override { stopOn = on; }
    void setProgressWheel(bool on) override { wheelOn = on; }
    void setTitle(const QString& t) override {
        title = t;
        titles << t;
        // The callback runs inside this call, before the code that set the title goes on, so a
        // test can act at exactly that point of a search.
        if (onTitle) onTitle(t);
    }
    bool StopDelay() const override { return stopDelay; }
    void setStopDelay(bool on) override { stopDelay = on; }
    fw::Timer& StopDelayTimer() override { return m_stopDelayTimer; }
    fw::Timer& DisplayTimer() override { return m_display; }
    fw::Timer& DisplayTimerSlow() override { return m_displaySlow; }
    fw::Timer& DisplayTimerVolumes() override { return m_displayVolumes; }
    ThreadSearch& Runner() override { return m_runner; }
    ThreadSearch1& RunnerSlow() override { return m_runnerSlow; }
    ThreadSearchVolumes& RunnerVolumes() override { return m_runnerVolumes; }

    // Leaves out the stop delay timer, which does not refresh the display.
    bool anyDisplayTimerOn() const {
        return m_display.Mode() != 0 || m_displaySlow.Mode() != 0 || m_displayVolumes.Mode() != 0;
    }

private:
    fw::Timer m_stopDelayTimer, m_display, m_displaySlow, m_displayVolumes;
    ThreadSearch m_runner;
    ThreadSearch1 m_runnerSlow;
    ThreadSearchVolumes m_runnerVolumes;
};

inline void writeFile(const QString& path, qsizetype bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    // ASSERT_TRUE returns from this helper only; the calling test is marked as failed but goes on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(QByteArray(bytes, 'x'));
}

// Paths relative to base.
inline std::set<QString> relativeTo(const QString& base, const QStringList& paths) {
    // A set drops order and repeats, so a path listed twice looks the same as one listed once.
    // With base /t, the path /t/a/b.txt becomes a/b.txt, and /u/c.txt becomes ../u/c.txt.
    std::set<QString> out;
    for (const QString& p : paths)
        out.insert(QDir(base).relativeFilePath(p));
    return out;
}

// The results windows open now.
inline QList<WindowResults*> resultsWindows() {
    // Hidden windows are passed over, since a closed one can remain among the top-level widgets
    // until it is deleted.
    QList<WindowResults*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<WindowResults*>(w); r && !r->isHidden()) out << r;
    return out;
}

inline void closeResultsWindows() {
    for (WindowResults* r : resultsWindows())
        r->close();
    // Deferred deletes posted outside a running event loop are not delivered by ordinary event
    // processing, so they are sent explicitly below. Without that, windows that delete themselves
    // on closing could live on into the next test.
    fw::DoEvents(-1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The volume entry of a folder as it would have been listed at start-up.
inline platform::volumes::VolumeInfo volumeAt(const QString& path, bool catalogSearch) {
    platform::volumes::VolumeInfo v;
    v.mountPoint = path;
    v.displayName = path;
    v.catalogSearch = catalogSearch;
    const auto item = platform::catalog::FileItem::fromPath(QFile::encodeName(path).toStdString());
    // The id is that of the mount the folder really lies on, so several folders of one file system
    // share it. A path without an item gets -1.
    v.mountId = item ? int(item->mountId()) : -1;
    return v;
}

// Runs searches against a FakeSearchWindow with every dialog answered and recorded.
class SearchHarness : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        // These globals outlive a single test, and the previous window's destructor left
        // quitThread set, so each test has to reset them before it searches.
        GlobalProperties::IsSearching = false;
        GlobalProperties::quitThread = false;
        GlobalProperties::Hits.clear();
        GlobalProperties::volumeNumber = {0};
        search::setWindow(&window);
        // This source and the two drivers below read the members when they are called, not now. A
        // test can therefore set volumes, chosenFolder or answerYes after SetUp.
        search::testing::setVolumeSource([this] { return volumes; });
        search::setFolderChooserDriver([this] { return chosenFolder; });
        fw::setDialogDriver([this](const fw::MessageDialog& d) -> const fw::MessageDialogButton* {
            messages << d.Message;
            dialogs.push_back(
                {d.Message, d.Explanation, d.Title, d.IconKind, d.AlternateActionButton.Visible});
            // The answer points into the dialog passed in, so it is valid only as long as that
            // dialog is.
            return answerYes ? &d.ActionButton : &d.AlternateActionButton;
        });
        chosenFolder = tmp.path();
    }

    void TearDown() override {
        // Dropped before the wait below, so that a search still winding down no longer calls into
        // a test body that has returned.
        search::testing::setCandidateHook({});
        // True when a test ended early, for example by a failed ASSERT. The wait keeps events
        // running because it is the display timer that clears IsSearching.
        if (GlobalProperties::IsSearching) {
            GlobalProperties::quitThread = true;
            (void)QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 10000);
        }
        // Done while the drivers are still set, so a dialog raised on closing would still be
        // answered.
        closeResultsWindows();
        fw::setDialogDriver({});
        search::setFolderChooserDriver({});
        search::testing::setVolumeSource({});
        search::setWindow(nullptr);
        GlobalProperties::volumeNumber.clear();
    }

    // Launches a search and waits for its end (the display timer has ended it).
    void runSearch() {
        // If no search gets started, IsSearching is still false and the wait returns at once, so
        // tests of refused searches can use this too.
        GlobalMethods::Start();
        ASSERT_TRUE(QTest::qWaitFor([] { return !GlobalProperties::IsSearching; }, 20000))
            << "the search did not end";
        fw::DoEvents(-1);
    }

    // The hits of the last results window, as paths relative to `base` (default: the temp dir).
    std::set<QString> shownHits(const QString& base = QString()) const {
        // An empty result can mean no window as well as a window without hits; check
        // resultsWindows() where the difference matters.
        const QList<WindowResults*> windows = resultsWindows();
        if (windows.isEmpty()) return {};
        return relative(windows.last()->rows().FFiles, base);
    }

    std::set<QString> relative(const QStringList& paths, QString base = QString()) const {
        return relativeTo(base.isEmpty() ? tmp.path() : base, paths);
    }

    QString path(const QString& relative) const { return tmp.filePath(relative); }

    struct Dialog {
        QString message, explanation, title;
        int icon;
        bool alternateShown;
    };

    // Declared before the window and so destroyed after it: the window's destructor has waited for
    // the threads by the time the folder is removed.
    QTemporaryDir tmp;
    FakeSearchWindow window;
    QList<platform::volumes::VolumeInfo> volumes;
    std::optional<QString> chosenFolder;
    bool answerYes = true;
    // Filled together with dialogs, so the same index in both means the same dialog.
    QStringList messages;
    std::vector<Dialog> dialogs;
};

// Makes failure messages readable: a and b give "{ a b }", an empty set gives "{ }".
inline std::string str(const std::set<QString>& s) {
    std::string out = "{";
    for (const QString& q : s)
        out += " " + q.toStdString();
    return out + " }";
}

} // namespace search_test
