// File URIs that name the exact bytes of a path, for the desktop services that take URIs.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace platform::desktop {

// "file://" followed by the path's bytes, each byte outside the unreserved characters and
// "/" percent-encoded: plain ASCII, whatever the name's encoding. `path` is absolute.
QByteArray fileUri(const QString& path);

// The same URI as a QUrl; its encoded form is fileUri(path).
QUrl fileUrl(const QString& path);

// Percent-encodes the bytes of `path` as a .trashinfo Path value and a file URI carry it.
QByteArray percentEncodedPath(const QByteArray& bytes);

} // namespace platform::desktop
