#include "startup/Wiring.h"

#include "app/UpdateCheck.h"
#include "mainwindow/SearchWindowLink.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "results/WindowResults.h"
#include "rows/Fades.h"
#include "rows/RowControls.h"
#include "rows/ValueKeys.h"
#include "search/Launch.h"
#include "startup/ResultsLink.h"
#include "updater/CheckUpdate.h"

namespace startup {

void wireLayers() {
    // Return and Enter in the criteria rows' value fields launch a search as Search does.
    Rows::setSearchStarter(&GlobalMethods::Start);
    // The rows reach the shared main window's row controls, also while it builds itself.
    Rows::setSharedWindow([]() -> Rows::RowsWindow* {
        return static_cast<mainwindow*>(fw::sharedSlot<mainwindow>().data());
    });
    // Searches are launched from and reported to the main window unless a test sets another.
    search::setMainWindowLink(&search::mainWindowLink);
    // An ended search's hits open a results window, which reaches the main window, its views
    // and its file actions through what is handed to it here.
    wireResults();
    // A search reads the rows as they will stand once every removal has run its course.
    search::setRowSettler([] {
        if (Rows::sharedWindow()) Rows::settleRowFadeOuts(Rows::controls());
    });
    app::setUpdateCheck(&GlobalMethods::CheckUpdate);
}

} // namespace startup
