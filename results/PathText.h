// How the results window turns the paths it holds back into bytes for the system and into
// text for a person.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace results {

// The bytes of a path as the search recorded it.
inline QByteArray pathBytes(const QString& path) {
    return QFile::encodeName(path);
}

// A name or path as shown: control characters as visible marks, so that it stays on its row.
inline QString showText(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const ushort u = c.unicode();
        if (u < 0x20)
            c = QChar(0x2400 + u);
        else if (u == 0x7f)
            c = QChar(0x2421);
    }
    return out;
}

} // namespace results
