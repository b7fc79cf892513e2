// The main window's side of a search: Search and Stop, the stop delay, and the display timers
// that count the hits in the title and end the search with a message, a question or results.
#pragma once

namespace search {

// The bodies of the main window's handlers; each acts on search::window().
void runButton_Action();
// Asks the running search to stop, once the stop delay has run out.
void stopButton_Action();
void StopDelayTimer_Action();
// One tick of the display timer of Runner, RunnerSlow or RunnerVolumes.
void DisplayTimer_Action();
void DisplayTimerSlow_Action();
void DisplayTimerVolumes_Action();

// Hits above this many are shown only after the user agrees.
inline constexpr int kHitsShownWithoutAsking = 3001;

} // namespace search
