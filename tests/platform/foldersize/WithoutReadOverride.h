// Runs a piece of a test as an ordinary user would: without the power to read what file
// permissions forbid, even when the tests run as root.
#pragma once

#include <functional>

// Runs fn on a thread of its own whose capabilities to bypass read and search permissions are
// dropped (capabilities belong to threads on Linux, so the rest of the process keeps them).
// False when they could not be dropped; fn has not run then.
bool runWithoutReadOverride(const std::function<void()>& fn);
