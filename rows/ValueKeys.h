// Return and Enter in the criteria rows' name, count and size fields start a search. The keys
// are told by their key codes (Return, keypad Enter), never by their text: on Linux Ctrl+C
// types the same character as Enter.
#pragma once

#include <functional>

class HUDTextField;

namespace Rows {

// Sets what starting a search means (GlobalMethods::Start); the search launch sets it. An
// empty function makes Return and Enter start nothing.
void setSearchStarter(std::function<void()> start);

// Starts a search through the starter, if one is set.
void startSearch();

// Lets `field`'s key handler know which key code the key it is given came from. The rows watch
// their fifteen value fields as soon as they first meet the main window.
void watchKeys(HUDTextField* field);

} // namespace Rows
