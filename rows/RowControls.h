// The controls that the criteria rows work on, grouped by row: the five rows' popups, fields
// and strips, the four row buttons and the row fade timers. The window that holds the rows (the
// main window) hands them over through RowsWindow.
#pragma once

#include "platform/fw/Window.h"

#include <QWidget>

#include <array>
#include <functional>

class HUDBackground;
class HUDButton;
class HUDPopupMenu;
class HUDTextField;

namespace fw {
class Timer;
}

namespace Rows {

// The controls of criteria row N (the N of their names).
struct CriteriaRow {
    HUDPopupMenu* Filter1 = nullptr;               // kind popup
    HUDPopupMenu* Filter2 = nullptr;               // operator popup
    HUDTextField* ToSearchText = nullptr;          // name field
    HUDTextField* ToSearchDate = nullptr;          // date field (read-only)
    HUDTextField* ToSearchFileSize = nullptr;      // size field
    HUDPopupMenu* ToSearchSizeSetting = nullptr;   // size unit
    HUDTextField* ToSearchPeriod = nullptr;        // count field of "Within last"
    HUDPopupMenu* ToSearchPeriodSetting = nullptr; // period unit
    HUDBackground* Background = nullptr;           // HUDBackgroundN
};

struct RowControls {
    fw::Window* window = nullptr;
    // Index 1..5; index 0 stays empty.
    std::array<CriteriaRow, 6> row{};
    // HUDButton1..4 at index 1..4; button K stands on the line of row K+1.
    std::array<HUDButton*, 5> button{};
    // faderRowKUp, faderRowKDown (K = 1..4) and faderRowKDown1 (K = 2..4), by K.
    std::array<fw::Timer*, 5> up{};
    std::array<fw::Timer*, 5> down{};
    std::array<fw::Timer*, 5> down1{};

    // The button on the line under row N (rows 2 to 4), or nullptr.
    HUDButton* buttonBelow(int n) const { return n >= 2 && n <= 4 ? button[n] : nullptr; }
};

// What the rows need of the window that holds them.
class RowsWindow {
public:
    // Its row controls; any of them still null while the window has not made its rows.
    virtual RowControls rowControls() = 0;

protected:
    ~RowsWindow() = default;
};

// The row controls of window `w`. Throws std::logic_error for no window or one that has not
// made its rows yet.
RowControls controlsOf(RowsWindow* w);

// Where the shared main window is found (also while it builds and opens itself); the wiring at
// the top hands it over. Without one there is no shared window.
void setSharedWindow(std::function<RowsWindow*()> source);
// The shared main window, or nullptr.
RowsWindow* sharedWindow();

// The row controls of the shared main window, which the row buttons' operations and the
// calendar reach; throws as above when there is none.
RowControls controls();

// The framework's Visible of a control: its own flag, whether or not its window is on screen.
bool isShown(const QWidget* w);

} // namespace Rows
