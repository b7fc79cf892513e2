#include "PrivateBus.h"

#include <QProcess>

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
    static std::unique_ptr<QProcess>& daemon() {
        static std::unique_ptr<QProcess> process;
        return process;
    }
};

// Registered before main() runs the tests.
const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new PrivateBusEnvironment);

} // namespace

bool ensurePrivateSessionBus() {
    auto& daemon = PrivateBusEnvironment::daemon();
    if (daemon) return true;
    auto process = std::make_unique<QProcess>();
    process->start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--session"), QStringLiteral("--nofork"),
                    QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    if (!process->waitForStarted(5000)) return false;
    QByteArray address;
    while (!address.contains('\n') && process->waitForReadyRead(5000))
        address += process->readAllStandardOutput();
    address = address.trimmed();
    if (address.isEmpty()) return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    daemon = std::move(process);
    return true;
}

} // namespace desktoptest
