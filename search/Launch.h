// The search launch, which turns the main window's criteria rows and scope into one running
// search thread, and the hand-over of an ended search's hits to a new results window.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/volumes/Volumes.h"

#include <QList>

#include <functional>

namespace GlobalMethods {

// Launches a search from the search window (Search, or Return in a value field). Does nothing
// while a search is launched or running. Reports only through the window: buttons, title, a
// message box. A previous run is joined before its hits are emptied.
void Start();

// Hands an ended search's hits to a new results window, which keeps its own copy; the window
// is freed when it closes. Takes the hits as they stood at the end of the run, so a search
// launched meanwhile cannot empty them first.
void ShowResultsWindow(const GlobalProperties::HitArrays& hits);

} // namespace GlobalMethods

namespace search {
// Empties the name slots and size limits, as every launch does before it fills them.
void resetCriteriaSlots();
// What ShowResultsWindow opens the hits in (the results window); the wiring at the top hands it
// over.
void setResultsOpener(std::function<void(const GlobalProperties::HitArrays&)> open);

// Sets what brings the criteria rows to rest right before a launch reads them, so that a row
// still fading out after its removal is not searched. The wiring at the top hands it over;
// empty: nothing to do.
void setRowSettler(std::function<void()> settle);
} // namespace search

namespace search::testing {
// Test seam: the volume list the launch hands the threads, instead of the one read at start-up.
// An empty function goes back to that list.
void setVolumeSource(std::function<QList<platform::volumes::VolumeInfo>()> source);
} // namespace search::testing
