// Starting an update check, for the menus and windows below the updater: the call goes to the
// updater through a hook that the program's start-up sets.
#pragma once

namespace GlobalMethods {

// Starts an update check and returns at once. userAsked: the user chose the check, so every
// outcome is shown; otherwise the check is silent. Does nothing while no hook is set.
void CheckUpdate(bool userAsked);

// Sets the function that CheckUpdate calls (nullptr: none).
void setCheckUpdateHook(void (*hook)(bool userAsked));

} // namespace GlobalMethods
