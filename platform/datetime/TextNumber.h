// Numbers typed by the user, read the same way in every locale, and conversions of doubles to
// integers that saturate where a plain cast would be undefined.
#pragma once

#include <QStringView>
#include <QtGlobal>

namespace TextNumber {

// The decimal number at the very start of the text: an optional sign, digits with an optional
// "." fraction, and an optional exponent ("1.5e3"). Whatever follows is ignored ("12abc" is 12).
// Text that does not start with a number gives 0; so do blanks, "inf", "nan" and hex. The result
// is always finite: a magnitude beyond the double range gives the largest double of that sign.
double toDouble(QStringView text);

// Truncates toward zero; values beyond the type's range give its minimum or maximum; NaN gives 0.
qint32 toInt32(double value);
qint64 toInt64(double value);

} // namespace TextNumber
