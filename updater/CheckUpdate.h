// Starting an update check.
#pragma once

namespace GlobalMethods {

// Starts one update check and returns at once. interactive: the user asked, so progress,
// results and failures are shown; otherwise the check stays silent unless it has something to
// offer. While a check or an update is under way, a new one only brings its window forward.
void CheckUpdate(bool interactive);

} // namespace GlobalMethods
