// The main search window, as far as the application core needs it now: the criteria-row
// controls, the scope pop-up and the volume checklist, its size, and what closing it does.
#pragma once

#include "mainwindow/StandInControls.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Window.h"

#include <array>

class mainwindow : public fw::Window {
    Q_OBJECT
public:
    mainwindow();

    // Criteria rows 1 to 5 (index 0 is row 1).
    standin::Popup *Filter1_1, *Filter1_2, *Filter1_3, *Filter1_4, *Filter1_5; // kinds
    standin::Popup *Filter2_1, *Filter2_2, *Filter2_3, *Filter2_4, *Filter2_5; // operators
    fw::TextField *ToSearchText1, *ToSearchText2, *ToSearchText3, *ToSearchText4, *ToSearchText5;
    fw::TextField *ToSearchFileSize1, *ToSearchFileSize2, *ToSearchFileSize3, *ToSearchFileSize4,
        *ToSearchFileSize5;
    standin::Popup *ToSearchSizeSetting1, *ToSearchSizeSetting2, *ToSearchSizeSetting3,
        *ToSearchSizeSetting4, *ToSearchSizeSetting5;
    fw::TextField *ToSearchPeriod1, *ToSearchPeriod2, *ToSearchPeriod3, *ToSearchPeriod4,
        *ToSearchPeriod5;
    standin::Popup *ToSearchPeriodSetting1, *ToSearchPeriodSetting2, *ToSearchPeriodSetting3,
        *ToSearchPeriodSetting4, *ToSearchPeriodSetting5;

    // The scope pop-up (no rows until the application lists the volumes) and the volume
    // checklist (hidden, one title row).
    standin::Popup* Volumeselector;
    standin::Checklist* Volumesselector2;

    // Shows the checklist while "All Volumes" (row 0) is chosen, hides it otherwise.
    void Volumeselector_Change();

    void Minimize() { showMinimized(); }

protected:
    void Event_Open() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_Close() override;
    void Event_Paint(QPainter& g) override;

private:
    std::array<standin::Popup*, 5> kinds() const;
    std::array<standin::Popup*, 5> operators() const;
    void fillOperators(int row);
};

namespace win {
// The one main window, made (and opened) on first use.
mainwindow* mainwindow();
} // namespace win
