// Starting an update check from the layers under the updater (the main window's opening step,
// the preferences' button): the wiring at the top hands over the updater's check.
#pragma once

#include <functional>

namespace app {

// userAsked: the user chose the check, so every outcome is shown; otherwise it is silent.
using UpdateCheck = std::function<void(bool userAsked)>;

void setUpdateCheck(UpdateCheck check);
// Starts the check handed over, if any, and returns at once.
void checkForUpdate(bool userAsked);

} // namespace app
