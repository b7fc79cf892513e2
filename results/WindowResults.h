// The results window: its own copy of an ended search's hits, listed through a filter into a
// flat list and a folder tree, with the filter field, the scope bar, the duplicate finder and
// the Results menu's commands.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/fw/Canvas.h"
#include "platform/fw/Thread.h"
#include "platform/fw/Window.h"
#include "results/ListingPass.h"
#include "results/ResultActions.h"
#include "results/ResultModels.h"
#include "results/ResultRows.h"
#include "results/ResultViews.h"
#include "results/ResultsMainWindow.h"
#include "results/ResultsTree.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QAbstractItemView;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class RvScopeBar;
class RvScopeBarItem;
using RvScopeBarItemPtr = std::shared_ptr<RvScopeBarItem>;

namespace fw {
class TextField;
class Timer;
} // namespace fw

class WindowResults;

namespace results {

// A canvas whose backdrop picture is its whole look; the owner binds its mouse-down.
class PictureCanvas : public fw::Canvas {
    Q_OBJECT
public:
    explicit PictureCanvas(QWidget* parent = nullptr);

    // The backdrop and the name of the picture it came from (for tests and the views).
    void setBackdrop(const QPixmap& picture, const QString& name);
    QString backdropName() const { return m_backdropName; }

    std::function<bool(int x, int y)> MouseDown;

protected:
    void Event_Paint(QPainter& g) override;
    bool Event_MouseDown(int x, int y) override;

private:
    QPixmap m_backdrop;
    QString m_backdropName;
};

// The thread of a window's listing pass.
class UpdateListingThread : public fw::Thread {
    Q_OBJECT
public:
    using fw::Thread::Thread;
    // The run calls into this object: it must end before this part of it goes.
    ~UpdateListingThread() override { join(); }
    std::function<void()> Run;

protected:
    void Event_Run() override {
        if (Run) Run();
    }
};

// The import of a window's hits, off the event loop; tells the window when it is done.
class HitImporter : public fw::Thread {
    Q_OBJECT
public:
    HitImporter(WindowResults* window, GlobalProperties::HitArrays hits, int threads);
    // Stops and joins the run before this part of the object goes (the run calls into it).
    ~HitImporter() override;
    std::atomic<bool> cancel{false};

protected:
    void Event_Run() override;

private:
    WindowResults* m_window;
    GlobalProperties::HitArrays m_hits;
    int m_threads;
};

// What every results window is handed: the main window, the actions and the views.
struct ResultsServices {
    std::function<ResultsMainWindow*()> mainWindow;
    ActionsFactory actions;
    std::shared_ptr<ResultViewFactory> views;
    // Threads of the import; 0 for one per core.
    int importThreads = 0;
};

// The services new results windows get unless given their own; the program's top sets them.
void setDefaultServices(ResultsServices services);
ResultsServices defaultServices();

} // namespace results

class WindowResults : public fw::Window {
    Q_OBJECT
public:
    // `hits`: the hit list as the search left it; the window keeps its own copy.
    explicit WindowResults(GlobalProperties::HitArrays hits,
                           results::ResultsServices services = results::defaultServices());
    ~WindowResults() override;

    // --- The 26 controls, in creation order (a later one lies in front of an earlier one).
    // Inert, empty backings behind the picture buttons and the lists: nothing reads them.
    QPlainTextEdit* TextArea4() const;     // behind the Get Info button
    QPlainTextEdit* TextArea3() const;     // behind the two view buttons
    QPlainTextEdit* TextArea2() const;     // behind the Terminal button
    QPlainTextEdit* TextArea1() const;     // behind the Preview button
    QPlainTextEdit* DragShieldBug() const; // behind the scope bar and the lists
    // The filter field at the top right: its backdrop canvas, the field, its clear button and
    // the area that opens its menu (name, path or kind).
    results::PictureCanvas* GoogleCanvas() const;
    fw::TextField* GoogleText() const;
    results::PictureCanvas* SearchDelete() const;
    results::PictureCanvas* SearchMenuClicker() const;
    RvScopeBar* ScopeBar() const;                     // the filters and the duplicates switch
    results::PictureCanvas* ToolButtonMerge() const;  // picture button: show the tree
    QStackedWidget* Pages() const;                    // page 0 the flat list, page 1 the tree
    QAbstractItemView* List() const;                  // the flat list
    QAbstractItemView* lb() const;                    // the folder tree
    results::PictureCanvas* ToolButtonMerge1() const; // picture button: show the flat list
    results::PictureCanvas* ToolButtonDelete() const; // picture button: Delete to the Trash
    results::UpdateListingThread* UpdateListingThread1() const; // filters rows, builds the tree
    fw::Timer* editfieldDelayTimer() const;       // lists again once typing in the field pauses
    QWidget* Spinner() const;                     // the busy spinner, left of the filter field
    QLabel* FindLabel() const;                    // the filter field's placeholder text
    fw::Timer* addListBoxTimer() const;           // moves listed rows into the list in batches
    results::PictureCanvas* headerCanvas() const; // over the heading row: column chooser
    results::PictureCanvas* ToolButtonPreview() const;  // picture button: Preview
    results::PictureCanvas* ToolButtonPreview2() const; // picture button: Get Info
    QWidget* infobar() const;                           // the bottom bar: the path bar
    results::PictureCanvas* ToolButtonTerminal() const; // picture button: open a terminal
    // The scope bar's five items, in bar order.
    QList<RvScopeBarItemPtr> scopeBarItems() const { return m_scopeItems; }
    // Every control in creation order.
    QList<QObject*> controls() const;

    // The models behind List and lb.
    results::ResultListModel* listModel() const { return m_listModel; }
    results::ResultTreeModel* treeModel() const { return m_treeModel; }
    results::ResultActions& actions() const { return *m_actions; }
    results::ResultViewFactory& views() const { return *m_services.views; }

    // --- Filter state.
    bool HideInvisible = false;
    bool HideBundles = false;
    qint32 delayCounter = 0;
    qint32 SearchType = 0;
    bool ShowDuplicates = false;
    bool ShowTrashItems = false;
    bool HideAlias = false;
    bool filterAlias = false;
    bool FIlterHidden = false;

    // --- Listing state.
    qint32 TimerArrayPos = 0;
    bool IsBusy = false;
    std::atomic<bool> isBusyUpdateListingThread{false};
    std::atomic<bool> QuitProcessing{false};

    // --- Opening state.
    bool openSettings = false;

    // --- Click and paint state of the views.
    qint32 IconPosx = 0;
    qint32 IconPosx1 = 0;
    qint32 RowClicked = 0;
    qint32 LeftClicked = 0;
    qint32 HeightClicked = 0;
    QString SelectedFolder; // the folder the path bar shows
    qint32 FontTab = 0;

    // --- Objects the actions make and the window holds: the preview panel, the info popup,
    // the path bar.
    QPointer<QWidget> p;
    QPointer<QWidget> m;
    QPointer<QWidget> npath;

    // --- Display rows: the window's copy of the hits.
    // The imported hits as a hit list (while the import runs: the hits as handed over).
    GlobalProperties::HitArrays rows() const;
    const results::DisplayRows& display() const { return *m_display; }
    qsizetype displayCount() const { return m_display->count(); }
    QString displayPath(qsizetype i) const { return m_display->at(i).path; }
    QString displayRealPath(qsizetype i) const { return m_display->displayRealPath(i); }
    QString displayString(qsizetype i) const { return m_display->displayString(i); }
    // Replaces a row's path (an item moved to the Trash); its volume path follows. A listing
    // that runs meanwhile keeps the rows it started with.
    void setDisplayPath(qsizetype i, const QString& path);
    // Drops a row whose item was no longer there: no listing shows it again. A listing that
    // runs meanwhile keeps the rows it started with.
    void dropDisplayRow(qsizetype i);
    // How many times the rows were copied to leave a running listing its own (for tests and
    // the bench).
    int displayCopies() const { return m_displayCopies; }
    // The display row holding `path`, or -1.
    qsizetype displayRowOf(const QString& path) const;

    // --- Buffer rows: the rows of the current listing, in listing order.
    qsizetype bufferCount() const;
    QString bufferPath(qsizetype k) const;
    QString bufferString(qsizetype k) const;

    // --- Selection of the page shown.
    // 0 the flat list, 1 the tree.
    int PagesValue() const;
    void setPagesValue(int page);
    // The paths of the selected rows (flat list: every row; tree: rows that carry a hit).
    QStringList selectedPaths() const;
    // The nodes of the selected tree rows.
    QList<node*> selectedNodes() const;
    // The display rows of the selected rows.
    QList<qint32> selectedDisplayRows() const;

    // --- Listing.
    void UpdateListing();
    void GetDuplicated();
    // Relists by the rule: the duplicate finder in duplicates mode, else the listing.
    void Relist();
    // A listing or a duplicates pass has started and not yet finished.
    bool isListing() const { return m_listingOpen; }
    // The hits are being imported.
    bool isImporting() const { return m_importing; }
    // How many listings have finished since the window opened (for tests and the bench).
    int listingsFinished() const { return m_listingsFinished; }
    // The title of n listed rows out of the window's own N.
    static QString titleFor(qsizetype n, qsizetype N);

    // Handlers, named after their control and event.
    void UpdateListingThread1_Run();
    void addListBoxTimer_Action();
    QWidget* Spinner_GetView();
    void GoogleText_GotFocus();
    void GoogleText_LostFocus();
    void GoogleText_TextChange();
    bool GoogleText_MouseDown(int x, int y);
    bool FindLabel_MouseDown(int x, int y);
    bool SearchDelete_MouseDown(int x, int y);
    bool SearchMenuClicker_MouseDown(int x, int y);
    void editfieldDelayTimer_Action();
    void ScopeBar_SelectedItem(const RvScopeBarItemPtr& item, const QString& groupName);
    void ScopeBar_DeselectedItem(const RvScopeBarItemPtr& item, const QString& groupName);
    // One scope-bar item turned on or off: the flag it stands for, and a relisting.
    void scopeItemTurned(const RvScopeBarItemPtr& item, bool on);
    bool ToolButtonPreview_MouseDown(int x, int y);
    bool ToolButtonPreview2_MouseDown(int x, int y);
    bool ToolButtonTerminal_MouseDown(int x, int y);

    // Menu commands.
    void AddMenuHandlers();
    bool _ResultsQuickLookMenu_Action();
    bool _ResultGetinfoMenu_Action();
    bool _ResultRevealMenu_Action();
    bool _ResultsTerminalMenu_Action();
    bool _ResultsOpen_Action();
    bool _ResultFullScreen_Action();
    bool _FiileClose_Action();

    // Window events (also raised by Qt's own events).
    void Event_Resized();
    void Event_Deactivate();
    void Event_Activate();
    bool Event_KeyDown(const QKeyEvent* key);
    bool Event_MouseDown(int x, int y);
    void Event_Moved();

    // The unified bars: textured top and bottom bars of the given heights.
    static bool AddUnifiedTopAndBottomBars(WindowResults* window, int top, int bottom,
                                           bool movable);

protected:
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;
    void Event_Paint(QPainter& g) override;

    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class PassKind { Listing, Duplicates };

    void Layout();
    void CreateControls();
    void _CreateControls0();
    void layoutControls();
    // The search field grown to its font's height where the table's height cuts its text.
    void fitSearchField();
    void scopeItems();
    void importDone(std::shared_ptr<results::DisplayRows> rows);
    // Makes the display rows the window's alone before a change, while a pass reads them.
    void ownDisplayRows();
    // What the window's threads hand over waits under our own lock (which ThreadSanitizer can
    // see, unlike Qt's event queue) until the event loop takes it.
    void handOverFromThread(std::shared_ptr<results::DisplayRows> rows);
    void handOverFromThread(quint64 generation, std::shared_ptr<results::ResultsTree> tree);
    Q_INVOKABLE void takeHandOvers();
    void startPass(PassKind kind);
    bool stopPass();
    void handOver(quint64 generation, std::shared_ptr<results::ResultsTree> tree);
    void finishListing();
    void beginBusy(bool touchStop);
    void endBusy();
    results::ListingFilter filterNow() const;
    void pairMenu(const RvScopeBarItemPtr& item, bool& first, bool& second,
                  const QStringList& texts);
    bool pushButton(results::PictureCanvas* button, const QPixmap& pushed,
                    const QString& pushedName, const QPixmap& active, const QString& activeName,
                    void (results::ResultActions::*action)());
    results::ResultsMainWindow* mainWindow() const;

    results::ResultsServices m_services;
    std::unique_ptr<results::ResultActions> m_actions;
    GlobalProperties::HitArrays m_handed;
    std::shared_ptr<results::DisplayRows> m_display;
    std::shared_ptr<results::ListingBuffer> m_buffer;
    std::shared_ptr<results::ResultsTree> m_tree;
    results::ResultListModel* m_listModel = nullptr;
    results::ResultTreeModel* m_treeModel = nullptr;
    std::array<QObject*, 26> m_controls{};
    QList<RvScopeBarItemPtr> m_scopeItems;

    // The import, off the event loop.
    friend class results::HitImporter;
    void stopWork();
    std::unique_ptr<results::HitImporter> m_importer;
    std::mutex m_handOverLock;
    std::shared_ptr<results::DisplayRows> m_importedRows;
    std::optional<std::pair<quint64, std::shared_ptr<results::ResultsTree>>> m_passTree;
    bool m_importing = false;

    // Each pass has a generation; a hand-over of an older pass is dropped.
    quint64 m_generation = 0;
    // What one pass reads: set before its thread starts, not touched again until it has ended.
    struct PassInput {
        std::shared_ptr<const results::DisplayRows> rows;
        std::shared_ptr<results::ListingBuffer> buffer;
        results::ListingFilter filter;
        bool duplicates = false;
        quint64 generation = 0;
        // The previous tree, freed by the pass so that freeing it never holds up the event loop.
        std::shared_ptr<results::ResultsTree> previousTree;
    };
    PassInput m_pass;
    PassKind m_passKind = PassKind::Listing;
    bool m_listingOpen = false; // started, the finishing not yet run
    bool m_busyCounted = false; // this window holds the shared spinner and Stop button
    bool m_inRelist = false;
    int m_listingsFinished = 0;
    int m_displayCopies = 0;
    QString m_filterText; // the filter field's text as the listing reads it
    bool m_closing = false;
};

namespace results {
namespace testing {
// Test seam: runs at the start of every listing pass, on its thread (a test holds a pass
// there). An empty function removes it.
void setPassHook(std::function<void()> hook);
} // namespace testing

// Opens a results window for an ended search's hits, with the default services.
WindowResults* openResultsWindow(const GlobalProperties::HitArrays& hits);
} // namespace results
