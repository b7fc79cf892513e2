// Starting an update check.
#pragma once

namespace GlobalMethods {

// Starts an update check and returns at once. userAsked: the user chose the check, so every
// outcome is shown; otherwise the check is silent.
void CheckUpdate(bool userAsked);

} // namespace GlobalMethods
