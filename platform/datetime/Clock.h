// The program's clock and local time zone, in one place so that tests can pin "now".
#pragma once

#include <QTimeZone>
#include <QtGlobal>

namespace Clock {

// The current instant in whole seconds since 1970-01-01 00:00:00 UTC.
qint64 currentSecsSinceEpoch();

// The zone in which calendar fields are local time: the system's, unless pinned.
QTimeZone zone();

// While alive, the clock stands still at the given instant and reads local time in the given
// zone; set() moves it. For tests, one at a time.
class Pinned {
public:
    Pinned(qint64 secsSinceEpoch, const QTimeZone& zone);
    ~Pinned();
    Pinned(const Pinned&) = delete;
    Pinned& operator=(const Pinned&) = delete;

    void set(qint64 secsSinceEpoch);
};

} // namespace Clock
