#include "search/Launch.h"

#include "app/Translations.h"
#include "criteria/Criteria.h"
#include "platform/fw/Application.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Shared.h"
#include "platform/fw/Timer.h"
#include "platform/paths/PathBytes.h"
#include "search/FolderChooser.h"
#include "search/Routes.h"
#include "search/SearchWindow.h"

#include <QCoreApplication>
#include <QFile>

namespace search {

namespace {

SearchWindow* g_window = nullptr;

std::function<SearchWindow*()>& mainWindowLink() {
    static std::function<SearchWindow*()> link;
    return link;
}

std::function<void(const GlobalProperties::HitArrays&)>& resultsOpener() {
    static std::function<void(const GlobalProperties::HitArrays&)> open;
    return open;
}

std::function<void()>& rowSettler() {
    static std::function<void()> settle;
    return settle;
}

std::function<QList<platform::volumes::VolumeInfo>()>& volumeSource() {
    static std::function<QList<platform::volumes::VolumeInfo>()> source;
    return source;
}

QList<platform::volumes::VolumeInfo> listedVolumes() {
    return volumeSource() ? volumeSource()() : platform::volumes::mounted();
}

// Gives a launch back: the window is ready for the next search.
void undoLaunch(SearchWindow* w) {
    GlobalProperties::IsSearching = false;
    if (!w) return;
    w->setRunButton(true);
    w->setStopButton(false);
}

bool anyTicked(const VolumeTicks* ticks) {
    if (!ticks) return false;
    for (int row = 1; row < ticks->ListCount(); ++row)
        if (ticks->Checked(row)) return true;
    return false;
}

template <class Thread>
void launch(SearchWindow& w, fw::Timer& timer, Thread& thread,
            std::optional<platform::catalog::FileItem> root, RunSetup setup) {
    timer.setMode(fw::Timer::ModeMultiple);
    w.setTitle(QStringLiteral("Searching ..."));
    handRunInputs(thread, RunInputs{std::move(root), std::move(setup)});
    // Clears the finished flag before the run begins, so the first tick never sees the end of
    // the previous run.
    thread.Start();
}

} // namespace

void resetCriteriaSlots() {
    using namespace GlobalProperties;
    for (QString* text :
         {&searchstring1, &searchstring2, &searchstring3, &searchstring4, &searchstring5})
        text->clear();
    for (qint32* op :
         {&stringoperator1, &stringoperator2, &stringoperator3, &stringoperator4, &stringoperator5})
        *op = 0;
    FileSize1 = Filesize2 = 0;
    SizeOperator1 = SizeOperator2 = false;
}

SearchWindow* window() {
    if (g_window) return g_window;
    return mainWindowLink() ? mainWindowLink()() : nullptr;
}

void setMainWindowLink(std::function<SearchWindow*()> link) {
    mainWindowLink() = std::move(link);
}

void setResultsOpener(std::function<void(const GlobalProperties::HitArrays&)> open) {
    resultsOpener() = std::move(open);
}

void setWindow(SearchWindow* w) {
    g_window = w;
}

void setRowSettler(std::function<void()> settle) {
    rowSettler() = std::move(settle);
}

namespace testing {
void setVolumeSource(std::function<QList<platform::volumes::VolumeInfo>()> source) {
    volumeSource() = std::move(source);
}
} // namespace testing

} // namespace search

namespace GlobalMethods {

void Start() {
    using namespace GlobalProperties;
    using search::SearchWindow;

    SearchWindow* w = search::window();
    if (!w || IsSearching) return;
    IsSearching = true;
    setposFirstTime = false;
    w->focusBugFixField();
    w->setRunButton(false);
    w->setStopButton(true);

    fw::DoEvents(200);
    // The window may have closed, or the program begun to quit, while events ran.
    w = search::window();
    if (!w || fw::ShuttingDown()) return search::undoLaunch(w);

    w->setStopDelay(false);
    w->StopDelayTimer().setMode(fw::Timer::ModeSingle);

    // A run that has set its finished flag may still be unwinding: it must be gone before its
    // hit list is emptied and its criteria slots are refilled.
    w->Runner().wait();
    w->RunnerSlow().wait();
    w->RunnerVolumes().wait();

    quitThread = false;
    // A row removed just before Search, or during the wait above, may still be fading out.
    if (search::rowSettler()) search::rowSettler()();
    auto rows = std::make_shared<const CriteriaSnapshot>(CriteriaSnapshot::take(w->criteriaRows()));
    SearchRows = rows->visibleRows();
    Hits.clear();
    search::resetCriteriaSlots();
    SetFileSize(*rows);
    if (!SetString(*rows)) return search::undoLaunch(w);

    search::RunSetup setup;
    setup.rows = rows;
    setup.searchstring1 = searchstring1;
    setup.stringoperator1 = stringoperator1;
    setup.match = std::make_shared<const GlobalMethods::MatchCriteria>(
        GlobalMethods::MatchCriteria::fromSlots());
    setup.volumes = search::listedVolumes();
    setup.volumeNumber = volumeNumber;
    setup.ticks = w->volumeTicks();

    const int scope = w->scopeIndex();
    if (scope == 0) {
        if (!search::anyTicked(setup.ticks.get())) {
            fw::MsgBox(QStringLiteral("No Volumes selected!"));
            return search::undoLaunch(search::window());
        }
        search::launch(*w, w->DisplayTimerVolumes(), w->RunnerVolumes(), std::nullopt,
                       std::move(setup));
    } else if (scope == 1) {
        const std::optional<QString> folder = search::chooseFolder();
        w = search::window();
        if (!folder || !w || fw::ShuttingDown()) return search::undoLaunch(w);
        auto root =
            platform::catalog::FileItem::fromPath(platform::paths::toBytes(*folder).toStdString());
        search::launch(*w, w->DisplayTimerSlow(), w->RunnerSlow(), std::move(root),
                       std::move(setup));
    } else if (scope >= 3) {
        const qint32 index = search::volumeIndexOfRow(setup.volumeNumber, scope - 2);
        // A volume gone since start-up gets no root: its run ends at once with no hits.
        auto volume = search::volumeItem(setup.volumes, index);
        if (volume && search::offersCatalogSearch(setup.volumes[index], *volume))
            search::launch(*w, w->DisplayTimer(), w->Runner(), std::move(volume), std::move(setup));
        else
            search::launch(*w, w->DisplayTimerSlow(), w->RunnerSlow(), std::move(volume),
                           std::move(setup));
    } else {
        // The separator row, or no row at all: nothing to search.
        search::undoLaunch(w);
    }
}

void ShowResultsWindow(const GlobalProperties::HitArrays& hits) {
    if (search::SearchWindow* w = search::window()) w->setTitle(Translations::tr_RetrievingData());
    fw::DoEvents(-1);
    if (search::SearchWindow* w = search::window()) w->setProgressWheel(true);
    if (search::resultsOpener()) search::resultsOpener()(hits);
}

} // namespace GlobalMethods
