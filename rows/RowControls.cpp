/*
 * Hands out the row controls of a window, but only as a complete set, so callers can use the
 * pointers without null checks. The first successful request for a window also installs the key
 * watchers on its value fields. The shared window is looked up through the stored source at each
 * call, so it is never cached here.
 */
#include "rows/RowControls.h"

#include "platform/fw/Window.h"
#include "rows/ValueKeys.h"

#include <stdexcept>

namespace Rows {

namespace {

bool complete(const RowControls& c) {
    for (int n = 1; n <= 5; ++n) {
        const CriteriaRow& r = c.row[n];
        if (!r.Filter1 || !r.Filter2 || !r.ToSearchText || !r.ToSearchDate || !r.ToSearchFileSize ||
            !r.ToSearchSizeSetting || !r.ToSearchPeriod || !r.ToSearchPeriodSetting ||
            !r.Background)
            return false;
    }
    // The down1 timers begin at 2, since row 2 is never faded out as the last of several rows;
    // down1[1] may be null.
    for (int k = 1; k <= 4; ++k)
        if (!c.button[k] || !c.up[k] || !c.down[k] || (k >= 2 && !c.down1[k])) return false;
    return true;
}

const char* const kKeysWatched = "rowsKeysWatched";

std::function<RowsWindow*()>& sharedSource() {
    static std::function<RowsWindow*()> source;
    return source;
}

} // namespace

RowControls controlsOf(RowsWindow* w) {
    if (!w) throw std::logic_error("criteria rows: there is no main window");
    const RowControls c = w->rowControls();
    if (!c.window || !complete(c))
        throw std::logic_error("criteria rows: the main window has not made its rows yet");
    // The mark sits on the window itself, so a new main window gets its own watchers.
    if (!c.window->property(kKeysWatched).toBool()) {
        // Return and Enter are told apart from look-alike keys by their key codes.
        c.window->setProperty(kKeysWatched, true);
        for (int n = 1; n <= 5; ++n) {
            watchKeys(c.row[n].ToSearchText);
            watchKeys(c.row[n].ToSearchPeriod);
            watchKeys(c.row[n].ToSearchFileSize);
        }
    }
    return c;
}

void setSharedWindow(std::function<RowsWindow*()> source) {
    sharedSource() = std::move(source);
}

RowsWindow* sharedWindow() {
    return sharedSource() ? sharedSource()() : nullptr;
}

RowControls controls() {
    return controlsOf(sharedWindow());
}

// A null control counts as not shown. Asking relative to the parent keeps the answer true while
// the window itself is still hidden.
bool isShown(const QWidget* w) {
    if (!w) return false;
    const QWidget* parent = w->parentWidget();
    return parent ? w->isVisibleTo(parent) : !w->isHidden();
}

} // namespace Rows
