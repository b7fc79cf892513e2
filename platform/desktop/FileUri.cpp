#include "platform/desktop/FileUri.h"

#include "platform/paths/PathBytes.h"

namespace platform::desktop {

QByteArray percentEncodedPath(const QByteArray& bytes) {
    return bytes.toPercentEncoding("/");
}

QByteArray fileUri(const QString& path) {
    return QByteArrayLiteral("file://") + percentEncodedPath(paths::toBytes(path));
}

QUrl fileUrl(const QString& path) {
    return QUrl::fromEncoded(fileUri(path), QUrl::StrictMode);
}

QString pathFromFileUri(const QByteArray& uri) {
    static const QByteArray prefix = QByteArrayLiteral("file://");
    if (!uri.startsWith(prefix)) return QString();
    const QByteArray rest = uri.mid(prefix.size());
    if (!rest.startsWith('/')) return QString();
    return paths::fromBytes(QByteArray::fromPercentEncoding(rest));
}

} // namespace platform::desktop
