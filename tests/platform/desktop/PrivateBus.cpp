/*
 * Starts a dbus-daemon, reads the address it prints and puts it in the environment for later
 * connections. A global test environment, registered during static initialisation, does this in
 * SetUp and ends the daemon in TearDown, both through one shared process pointer. That pointer is
 * filled only once an address has come, so after a failed start the next call tries again.
 */
#include "PrivateBus.h"

#include "platform/process/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>

namespace desktoptest {

namespace {

class PrivateBusEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ensurePrivateSessionBus(); }
    void TearDown() override {
        if (!daemon()) return;
        daemon()->terminate();
        daemon()->waitForFinished(5000);
        daemon().reset();
    }
    static std::unique_ptr<platform::process::ChildProcess>& daemon() {
        static std::unique_ptr<platform::process::ChildProcess> process;
        return process;
    }
};

// Registered before main() runs the tests.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

} // namespace

bool ensurePrivateSessionBus() {
    auto& daemon = PrivateBusEnvironment::daemon();
    if (daemon) return true;
    // Started by posix_spawn: a QProcess start would leave ThreadSanitizer blind to this
    // thread for the rest of the binary.
    auto process = std::make_unique<platform::process::ChildProcess>();
    if (!process->start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--session"), QStringLiteral("--nofork"),
                         QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")}))
        return false;
    QByteArray address;
    // The address may arrive in pieces, so output is gathered up to the line end.
    while (!address.contains('\n') && process->waitForOutput(5000))
        address += process->readOutput();
    address = address.trimmed();
    if (address.isEmpty()) return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    daemon = std::move(process);
    return true;
}

} // namespace desktoptest
