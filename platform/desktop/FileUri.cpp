/*
 * Turns a path's bytes into percent-encoded file URIs, leaving the slashes as they are.
 */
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
    // fromEncoded takes the escapes as they stand instead of encoding them again.
    return QUrl::fromEncoded(fileUri(path), QUrl::StrictMode);
}

} // namespace platform::desktop
