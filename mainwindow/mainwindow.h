// The main search window: a small dark translucent panel holding the five criteria rows, the
// scope pop-up with its volume checklist, the Search and Stop buttons, the progress wheels, the
// window's timers and the three search threads.
#pragma once

#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"
#include "controls/hud/HUDTextField.h"
#include "mainwindow/ProgressWheel.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "platform/fw/Window.h"
#include "rows/RowControls.h"
#include "search/SearchThreads.h"

#include <QLabel>
#include <QPoint>
#include <QtGlobal>

#include <array>
#include <functional>
#include <optional>

class mainwindow : public fw::Window, public Rows::RowsWindow {
    Q_OBJECT
public:
    // Builds the window and its 77 controls; fw::Shared opens it (win::mainwindow()).
    mainwindow();
    ~mainwindow() override;

    // Declared; nothing reads or writes it.
    bool SetPartial = false;
    // True once the first second of a search has passed; Stop counts only then.
    bool StopDelay = false;
    // Transparency in percent (0 opaque) of the overlay Event_Paint draws while the
    // preferences' transparency level is not "Default"; the preferences set it.
    qint32 HUDTransparency = 0;

    // The controls, in the order they are made. Each is the same object for the window's
    // whole life and carries its name as objectName.
    HUDBackground* HUDBackground5 = nullptr;
    HUDBackground* HUDBackground4 = nullptr;
    HUDBackground* HUDBackground3 = nullptr;
    HUDBackground* HUDBackground2 = nullptr;
    HUDBackground* HUDBackground1 = nullptr;
    ProgressWheel* ProgressWheel1 = nullptr;
    QLabel* CountLabel = nullptr;
    HUDButton* runButton = nullptr;
    HUDTextField* ToSearchText1 = nullptr;
    HUDPopupMenu* Filter2_1 = nullptr;
    HUDPopupMenu* Filter1_1 = nullptr;
    HUDPopupMenu* Filter2_2 = nullptr;
    HUDPopupMenu* Filter1_2 = nullptr;
    fw::Timer* DisplayTimer = nullptr;
    HUDTextField* ToSearchText3 = nullptr;
    HUDPopupMenu* Filter2_3 = nullptr;
    HUDPopupMenu* Filter1_3 = nullptr;
    HUDTextField* ToSearchText4 = nullptr;
    HUDPopupMenu* Filter2_4 = nullptr;
    HUDPopupMenu* Filter1_4 = nullptr;
    HUDTextField* ToSearchText5 = nullptr;
    HUDPopupMenu* Filter2_5 = nullptr;
    HUDPopupMenu* Filter1_5 = nullptr;
    HUDTextField* ToSearchText2 = nullptr;
    HUDTextField* ToSearchDate5 = nullptr;
    HUDTextField* ToSearchDate4 = nullptr;
    HUDTextField* ToSearchDate3 = nullptr;
    HUDTextField* ToSearchDate2 = nullptr;
    HUDTextField* ToSearchDate1 = nullptr;
    HUDTextField* ToSearchPeriod5 = nullptr;
    HUDTextField* ToSearchPeriod4 = nullptr;
    HUDTextField* ToSearchPeriod3 = nullptr;
    HUDTextField* ToSearchPeriod2 = nullptr;
    HUDTextField* ToSearchPeriod1 = nullptr;
    HUDTextField* ToSearchFileSize1 = nullptr;
    HUDTextField* ToSearchFileSize2 = nullptr;
    HUDTextField* ToSearchFileSize5 = nullptr;
    HUDTextField* ToSearchFileSize3 = nullptr;
    HUDTextField* ToSearchFileSize4 = nullptr;
    HUDPopupMenu* ToSearchPeriodSetting1 = nullptr;
    HUDPopupMenu* ToSearchPeriodSetting2 = nullptr;
    HUDPopupMenu* ToSearchPeriodSetting3 = nullptr;
    HUDPopupMenu* ToSearchPeriodSetting4 = nullptr;
    HUDPopupMenu* ToSearchPeriodSetting5 = nullptr;
    HUDButton* HUDButton1 = nullptr;
    HUDButton* HUDButton2 = nullptr;
    HUDButton* HUDButton3 = nullptr;
    HUDButton* HUDButton4 = nullptr;
    HUDPopupMenu* Volumeselector = nullptr;
    ThreadSearch* Runner = nullptr;
    HUDButton* stopButton = nullptr;
    fw::Timer* faderRow1Up = nullptr;
    fw::Timer* faderRow1Down = nullptr;
    fw::Timer* faderRow2Up = nullptr;
    fw::Timer* faderRow2Down = nullptr;
    fw::Timer* faderRow3Up = nullptr;
    fw::Timer* faderRow3Down = nullptr;
    fw::Timer* faderRow4Up = nullptr;
    fw::Timer* faderRow4Down = nullptr;
    fw::Timer* faderRow2Down1 = nullptr;
    fw::Timer* faderRow3Down1 = nullptr;
    fw::Timer* faderRow4Down1 = nullptr;
    ThreadSearch1* RunnerSlow = nullptr;
    fw::Timer* DisplayTimerSlow = nullptr;
    fw::Timer* StopDelayTimer = nullptr;
    ProgressWheel* ProgressWheel2 = nullptr;
    HUDPopupMenu* ToSearchSizeSetting1 = nullptr;
    HUDPopupMenu* ToSearchSizeSetting2 = nullptr;
    HUDPopupMenu* ToSearchSizeSetting3 = nullptr;
    HUDPopupMenu* ToSearchSizeSetting4 = nullptr;
    HUDPopupMenu* ToSearchSizeSetting5 = nullptr;
    fw::TextField* BugFixField = nullptr;
    ThreadSearchVolumes* RunnerVolumes = nullptr;
    fw::Timer* DisplayTimerVolumes = nullptr;
    HUDPopupMenuNew* Volumesselector2 = nullptr;
    fw::Timer* faderVolumesSelectorUp = nullptr;
    fw::Timer* faderVolumesSelectorDown = nullptr;

    // The controls of criteria row n (1 to 5) by role; index 0 is row 1.
    std::array<HUDPopupMenu*, 5> kindPopups() const;
    std::array<HUDPopupMenu*, 5> operatorPopups() const;
    std::array<HUDTextField*, 5> nameFields() const;
    std::array<HUDTextField*, 5> dateFields() const;
    std::array<HUDTextField*, 5> sizeFields() const;
    std::array<HUDPopupMenu*, 5> sizeUnitPopups() const;
    std::array<HUDTextField*, 5> periodFields() const;
    std::array<HUDPopupMenu*, 5> periodUnitPopups() const;
    std::array<HUDBackground*, 5> backgroundStrips() const;
    // The criteria rows' controls, handed to the rows.
    Rows::RowControls rowControls() override;

    // The platform window's minimize operation.
    void Minimize() { showMinimized(); }

    // Moves the window (its client area's top-left corner, as the preferences keep it) to
    // `at`, its title bar on the screen; once the events pending now have run, it is pulled
    // back so that its whole frame lies inside the nearest screen's free area.
    void moveOnScreen(const QPoint& at);

    // The update check the opening step starts when the preferences ask for one (silent:
    // false is passed). Tests put their own in its place.
    using UpdateCheck = std::function<void(bool userAsked)>;
    static UpdateCheck& updateCheck();

    // Search start, stop and progress. The search launch comes with the search engine.
    void runButton_Action(HUDButton* button);
    void stopButton_Action(HUDButton* button);
    void StopDelayTimer_Action(fw::Timer* timer);
    void DisplayTimer_Action(fw::Timer* timer);
    void DisplayTimerSlow_Action(fw::Timer* timer);
    void DisplayTimerVolumes_Action(fw::Timer* timer);

    // Scope pop-up: fades the volume checklist in for "All Volumes" (row 0), out otherwise.
    void Volumeselector_Change(HUDPopupMenu* popup);

    // The volume checklist's fades, one step per 35 ms tick.
    void faderVolumesSelectorUp_Action(fw::Timer* timer);
    void faderVolumesSelectorDown_Action(fw::Timer* timer);

protected:
    // The opening step: first values, today's dates, the rows laid out, the preferences
    // loaded, and the silent update check when the preferences ask for it.
    void Event_Open() override;
    // Saves the preferences; never refuses.
    bool Event_CancelClose(bool appQuitting) override;
    // Quits the program.
    void Event_Close() override;
    // The panel's dark translucent backdrop, then the preferences' overlay.
    void Event_Paint(QPainter& g) override;
    // Pulls the window back on screen once opening is over and its frame is known.
    void showEvent(QShowEvent* event) override;
    // Back to the place asked for once the window system has framed the window.
    void moveEvent(QMoveEvent* event) override;

private:
    void Layout();
    // Makes the controls from their table, then binds their handlers; the criteria rows are
    // bound in a loop over the five rows.
    void CreateControls();
    // Titled, closable, minimizable, not resizable, translucent; on top of other windows
    // when the preferences ask for it.
    void applyPanelStyle();
    // Links the preferences and the HUD pop-ups' menus to this window.
    void linkServices();
    // `at` moved so that the frame's top edge lies inside the nearest screen's free area.
    QPoint reachablePlace(const QPoint& at) const;
    // Keeps the window on screen, fitted when the events pending now have run.
    void fitOnScreenSoon();

    bool m_shownOnce = false;
    // The place asked for, until the window system has framed the window.
    std::optional<QPoint> m_wantedPlace;
};

namespace win {
// The one main window, made and opened on first use (and again after it has closed); nothing
// once the program is quitting.
mainwindow* mainwindow();
} // namespace win
