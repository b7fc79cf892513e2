// A date and time of day on the local wall clock, with calendar fields that carry like calendar
// arithmetic; it becomes an instant only when converted for comparison with file times.
#pragma once

#include <QString>
#include <QTimeZone>
#include <QtGlobal>

#include <compare>

// The fields are year, month (1-12), day (1-31), hour, minute and second. Setting a field to a
// value outside its range carries the excess into the larger fields (minute -70 at 10:00 gives
// 08:50; day 0 is the last day of the previous month; month 0 is December of the year before,
// and 31 February is 3 March); the smaller fields keep their values. Arithmetic on the fields
// never looks at daylight-saving time. Dates are held between 1 January 1 00:00:00 and
// 31 December 9999 23:59:59; anything beyond is held at that end.
class DateValue {
public:
    DateValue(qint32 year, qint32 month, qint32 day, qint32 hour = 0, qint32 minute = 0,
              qint32 second = 0);

    // The current local date and time, from the program's clock.
    static DateValue now();
    // The local date and time of an instant in the clock's zone, or in the given zone.
    static DateValue fromSecsSinceEpoch(qint64 secs);
    static DateValue fromSecsSinceEpoch(qint64 secs, const QTimeZone& zone);

    // The instant this local time names in the clock's zone, or in the given zone. A time that
    // a daylight-saving change skips reads as if the clock had not yet been set forward (02:30
    // on a day that jumps from 02:00 to 03:00 is 03:30); a time that occurs twice is the first.
    qint64 toSecsSinceEpoch() const;
    qint64 toSecsSinceEpoch(const QTimeZone& zone) const;

    qint32 year() const;
    qint32 month() const;
    qint32 day() const;
    qint32 hour() const;
    qint32 minute() const;
    qint32 second() const;

    void setYear(qint32 year);
    void setMonth(qint32 month);
    void setDay(qint32 day);
    void setHour(qint32 hour);
    void setMinute(qint32 minute);
    void setSecond(qint32 second);

    // "YYYY-MM-DD hh:mm:ss", for messages and test output.
    QString toString() const;

    friend bool operator==(const DateValue&, const DateValue&) = default;
    friend auto operator<=>(const DateValue&, const DateValue&) = default;

private:
    struct Fields {
        qint64 year, month, day, hour, minute, second;
    };
    explicit DateValue(qint64 localSecs);
    Fields fields() const;
    void assign(const Fields& f);

    // Seconds since 1970-01-01 00:00:00 of the proleptic Gregorian calendar, with no zone.
    qint64 m_localSecs = 0;
};
