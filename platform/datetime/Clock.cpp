/*
 * Answers for the current time and zone from one optional pinned state, or from the system when
 * none is set; a mutex guards that state, so both can be called from several threads.
 */
#include "platform/datetime/Clock.h"

#include <QDateTime>
#include <QMutex>
#include <QMutexLocker>

#include <optional>

namespace {

struct PinnedState {
    qint64 secs;
    QTimeZone zone;
};

QMutex stateLock;
std::optional<PinnedState> pinned;

} // namespace

namespace Clock {

qint64 currentSecsSinceEpoch() {
    {
        // The lock covers only the look at the pin and is released before the system is asked.
        QMutexLocker lock(&stateLock);
        if (pinned) return pinned->secs;
    }
    return QDateTime::currentSecsSinceEpoch();
}

QTimeZone zone() {
    {
        QMutexLocker lock(&stateLock);
        if (pinned) return pinned->zone;
    }
    return QTimeZone::systemTimeZone();
}

Pinned::Pinned(qint64 secsSinceEpoch, const QTimeZone& zone) {
    QMutexLocker lock(&stateLock);
    pinned = PinnedState{secsSinceEpoch, zone};
}

Pinned::~Pinned() {
    QMutexLocker lock(&stateLock);
    pinned.reset();
}

void Pinned::set(qint64 secsSinceEpoch) {
    QMutexLocker lock(&stateLock);
    if (pinned) pinned->secs = secsSinceEpoch;
}

} // namespace Clock
