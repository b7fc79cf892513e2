/*
 * Defines the shared search and window state, and the hit list that threads fill in batches.
 * append and clear change the arrays under the mutex before they publish the count, so the count
 * can be read without locking, while snapshot takes the mutex to copy the arrays.
 */
#include "app/GlobalProperties.h"

#include "app/BusySpinner.h"

#include <QMutexLocker>

namespace GlobalProperties {

QString searchstring1, searchstring2, searchstring3, searchstring4, searchstring5;
qint32 stringoperator1 = 0, stringoperator2 = 0, stringoperator3 = 0, stringoperator4 = 0,
       stringoperator5 = 0;
qint64 FileSize1 = 0, Filesize2 = 0;
bool SizeOperator1 = false, SizeOperator2 = false;
qint32 SearchRows = 0;

HitList Hits;

std::atomic<bool> IsSearching{false};
std::atomic<bool> quitThread{false};
bool canceling = false;
QPointer<BusySpinner> iSpinner;
std::atomic<bool> PrefScanBigFoldersMirror{false};

QList<qint32> volumeNumber;
QList<std::shared_ptr<const DateValue>> ToSearchDateSeconds;

qint32 setposTop = 0, setposLeft = 0, setWindowWidth = 0, setWindowHeight = 0;
bool setposFirstTime = false;
bool WindowPageSelector = false;
QList<qint32> showColumn;

void release() {
    Hits.clear();
    ToSearchDateSeconds.clear();
    for (QString* s :
         {&searchstring1, &searchstring2, &searchstring3, &searchstring4, &searchstring5})
        s->clear();
    // The QPointer is already null if a parent window took the spinner with it; deleting null does
    // nothing.
    delete iSpinner.data();
    showColumn.clear();
    volumeNumber.clear();
}

void HitList::append(const HitArrays& batch) {
    QMutexLocker lock(&m_lock);
    m_arrays.FFiles.append(batch.FFiles);
    m_arrays.FFilesSize.append(batch.FFilesSize);
    m_arrays.FFilesisFolder.append(batch.FFilesisFolder);
    m_arrays.FFilesIsBundle.append(batch.FFilesIsBundle);
    m_arrays.FFilesIsAlias.append(batch.FFilesIsAlias);
    m_count.store(m_arrays.count(), std::memory_order_release);
}

void HitList::clear() {
    QMutexLocker lock(&m_lock);
    m_arrays = HitArrays{};
    m_count.store(0, std::memory_order_release);
}

HitArrays HitList::snapshot() const {
    QMutexLocker lock(&m_lock);
    // Qt containers share their data until one side writes, so the copy is cheap and a later
    // append leaves it unchanged.
    return m_arrays;
}

} // namespace GlobalProperties
