#include "platform/paths/AppPaths.h"

#include "platform/paths/PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <sys/stat.h>

namespace platform::paths {

namespace {

QMutex overrideLock;
QString resourcesOverride;

QString existingFolder(const QString& path) {
    if (path.isEmpty()) return QString();
    const QFileInfo info(path);
    return info.isDir() ? info.absoluteFilePath() : QString();
}

// mkdir -p on the exact bytes: Qt's own encoding of a name would not reach a folder whose name
// is not UTF-8.
bool makeFolders(const QByteArray& path) {
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) return S_ISDIR(st.st_mode);
    for (qsizetype slash = path.indexOf('/', 1); slash > 0; slash = path.indexOf('/', slash + 1))
        ::mkdir(path.left(slash).constData(), 0700);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    return ::stat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

QString resourcesFolder() {
    {
        QMutexLocker locker(&overrideLock);
        if (!resourcesOverride.isEmpty()) return existingFolder(resourcesOverride);
    }
    // The kernel's link names the real executable whatever argv[0] or the working
    // directory say.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    if (exe.isEmpty()) return QString();
    QDir dir = QFileInfo(exe).absoluteDir();
    if (!dir.cdUp()) return QString();
    return existingFolder(dir.filePath(QStringLiteral("Resources")));
}

void setResourcesFolderForTesting(const QString& folder) {
    QMutexLocker locker(&overrideLock);
    resourcesOverride = folder;
}

QString preferencesFolder() {
    QByteArray folder = qgetenv("XDG_CONFIG_HOME");
    // The base-directory rules say a relative value is to be ignored.
    if (!folder.startsWith('/')) {
        QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) home = toBytes(QDir::homePath());
        if (home.isEmpty()) return QString();
        folder = home + "/.config";
    }
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    if (!makeFolders(folder)) return QString();
    return fromBytes(folder);
}

} // namespace platform::paths
