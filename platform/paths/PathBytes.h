// Paths as the program holds them: text that leads back to the exact bytes of the file's name.
//
// Linux names are bytes. Those that are valid UTF-8 decode as usual; every byte of a name that is
// not decodes on its own to U+DC80..U+DCFF, a lone surrogate that no valid text holds, so the
// decoding never merges two names and encodes back to the very same bytes.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform::paths {

// Decodes a name or path from the file system. Never fails; never loses a byte.
QString fromBytes(const char* data, qsizetype size);
QString fromBytes(const QByteArray& bytes);

// Encodes a text made by fromBytes back to its bytes. A lone surrogate outside U+DC80..U+DCFF
// (which fromBytes never makes) becomes the bytes of U+FFFD.
QByteArray toBytes(const QString& path);

// True when the text holds an escaped byte, i.e. its name was not valid UTF-8.
bool hasEscapedBytes(const QString& path);

// The text to show a person: escaped bytes as U+FFFD and control characters (line ends, tabs,
// escapes) as their visible pictures (U+2400..U+241F, U+2421), so a name stays on its one row;
// the characters that change the direction of the text around them (U+200E, U+200F,
// U+202A..U+202E, U+2066..U+2069) as U+FFFD, so a name reads in the order of its bytes.
// The result is as long as the text.
QString forDisplay(const QString& path);

} // namespace platform::paths
