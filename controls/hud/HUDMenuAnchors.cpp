/*
 * Holds one replaceable callback per window in function-local statics and calls it afresh on each
 * read, so a reader gets its current answer, or nothing while none is set.
 */
#include "controls/hud/HUDMenuAnchors.h"

namespace HUDMenuAnchors {
namespace {
Origin& mainHook() {
    static Origin hook;
    return hook;
}
Origin& calendarHook() {
    static Origin hook;
    return hook;
}
} // namespace

void setMainWindowOrigin(Origin origin) {
    mainHook() = std::move(origin);
}

std::optional<QPoint> mainWindowOrigin() {
    return mainHook() ? mainHook()() : std::nullopt;
}

void setCalendarOrigin(Origin origin) {
    calendarHook() = std::move(origin);
}

std::optional<QPoint> calendarOrigin() {
    return calendarHook() ? calendarHook()() : std::nullopt;
}

} // namespace HUDMenuAnchors
