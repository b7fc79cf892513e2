#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace platform::paths {

namespace {

QMutex overrideLock;
QString resourcesOverride;

QString existingFolder(const QString& path) {
    if (path.isEmpty())
        return QString();
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : QString();
}

} // namespace

QString resourcesFolder() {
    {
        QMutexLocker locker(&overrideLock);
        if (!resourcesOverride.isEmpty())
            return existingFolder(resourcesOverride);
    }
    // The kernel's link names the real executable whatever argv[0] or the working
    // directory say.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (exe.isEmpty())
        return QString();
    QDir dir = QFileInfo(exe).absoluteDir();
    if (!dir.cdUp())
        return QString();
    return existingFolder(dir.filePath(QStringLiteral("Resources")));
}

void setResourcesFolderForTesting(const QString& folder) {
    QMutexLocker locker(&overrideLock);
    resourcesOverride = folder;
}

QString preferencesFolder() {
    QString folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The base-directory rules say a relative value is to be ignored.
    if (folder.isEmpty() || QDir::isRelativePath(folder)) {
        const QString home = QDir::homePath();
        if (home.isEmpty())
            return QString();
        folder = home + QStringLiteral("/.config");
    }
    if (!QDir().mkpath(folder))
        return QString();
    return existingFolder(folder);
}

} // namespace platform::paths
