// The results window's opening step with the import of the hits, and its listing pipeline: the
// listing thread filters the display rows into a buffer and builds the tree, the timer moves
// the buffered rows into the flat list and keeps the title.
#include "results/WindowResults.h"

#include "app/BusySpinner.h"
#include "app/Translations.h"
#include "controls/scopebar/RvScopeBar.h"
#include "controls/scopebar/RvScopeBarItem.h"
#include "platform/fw/Application.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "preferences/PrefWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QItemSelectionModel>
#include <QMutex>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

// Windows whose listing holds the shared spinner and the main window's Stop button: the
// spinner stops and the button comes back when the last of them finishes.
int busyWindows = 0;

// How long the opening step waits for the import before it lets the window open empty.
constexpr int kImportWaitMs = 30;

} // namespace

results::HitImporter::HitImporter(WindowResults* window, GlobalProperties::HitArrays hits,
                                  int threads)
    : m_window(window), m_hits(std::move(hits)), m_threads(threads) {}

results::HitImporter::~HitImporter() {
    cancel = true;
    join();
}

void results::HitImporter::Event_Run() {
    auto rows = std::make_shared<DisplayRows>(importHits(m_hits, m_threads, &cancel));
    m_hits = {};
    if (cancel) return;
    m_window->handOverFromThread(std::move(rows));
}

void WindowResults::handOverFromThread(std::shared_ptr<results::DisplayRows> rows) {
    {
        const std::lock_guard lock(m_handOverLock);
        m_importedRows = std::move(rows);
    }
    QMetaObject::invokeMethod(this, "takeHandOvers", Qt::QueuedConnection);
}

void WindowResults::handOverFromThread(quint64 generation,
                                       std::shared_ptr<results::ResultsTree> tree) {
    {
        const std::lock_guard lock(m_handOverLock);
        m_passTree.emplace(generation, std::move(tree));
    }
    QMetaObject::invokeMethod(this, "takeHandOvers", Qt::QueuedConnection);
}

void WindowResults::takeHandOvers() {
    std::shared_ptr<results::DisplayRows> rows;
    std::optional<std::pair<quint64, std::shared_ptr<results::ResultsTree>>> tree;
    {
        const std::lock_guard lock(m_handOverLock);
        rows = std::move(m_importedRows);
        m_importedRows.reset();
        tree.swap(m_passTree);
    }
    if (rows) importDone(std::move(rows));
    if (tree) handOver(tree->first, std::move(tree->second));
}

WindowResults::~WindowResults() {
    stopWork();
    endBusy();
}

void WindowResults::stopWork() {
    // The shared spinner outlives every window that hosts it.
    if (BusySpinner* spinner = GlobalProperties::iSpinner;
        spinner && spinner->parentWidget() == Spinner()) {
        spinner->hide();
        spinner->setParent(nullptr);
    }
    m_closing = true;
    QuitProcessing = true;
    if (m_importer) {
        m_importer->cancel = true;
        m_importer->join();
    }
    UpdateListingThread1()->join();
}

results::ResultsMainWindow* WindowResults::mainWindow() const {
    return m_services.mainWindow ? m_services.mainWindow() : nullptr;
}

void WindowResults::Event_Open() {
    using namespace GlobalProperties;
    if (!setposFirstTime) {
        setTop(setposTop);
        setLeft(setposLeft);
        setposFirstTime = true;
    }
    openSettings = true;
    setPagesValue(WindowPageSelector ? 1 : 0);
    setWidth(setWindowWidth);
    setHeight(setWindowHeight);
    AddUnifiedTopAndBottomBars(this, 30, 30, true);
    views().setColumnWidths(List(), GlobalMethods::columnWidthText(showColumn, 10));
    views().setColumnWidths(lb(), GlobalMethods::columnWidthText(showColumn, 7));
    scopeItems();
    if (results::ResultsMainWindow* main = mainWindow()) {
        main->setRunButton(true);
        main->setStopButton(false);
    }
    if (QWidget* bar = m_actions->infobar_GetView(infobar())) {
        // The path bar keeps the host's height and its width less 20 as the window resizes.
        npath = bar;
        auto* layout = new QHBoxLayout(infobar());
        layout->setContentsMargins(0, 0, 20, 0);
        layout->addWidget(bar);
        bar->show();
    }

    // The import runs beside the event loop, under the window's own spinner; the main window
    // is free again at once. The first listing starts when the import is done.
    if (results::ResultsMainWindow* main = mainWindow()) {
        main->setTitle(QStringLiteral("Trovala"));
        main->setProgressWheel(false);
    }
    m_importing = true;
    beginBusy(false);
    const int threads = m_services.importThreads > 0 ? m_services.importThreads
                                                     : std::max(1, QThread::idealThreadCount());
    m_importer = std::make_unique<results::HitImporter>(this, m_handed, threads);
    m_importer->Start();
    // A short hit list is imported in a moment: the window then opens complete.
    if (m_importer->wait(kImportWaitMs)) QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    // The size and place the window takes now are not the user's: resizes that the window
    // system reports for them arrive after this step.
    QTimer::singleShot(0, this, [this] { openSettings = false; });
}

void WindowResults::scopeItems() {
    RvScopeBar* bar = ScopeBar();
    const QString group = QStringLiteral("hide");
    bar->AppendGroup(group, 1, QString());
    // Each item carries its id as its tag: the handlers know an item by it, not by its title.
    const struct {
        QString (*title)(const QString&);
        const char* id;
    } items[] = {
        {&Translations::tr_Scope_HideInvisibleFiles, "invisible"},
        {&Translations::tr_AliasFiles, "alias"},
        {&Translations::tr_Scope_HidePackages, "packages"},
        {&Translations::tr_Scope_ShowTrash, "trash"},
        {&Translations::tr_Scope_ShowDuplicates, "duplicates"},
    };
    for (const auto& i : items) {
        auto item = std::make_shared<RvScopeBarItem>(
            i.title(QString()), QVariant(QString::fromLatin1(i.id)), QPixmap());
        m_scopeItems << item;
        bar->AppendItem(group, item);
    }
    bar->update();
}

void WindowResults::importDone(std::shared_ptr<results::DisplayRows> rows) {
    m_importing = false;
    if (m_importer) m_importer->join();
    if (m_closing) return;
    m_display = std::move(rows);
    m_handed = {};
    SearchType = 0;
    Relist();
}

QString WindowResults::titleFor(qsizetype n, qsizetype N) {
    QString title = QString::number(n) + u' ' + Translations::tr_ItemsFound();
    if (n < N)
        title += QLatin1String(" (") + Translations::tr_Outof() + u' ' + QString::number(N) + u')';
    return title;
}

// --- Spinner and Stop button.

QWidget* WindowResults::Spinner_GetView() {
    BusySpinner* spinner = GlobalProperties::iSpinner;
    if (!spinner) return nullptr;
    spinner->setStyle(1);
    if (spinner->parentWidget() != Spinner()) {
        spinner->setParent(Spinner());
        spinner->setGeometry(0, 0, Spinner()->width(), Spinner()->height());
    }
    spinner->show();
    return spinner;
}

void WindowResults::beginBusy(bool touchStop) {
    Spinner_GetView();
    if (BusySpinner* spinner = GlobalProperties::iSpinner) spinner->startAnimation();
    Spinner()->setVisible(true);
    if (!m_busyCounted) {
        m_busyCounted = true;
        ++busyWindows;
    }
    if (touchStop)
        if (results::ResultsMainWindow* main = mainWindow()) main->setStopButtonEnabled(false);
}

void WindowResults::endBusy() {
    if (!m_busyCounted) return;
    m_busyCounted = false;
    busyWindows = std::max(0, busyWindows - 1);
    if (!m_closing) Spinner()->setVisible(false);
    if (busyWindows > 0) return;
    if (BusySpinner* spinner = GlobalProperties::iSpinner) spinner->stopAnimation();
    if (results::ResultsMainWindow* main = mainWindow()) main->setStopButtonEnabled(true);
}

// --- Listing.

void WindowResults::Relist() {
    if (ShowDuplicates)
        GetDuplicated();
    else
        UpdateListing();
}

void WindowResults::UpdateListing() {
    if (m_closing || m_importing) return;
    beginBusy(true);
    startPass(PassKind::Listing);
}

void WindowResults::GetDuplicated() {
    if (m_closing || m_importing) return;
    beginBusy(false);
    startPass(PassKind::Duplicates);
}

bool WindowResults::stopPass() {
    // A hand-over of the pass being stopped is stale from here on.
    ++m_generation;
    QuitProcessing = true;
    QPointer<WindowResults> self(this);
    fw::DoEvents(-1);
    if (!self || m_closing) return false;
    QuitProcessing = true;
    UpdateListingThread1()->join();
    QuitProcessing = false;
    return true;
}

void WindowResults::startPass(PassKind kind) {
    if (!stopPass()) return;
    const quint64 generation = ++m_generation;

    m_buffer = std::make_shared<results::ListingBuffer>(m_display->count());
    TimerArrayPos = 0;
    m_listModel->reset(m_display, m_buffer);
    m_treeModel->setTree(m_display, nullptr);
    for (QAbstractItemView* v : {lb(), List()}) {
        if (v->selectionModel()) v->selectionModel()->clear();
        v->setCurrentIndex(QModelIndex());
    }

    PassInput& in = m_pass;
    in.rows = m_display;
    in.buffer = m_buffer;
    in.filter = filterNow();
    in.duplicates = kind == PassKind::Duplicates;
    in.generation = generation;
    in.previousTree = std::move(m_tree);
    m_tree.reset();
    m_passKind = kind;

    isBusyUpdateListingThread = true;
    m_listingOpen = true;
    addListBoxTimer()->setMode(fw::Timer::ModeMultiple);
    UpdateListingThread1()->Start();
}

results::ListingFilter WindowResults::filterNow() const {
    results::ListingFilter f;
    f.text = m_filterText;
    f.SearchType = SearchType;
    f.FIlterHidden = FIlterHidden;
    f.HideInvisible = HideInvisible;
    f.HideBundles = HideBundles;
    f.ShowTrashItems = ShowTrashItems;
    f.filterAlias = filterAlias;
    f.HideAlias = HideAlias;
    f.homeTrash = results::ListingFilter::systemHomeTrash();
    return f;
}

namespace {
QMutex passHookLock;
std::function<void()>& passHookSlot() {
    static std::function<void()> hook;
    return hook;
}
std::function<void()> passHook() {
    QMutexLocker lock(&passHookLock);
    return passHookSlot();
}
} // namespace

void results::testing::setPassHook(std::function<void()> hook) {
    QMutexLocker lock(&passHookLock);
    passHookSlot() = std::move(hook);
}

void WindowResults::UpdateListingThread1_Run() {
    PassInput& in = m_pass;
    if (const std::function<void()> hook = passHook()) hook();
    in.previousTree.reset();
    const results::StopTest stop = [this] {
        return QuitProcessing.load(std::memory_order_relaxed);
    };
    if (in.duplicates) {
        const std::vector<qint32> rows = results::duplicateRows(*in.rows, in.filter, stop);
        if (!stop()) in.buffer->assign(rows);
    } else {
        results::listRows(*in.rows, in.filter, *in.buffer, stop);
    }
    auto tree = std::make_shared<results::ResultsTree>();
    results::buildTree(*in.rows, *in.buffer, *tree, stop);
    handOverFromThread(in.generation, std::move(tree));
}

void WindowResults::handOver(quint64 generation, std::shared_ptr<results::ResultsTree> tree) {
    if (generation != m_generation || m_closing) return;
    m_tree = std::move(tree);
    m_treeModel->setTree(m_display, m_tree);
    // Cleared here, with "Root" in the tree, so the finishing tick unfolds a whole tree.
    isBusyUpdateListingThread = false;
}

void WindowResults::addListBoxTimer_Action() {
    if (IsBusy) return;
    IsBusy = true;
    const bool finishing = m_listingOpen && !isBusyUpdateListingThread;
    if (finishing) {
        addListBoxTimer()->setMode(fw::Timer::ModeOff);
        ::PrefWindow* prefs = win::PrefWindow();
        if (prefs && prefs->PrefUnfoldTreeList->isChecked()) views().unfold(lb());
        if (lb()->selectionModel()) lb()->selectionModel()->clear();
    }
    const qsizetype last = m_buffer->count();
    if (last > TimerArrayPos) {
        // One insert for every row buffered since the last tick; a selection stays as it is.
        m_listModel->showUpTo(last);
        TimerArrayPos = qint32(last);
    }
    if (last > 0 || finishing) setWindowTitle(titleFor(m_buffer->count(), m_display->count()));
    if (finishing) finishListing();
    IsBusy = false;
}

void WindowResults::finishListing() {
    m_listingOpen = false;
    ++m_listingsFinished;
    endBusy();
}

// --- Rows.

void WindowResults::setDisplayPath(qsizetype i, const QString& path) {
    if (i < 0 || i >= m_display->count()) return;
    ownDisplayRows();
    m_display->setPath(i, path);
}

void WindowResults::dropDisplayRow(qsizetype i) {
    if (i < 0 || i >= m_display->count()) return;
    ownDisplayRows();
    m_display->markGone(i);
}

void WindowResults::ownDisplayRows() {
    // A running pass reads the rows: it keeps the copy it started with. Once copied, the rows
    // are the window's alone until the next pass starts.
    if (!isBusyUpdateListingThread || m_display != m_pass.rows) return;
    m_display = std::make_shared<results::DisplayRows>(*m_display);
    ++m_displayCopies;
}

qsizetype WindowResults::displayRowOf(const QString& path) const {
    for (qsizetype i = 0; i < m_display->count(); ++i)
        if (m_display->at(i).path == path) return i;
    return -1;
}

GlobalProperties::HitArrays WindowResults::rows() const {
    if (m_importing) return m_handed;
    GlobalProperties::HitArrays out;
    for (const results::DisplayRow& r : m_display->rows) {
        out.FFiles << r.path;
        out.FFilesSize << r.size;
        out.FFilesisFolder << r.folderBundle();
        out.FFilesIsBundle << r.isBundle();
        out.FFilesIsAlias << r.isAlias();
    }
    return out;
}

qsizetype WindowResults::bufferCount() const {
    return m_buffer->count();
}

QString WindowResults::bufferPath(qsizetype k) const {
    return m_display->at(m_buffer->at(k)).path;
}

QString WindowResults::bufferString(qsizetype k) const {
    return m_display->displayString(m_buffer->at(k));
}

// --- Selection.

int WindowResults::PagesValue() const {
    return Pages()->currentIndex();
}

void WindowResults::setPagesValue(int page) {
    Pages()->setCurrentIndex(page == 1 ? 1 : 0);
}

namespace {

// The selected rows (column 0) in the order the view shows them: a folder's rows by row number,
// each expanded row's own rows right after it. Works on row numbers, never on the rows' places
// on the screen: a Select All of a million rows reads in well under a second.
QModelIndexList selectedInOrder(const QAbstractItemView* view) {
    const QItemSelectionModel* selection = view->selectionModel();
    if (!selection || !view->model()) return {};
    const QAbstractItemModel* model = view->model();
    // Per folder: its selected rows, and the rows below it that lead to other selected rows.
    struct Folder {
        std::vector<int> rows;
        std::vector<std::pair<int, QModelIndex>> below;
    };
    QHash<QModelIndex, Folder> folders;
    qsizetype total = 0;
    for (const QItemSelectionRange& range : selection->selection()) {
        if (!range.isValid()) continue;
        const QModelIndex parent = range.parent().siblingAtColumn(0);
        if (!folders.contains(parent)) {
            folders.insert(parent, {});
            // Chain the folder into its parent's folder, up to the top or to a folder seen.
            for (QModelIndex child = parent; child.isValid();) {
                const QModelIndex up = child.parent();
                const bool known = folders.contains(up);
                folders[up].below.emplace_back(child.row(), child);
                if (known) break;
                child = up;
            }
        }
        std::vector<int>& rows = folders[parent].rows;
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
        total += range.bottom() - range.top() + 1;
    }
    QModelIndexList out;
    out.reserve(total);
    // Depth first from the top; each folder's rows and the chains below it merged by row.
    struct Step {
        QModelIndex parent;
        size_t row = 0, below = 0;
    };
    for (Folder& f : folders) {
        std::sort(f.rows.begin(), f.rows.end());
        f.rows.erase(std::unique(f.rows.begin(), f.rows.end()), f.rows.end());
        std::sort(f.below.begin(), f.below.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    std::vector<Step> stack{{QModelIndex()}};
    while (!stack.empty()) {
        Step& s = stack.back();
        const Folder& f = folders[s.parent];
        const bool rowLeft = s.row < f.rows.size();
        const bool belowLeft = s.below < f.below.size();
        if (!rowLeft && !belowLeft) {
            stack.pop_back();
            continue;
        }
        if (rowLeft && (!belowLeft || f.rows[s.row] <= f.below[s.below].first)) {
            out << model->index(f.rows[s.row], 0, s.parent);
            ++s.row;
            continue;
        }
        const QModelIndex next = f.below[s.below].second;
        ++s.below;
        stack.push_back({next});
    }
    return out;
}

} // namespace

QList<node*> WindowResults::selectedNodes() const {
    QList<node*> out;
    if (PagesValue() != 1) return out;
    for (const QModelIndex& i : selectedInOrder(lb()))
        if (node* n = i.data(results::NodeRole).value<node*>()) out << n;
    return out;
}

QList<qint32> WindowResults::selectedDisplayRows() const {
    QList<qint32> out;
    const QAbstractItemView* view = PagesValue() == 1 ? lb() : List();
    for (const QModelIndex& i : selectedInOrder(view)) {
        const int row = i.data(results::DisplayRowRole).toInt();
        if (row >= 0 && i.data(results::DisplayRowRole).isValid()) out << row;
    }
    return out;
}

QStringList WindowResults::selectedPaths() const {
    QStringList out;
    for (qint32 row : selectedDisplayRows())
        out << m_display->at(row).path;
    return out;
}
