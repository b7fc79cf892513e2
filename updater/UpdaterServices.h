// What the updater takes from its surroundings: the system log, the browser, the relaunch and
// quit, the running program's file and version, its folders and time bounds. One live set;
// tests replace parts of it.
#pragma once

#include <QString>
#include <QUrl>

#include <functional>

namespace updater {

struct Services {
    // A line in the system log at a level of platform/update/SystemLog.h.
    std::function<void(int level, const QString& line)> log;
    // Opens a web address in the user's browser (only http and https reach it).
    std::function<void(const QUrl& url)> openUrl;
    // Starts `executable` once the process `pid` has ended; false when that cannot be arranged.
    std::function<bool(qint64 pid, const QString& executable)> relaunch;
    // Quits the program the normal way (windows close, preferences are saved).
    std::function<void()> quit;

    QString executableFile; // the running program: <application folder>/bin/<name>
    qint64 pid = 0;         // this process
    int majorVersion = 0;
    int minorVersion = 0;
    int bugVersion = 0;

    QString defaultFeedUrl; // the feed address built in; a "feed_url" preference overrides it
    QString downloadFolder; // private per-user folder for downloads and unpacking
    QString trashFolder;    // the user's Trash

    int requestTimeoutMs = 30000; // a request that stalls this long fails
    // Overall bounds, whatever trickles in: a page (feed, signature, release notes) ends after
    // pageDeadlineMs; the archive after its announced size at archiveBytesPerSecond, never
    // sooner than archiveDeadlineFloorMs.
    int pageDeadlineMs = 30000;
    int archiveDeadlineFloorMs = 120000;
    qint64 archiveBytesPerSecond = 64 * 1024;
    qint64 maxArchiveBytes = qint64(256) << 20; // a larger archive is refused unread
    int helperTimeoutMs = 600000; // an install helper still running after this is stopped
};

// The live set, the system's own until a test changes it.
Services& services();

// The system's own set.
Services systemServices();

} // namespace updater
