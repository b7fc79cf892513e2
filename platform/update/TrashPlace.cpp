#include "platform/update/TrashPlace.h"

#include "platform/paths/PathBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::update {

std::optional<TrashPlace> reserveTrashPlace(const QString& trash, const QString& wanted,
                                            const QString& original) {
    const QString files = trash + QStringLiteral("/files");
    const QString info = trash + QStringLiteral("/info");
    for (const QString& folder : {trash, files, info}) {
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
    const QByteArray record =
        "[Trash Info]\nPath=" + QUrl::toPercentEncoding(original, "/") +
        "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + "\n";
    for (int n = 1; n < 1000; ++n) {
        const QString name = n == 1 ? wanted : QStringLiteral("%1 %2").arg(wanted).arg(n);
        TrashPlace place{files + QLatin1Char('/') + name,
                         info + QLatin1Char('/') + name + QStringLiteral(".trashinfo")};
        struct stat st;
        if (::lstat(platform::paths::toBytes(place.files).constData(), &st) == 0) continue;
        const int fd = ::open(platform::paths::toBytes(place.info).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) continue;
        const bool written =
            ::write(fd, record.constData(), size_t(record.size())) == record.size();
        ::close(fd);
        if (written && ::lstat(platform::paths::toBytes(place.files).constData(), &st) != 0)
            return place;
        ::unlink(platform::paths::toBytes(place.info).constData());
        if (!written) return std::nullopt;
    }
    return std::nullopt;
}

void releaseTrashPlace(const TrashPlace& place) {
    ::unlink(platform::paths::toBytes(place.info).constData());
}

QString homeTrash() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (!data.startsWith(QLatin1Char('/')))
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/Trash");
}

} // namespace platform::update
