/*
 * Keeps the one update check handed over and calls it on request; until one is set, a request does
 * nothing.
 */
#include "app/UpdateCheck.h"

namespace app {

namespace {

UpdateCheck& handedCheck() {
    static UpdateCheck check;
    return check;
}

} // namespace

void setUpdateCheck(UpdateCheck check) {
    handedCheck() = std::move(check);
}

void checkForUpdate(bool userAsked) {
    if (handedCheck()) handedCheck()(userAsked);
}

} // namespace app
