// The main window as the window searches are launched from and reported to.
#pragma once

#include "search/SearchWindow.h"

namespace search {

// The main window as a search window while it is open; nullptr otherwise.
SearchWindow* mainWindowLink();

} // namespace search
