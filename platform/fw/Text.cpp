/*
 * Splits, counts and compares text with stateless functions that work from their arguments alone.
 */
#include "platform/fw/Text.h"

#include <QStringList>

namespace fw {

int CountFields(const QString& s, const QString& sep) {
    if (s.isEmpty()) return 0;
    if (sep.isEmpty()) return 1;
    return int(s.count(sep)) + 1;
}

QString NthField(const QString& s, const QString& sep, int n) {
    if (n < 1 || s.isEmpty()) return QString();
    if (sep.isEmpty()) return n == 1 ? s : QString();
    // Empty parts are kept so that numbering agrees with CountFields: "a,,b" split at "," has 3
    // fields, and field 2 is empty.
    const QStringList parts = s.split(sep, Qt::KeepEmptyParts);
    return n <= parts.size() ? parts.at(n - 1) : QString();
}

bool textEquals(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString literalWindowTitle(const QString& title) {
    // Qt shows each "[*][*]" as one "[*]".
    QString out = title;
    return out.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

} // namespace fw
