// Text as the program's controls use it: a list of rows kept in one string with a separator,
// and comparison of names that ignores letter case.
#pragma once

#include <QString>

namespace fw {

// Number of fields of `s` split at `sep`; the empty text has none, and a trailing separator
// gives an empty last field.
int CountFields(const QString& s, const QString& sep);

// Field `n` (counted from 1) of `s` split at `sep`; the empty text when there is no such field.
QString NthField(const QString& s, const QString& sep, int n);

// True when a and b are the same text, letter case aside.
bool textEquals(const QString& a, const QString& b);

// `title` as a window title that shows as it stands: Qt takes "[*]" in a title for the place of
// the unsaved-changes mark and leaves it out.
QString literalWindowTitle(const QString& title);

} // namespace fw
