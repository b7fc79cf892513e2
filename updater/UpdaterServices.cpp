/*
 * Gathers what the updater needs from the system into one Services value: callbacks, process
 * details, version numbers, feed address and folders. services builds it on the first call and
 * hands out the same modifiable object from then on, so a change made through the reference is
 * seen by later callers.
 */
#include "updater/UpdaterServices.h"

#include "platform/fw/Application.h"
#include "platform/update/Processes.h"
#include "platform/update/SystemLog.h"
#include "platform/update/TrashPlace.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>

namespace updater {

Services systemServices() {
    Services s;
    s.log = &platform::update::systemLog;
    s.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    s.relaunch = &platform::update::startRelaunchWaiter;
    s.quit = [] { fw::Application::CloseAllAndQuit(0); };
    s.executableFile = platform::update::runningExecutable();
    s.pid = QCoreApplication::applicationPid();
    s.majorVersion = TROVALA_VERSION_MAJOR;
    s.minorVersion = TROVALA_VERSION_MINOR;
    s.bugVersion = TROVALA_VERSION_PATCH;
    s.defaultFeedUrl = QStringLiteral(TROVALA_APPCAST_URL);
    QString cache = qEnvironmentVariable("XDG_CACHE_HOME");
    // The XDG rules ignore a relative path, so an unset, empty or relative variable falls back to
    // .cache in the home folder.
    if (!cache.startsWith(QLatin1Char('/'))) cache = QDir::homePath() + QStringLiteral("/.cache");
    s.downloadFolder = cache + QStringLiteral("/Trovala/update");
    s.trashFolder = platform::update::homeTrash();
    return s;
}

Services& services() {
    static Services live = systemServices();
    return live;
}

} // namespace updater
