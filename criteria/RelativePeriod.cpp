/*
 * Works out the bounds that move with the clock. The end is now; the start is now with one field
 * lowered by the count of the first fitting row.
 */
#include "criteria/Criteria.h"

#include "platform/datetime/TextNumber.h"

namespace GlobalMethods {

DateValue SetStartDate(const CriteriaRows& rows, qint32 kind) {
    DateValue start = DateValue::now();
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        if (!rows.isShown(row) || rows.kind(row) != kind ||
            rows.operatorIndex(row) != DateOperator::Withinlast)
            continue;
        // Stays fractional until the conversion: 1.5 weeks back from the 20th are 20 - 10.5 = 9.5
        // before toInt32().
        const double count = TextNumber::toDouble(rows.periodText(row));
        // One field goes back by the count; the smaller fields keep the current moment's values.
        switch (rows.periodUnit(row)) {
        case PeriodUnit::Minutes:
            // May leave the field's range: 30 minutes back from 10:20 passes -10, and the start
            // relies on the setter to carry it into the hour.
            start.setMinute(TextNumber::toInt32(start.minute() - count));
            break;
        case PeriodUnit::Hours:
            start.setHour(TextNumber::toInt32(start.hour() - count));
            break;
        case PeriodUnit::Day:
            start.setDay(TextNumber::toInt32(start.day() - count));
            break;
        case PeriodUnit::Week:
            start.setDay(TextNumber::toInt32(start.day() - count * 7.0));
            break;
        case PeriodUnit::Month:
            start.setMonth(TextNumber::toInt32(start.month() - count));
            break;
        case PeriodUnit::Year:
            start.setYear(TextNumber::toInt32(start.year() - count));
            break;
        default:
            break;
        }
        // Leaves the loop, so a later row takes nothing more off.
        break;
    }
    return start;
}

DateValue SetEndDate() {
    return DateValue::now();
}

} // namespace GlobalMethods
