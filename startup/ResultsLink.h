// Joins the results windows to the rest of the program: the search's hand-over opens them,
// and each gets the main window, its views and its file actions.
#pragma once

namespace startup {

void wireResults();

} // namespace startup
