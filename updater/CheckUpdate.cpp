#include "updater/CheckUpdate.h"

#include "platform/fw/Dialog.h"

namespace GlobalMethods {

void CheckUpdate(bool userAsked) {
    // The updater itself is not built yet; a user who asked still gets an answer.
    if (userAsked)
        fw::MsgBox(QStringLiteral("Checking for updates is not available in this version yet."));
}

} // namespace GlobalMethods
