// Starting and settling the fades of criteria rows 2 to 5. The fades of one row exclude each
// other: starting one stops the others, so no two timers undo each other's steps for ever.
#pragma once

namespace fw {
class Timer;
}

namespace Rows {

struct RowControls;

// Starts `timer` (Enabled, then Mode 2), first stopping every other fade timer of row `row`
// (2..5).
void startRowFade(const RowControls& c, int row, fw::Timer* timer);

// Runs the end tick of every row fade-out still under way (in place or of the last row, the
// resize included), so that the rows are settled before a press on a row button is acted on.
void settleRowFadeOuts(const RowControls& c);

} // namespace Rows
