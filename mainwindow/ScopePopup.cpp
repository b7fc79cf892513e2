// The scope pop-up: the volume checklist is on screen only while "All Volumes" is chosen, and
// fades in and out over a few 35 ms ticks.
#include "mainwindow/mainwindow.h"

#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDPopupMenuNew.h"

namespace {

constexpr int kAllVolumes = 0;
constexpr int kFadeStep = 20;

void startFade(fw::Timer* fade) {
    fade->setEnabled(true);
    fade->setMode(fw::Timer::ModeMultiple);
}

bool running(const fw::Timer* fade) {
    return fade->Mode() != fw::Timer::ModeOff;
}

} // namespace

void mainwindow::Volumeselector_Change(HUDPopupMenu* popup) {
    HUDPopupMenuNew* checklist = Volumesselector2;
    // Two opposite fades at once would cancel each other's steps and never end: starting one
    // stops the other.
    if (popup->ListIndex() == kAllVolumes) {
        if (checklist->isHidden()) {
            faderVolumesSelectorDown->setMode(fw::Timer::ModeOff);
            checklist->Transparency = 100;
            startFade(faderVolumesSelectorUp);
        } else if (running(faderVolumesSelectorDown)) {
            // Still fading out: fade back in from where it stands, or "All Volumes" would end
            // with its list hidden.
            faderVolumesSelectorDown->setMode(fw::Timer::ModeOff);
            startFade(faderVolumesSelectorUp);
        }
        return;
    }
    faderVolumesSelectorUp->setMode(fw::Timer::ModeOff);
    startFade(faderVolumesSelectorDown);
}

void mainwindow::faderVolumesSelectorUp_Action(fw::Timer* timer) {
    HUDPopupMenuNew* checklist = Volumesselector2;
    if (checklist->Transparency > 0) {
        checklist->setVisible(true);
        checklist->Transparency -= kFadeStep;
        checklist->update();
        return;
    }
    timer->setMode(fw::Timer::ModeOff);
    checklist->Transparency = 0;
    checklist->update();
}

void mainwindow::faderVolumesSelectorDown_Action(fw::Timer* timer) {
    HUDPopupMenuNew* checklist = Volumesselector2;
    if (checklist->Transparency <= 100) {
        checklist->Transparency += kFadeStep;
        checklist->update();
        return;
    }
    timer->setMode(fw::Timer::ModeOff);
    checklist->Transparency = 1;
    // Hidden, it takes no clicks.
    checklist->setVisible(false);
}
