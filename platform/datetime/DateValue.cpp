/*
 * Keeps a calendar date and time as one count of local seconds since 1970-01-01 00:00:00, without
 * a zone. Fields are computed from that count on demand, and each setter splits it, replaces one
 * field and puts it together again through assign. A zone matters only when converting to or from
 * a UTC instant. Every way of building a value clamps it to the years 1 to 9999.
 */
#include "platform/datetime/DateValue.h"

#include "platform/datetime/Clock.h"

#include <QDateTime>

#include <algorithm>

namespace {

constexpr qint64 secsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date; month 1-12, any day.
constexpr qint64 daysFromCivil(qint64 y, qint64 m, qint64 d) {
    // Years are counted from March, so the leap day falls at the end and month lengths follow one
    // formula. 1970-01-01 becomes year 1969, day 306, and the result is 0.
    y -= m <= 2;
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const qint64 yoe = y - era * 400;
    const qint64 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct Civil {
    qint64 y, m, d;
};

// The inverse of daysFromCivil: the same shift to a March-based count, then era, year, day and
// month are peeled off in turn.
constexpr Civil civilFromDays(qint64 z) {
    z += 719468;
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 doe = z - era * 146097;
    const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const qint64 mp = (5 * doy + 2) / 153;
    const qint64 d = doy - (153 * mp + 2) / 5 + 1;
    const qint64 m = mp < 10 ? mp + 3 : mp - 9;
    return {yoe + era * 400 + (m <= 2), m, d};
}

// Rounds down where C++ division rounds toward zero. Second -1 thus falls on day -1 at 23:59:59,
// not on day 0 with a negative time.
constexpr qint64 floorDiv(qint64 a, qint64 b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr qint64 minLocalSecs = daysFromCivil(1, 1, 1) * secsPerDay;
constexpr qint64 maxLocalSecs = daysFromCivil(9999, 12, 31) * secsPerDay + secsPerDay - 1;

qint64 offsetAt(const QTimeZone& zone, qint64 utcSecs) {
    return zone.offsetFromUtc(QDateTime::fromSecsSinceEpoch(utcSecs, Qt::UTC));
}

} // namespace

DateValue::DateValue(qint32 year, qint32 month, qint32 day, qint32 hour, qint32 minute,
                     qint32 second) {
    assign({year, month, day, hour, minute, second});
}

DateValue::DateValue(qint64 localSecs)
    : m_localSecs(std::clamp(localSecs, minLocalSecs, maxLocalSecs)) {}

DateValue DateValue::now() {
    return fromSecsSinceEpoch(Clock::currentSecsSinceEpoch());
}

DateValue DateValue::fromSecsSinceEpoch(qint64 secs) {
    return fromSecsSinceEpoch(secs, Clock::zone());
}

DateValue DateValue::fromSecsSinceEpoch(qint64 secs, const QTimeZone& zone) {
    return DateValue(secs + offsetAt(zone, secs));
}

qint64 DateValue::toSecsSinceEpoch() const {
    return toSecsSinceEpoch(Clock::zone());
}

// The local count is used here as if it were UTC; the margin of a day outweighs any zone offset.
qint64 DateValue::toSecsSinceEpoch(const QTimeZone& zone) const {
    // The offsets a day before and a day after bracket any change of offset near this time.
    const qint64 before = offsetAt(zone, m_localSecs - secsPerDay);
    const qint64 after = offsetAt(zone, m_localSecs + secsPerDay);
    const qint64 early = m_localSecs - before;
    const qint64 late = m_localSecs - after;
    // An offset fits only if it is in force at the very instant it yields.
    const bool earlyFits = offsetAt(zone, early) == before;
    const bool lateFits = offsetAt(zone, late) == after;
    // A repeated hour gives two valid instants, and the first is taken: when +2 h falls back to +1
    // h, 02:30 means 00:30 UTC, not 01:30.
    if (earlyFits && lateFits) return std::min(early, late);
    if (lateFits) return late;
    // Either only the earlier offset fits, or the time falls in a gap: read it with the offset
    // in force before the gap, which lands as far past the jump as the time lies inside it.
    return early;
}

DateValue::Fields DateValue::fields() const {
    const qint64 days = floorDiv(m_localSecs, secsPerDay);
    const qint64 secOfDay = m_localSecs - days * secsPerDay;
    const Civil c = civilFromDays(days);
    return {c.y, c.m, c.d, secOfDay / 3600, secOfDay / 60 % 60, secOfDay % 60};
}

// Fields may lie outside their usual ranges and carry over: month 14 of 2023 is February 2024, and
// 31 February 2023 is 3 March.
void DateValue::assign(const Fields& f) {
    // Months carry into years first, then everything else is a count of days and seconds.
    const qint64 months = f.year * 12 + (f.month - 1);
    const qint64 year = floorDiv(months, 12);
    const qint64 month = months - year * 12 + 1;
    const qint64 days = daysFromCivil(year, month, 1) + (f.day - 1);
    const qint64 secs = days * secsPerDay + f.hour * 3600 + f.minute * 60 + f.second;
    m_localSecs = std::clamp(secs, minLocalSecs, maxLocalSecs);
}

qint32 DateValue::year() const {
    return qint32(fields().year);
}
qint32 DateValue::month() const {
    return qint32(fields().month);
}
qint32 DateValue::day() const {
    return qint32(fields().day);
}
qint32 DateValue::hour() const {
    return qint32(fields().hour);
}
qint32 DateValue::minute() const {
    return qint32(fields().minute);
}
qint32 DateValue::second() const {
    return qint32(fields().second);
}

void DateValue::setYear(qint32 year) {
    Fields f = fields();
    f.year = year;
    assign(f);
}

// The day is kept, so it may spill over: month 2 set on 31 January 2023 gives 3 March. When
// several fields change, the order of the setters can matter.
void DateValue::setMonth(qint32 month) {
    Fields f = fields();
    f.month = month;
    assign(f);
}

void DateValue::setDay(qint32 day) {
    Fields f = fields();
    f.day = day;
    assign(f);
}

// Hour 24 is midnight of the next day, and -1 is 23 on the day before.
void DateValue::setHour(qint32 hour) {
    Fields f = fields();
    f.hour = hour;
    assign(f);
}

void DateValue::setMinute(qint32 minute) {
    Fields f = fields();
    f.minute = minute;
    assign(f);
}

void DateValue::setSecond(qint32 second) {
    Fields f = fields();
    f.second = second;
    assign(f);
}

// The clamped years fit four digits, so the text has a fixed width and sorts in date order.
QString DateValue::toString() const {
    const Fields f = fields();
    return QString::asprintf("%04lld-%02lld-%02lld %02lld:%02lld:%02lld", f.year, f.month, f.day,
                             f.hour, f.minute, f.second);
}
