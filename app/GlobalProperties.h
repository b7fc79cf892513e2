// Process-wide state that crosses subsystems outside the windows: criteria slots, the hit
// list, search flags, the volume map, per-row dates and the results-window geometry.
#pragma once

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class BusySpinner;
class DateValue;

namespace GlobalProperties {

// Name criteria slots: text, and operator 0 contains, 1 is, 2 does not contain.
extern QString searchstring1, searchstring2, searchstring3, searchstring4, searchstring5;
extern qint32 stringoperator1, stringoperator2, stringoperator3, stringoperator4, stringoperator5;

// Size limits in bytes (0 = no limit); operator true = upper limit ("Is less than").
extern qint64 FileSize1, Filesize2;
extern bool SizeOperator1, SizeOperator2;

// Criteria rows visible when the search was launched.
extern qint32 SearchRows;

// The five parallel hit arrays, element i of each describing hit i.
struct HitArrays {
    QStringList FFiles;
    QList<qint64> FFilesSize;
    QList<bool> FFilesisFolder;
    QList<bool> FFilesIsBundle;
    QList<bool> FFilesIsAlias;

    qsizetype count() const { return FFiles.size(); }
};

// The hit list of the current search. Search threads append while the event loop counts:
// a hit goes into all five arrays under one lock and the count is published after, so a
// reader of count() never sees half a hit.
class HitList {
public:
    // Appends a batch of hits under one lock.
    void append(const HitArrays& batch);
    void clear();
    // Number of whole hits; lock-free, for the progress timers.
    qsizetype count() const { return m_count.load(std::memory_order_acquire); }
    // A copy of all five arrays, taken under the lock.
    HitArrays snapshot() const;

private:
    mutable QMutex m_lock;
    HitArrays m_arrays;
    std::atomic<qsizetype> m_count{0};
};

extern HitList Hits;

// Search flags.
extern std::atomic<bool> IsSearching;
extern std::atomic<bool> quitThread;
extern bool canceling;

// The one busy spinner every results window shows; made by the application's opening step.
extern QPointer<BusySpinner> iSpinner;

// Thread-safe mirror of the preferences window's "calculate big folder sizes" box, which the
// match test reads on the search thread; the box updates it whenever it changes.
extern std::atomic<bool> PrefScanBigFoldersMirror;

// Element 0 is 0; element k is the index, in the volume list read at start-up, of the k-th
// listed volume.
extern QList<qint32> volumeNumber;

// One date per criteria row; entries are replaced, never changed in place.
extern QList<std::shared_ptr<const DateValue>> ToSearchDateSeconds;

// Results-window geometry, page and column widths.
extern qint32 setposTop, setposLeft, setWindowWidth, setWindowHeight;
extern bool setposFirstTime;
extern bool WindowPageSelector;
extern QList<qint32> showColumn;

// Module end: drops what the shared state holds (hits, dates, search texts, the spinner, the
// column widths, the volume map). Runs after the event loop, before the application object
// goes.
void release();

} // namespace GlobalProperties
