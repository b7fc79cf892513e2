// A private session bus for the whole test binary: a dbus-daemon of its own, started before
// the first test and ended after the last, so no test ever reaches the user's own desktop.
#pragma once

#include <QByteArray>

namespace desktoptest {

// Starts the bus (once) and points DBUS_SESSION_BUS_ADDRESS at it. False when no bus could
// be started. Binaries that link PrivateBus.cpp get it before their first test.
bool ensurePrivateSessionBus();

} // namespace desktoptest
