// The main window's controls that the criteria rows work on, grouped by row: the five rows'
// popups, fields and strips, the four row buttons and the row fade timers.
#pragma once

#include <QWidget>

#include <array>

class HUDBackground;
class HUDButton;
class HUDPopupMenu;
class HUDTextField;
class mainwindow;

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
    mainwindow* window = nullptr;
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

// The row controls of main window `w`. Throws std::logic_error for no window or one that has
// not made its rows yet: the rows exist only on a main window.
RowControls controlsOf(mainwindow* w);

// The row controls of the shared main window (also while it builds and opens itself), which
// the row buttons' operations and the calendar reach; throws as above when there is none.
RowControls controls();

// The framework's Visible of a control: its own flag, whether or not its window is on screen.
bool isShown(const QWidget* w);

} // namespace Rows
