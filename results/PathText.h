// How the results window turns the paths it holds back into bytes for the system and into
// text for a person.
#pragma once

#include "platform/paths/PathBytes.h"

#include <QByteArray>
#include <QString>

namespace results {

// The bytes of a path as the search recorded it.
inline QByteArray pathBytes(const QString& path) {
    return platform::paths::toBytes(path);
}

// A name or path as shown: bytes that are not text with a replacement mark, control characters
// as visible marks, so that it stays on its row.
inline QString showText(const QString& text) {
    return platform::paths::forDisplay(text);
}

} // namespace results
