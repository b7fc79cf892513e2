/*
 * Passes update checks on through one hook pointer, and drops them while it is null.
 */
#include "app/CheckUpdate.h"

namespace GlobalMethods {

namespace {
void (*checkUpdateHook)(bool) = nullptr;
} // namespace

void CheckUpdate(bool userAsked) {
    if (checkUpdateHook) checkUpdateHook(userAsked);
}

void setCheckUpdateHook(void (*hook)(bool)) {
    checkUpdateHook = hook;
}

} // namespace GlobalMethods
