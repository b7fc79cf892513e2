/*
 * Formats the calendar day by the default locale; the time of day is unused.
 */
#include "rows/ShortDate.h"

#include "platform/datetime/DateValue.h"

#include <QDate>
#include <QLocale>

QString shortDateText(const DateValue& date) {
    return QLocale().toString(QDate(date.year(), date.month(), date.day()), QLocale::ShortFormat);
}
