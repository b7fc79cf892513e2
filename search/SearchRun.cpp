#include "search/SearchRun.h"

#include "criteria/Criteria.h"
#include "platform/fw/ErrorText.h"
#include "platform/paths/PathBytes.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace search {

namespace {

std::function<void(const QString&)> g_candidateHook;

QMutex g_inputsLock;
QHash<const QThread*, RunInputs>& handedInputs() {
    static QHash<const QThread*, RunInputs> inputs;
    return inputs;
}

qint64 wholeSeconds(std::int64_t ns) {
    return ns >= 0 ? ns / 1000000000 : -((-ns + 999999999) / 1000000000);
}

// The match test's view of an item: what the walk already knows, so nothing is read twice.
FileCandidate candidateOf(const platform::catalog::FileItem& item) {
    FileCandidate c;
    c.path = item.posixPath();
    c.isFolder = item.isFolder();
    c.isAlias = item.isAlias();
    c.size = item.size();
    c.contentSize = item.contentSize();
    c.modificationTime = wholeSeconds(item.modificationNs());
    if (item.hasBirthTime()) c.birthTime = wholeSeconds(item.creationNs());
    return c;
}

} // namespace

void handRunInputs(const QThread& thread, RunInputs inputs) {
    QMutexLocker lock(&g_inputsLock);
    handedInputs().insert(&thread, std::move(inputs));
}

RunInputs takeRunInputs(const QThread& thread) {
    QMutexLocker lock(&g_inputsLock);
    return handedInputs().take(&thread);
}

TickList::TickList(int rows) : m_ticks(size_t(std::max(rows, 0))) {}

bool TickList::Checked(int row) const {
    return row >= 0 && row < ListCount() && m_ticks[size_t(row)].load(std::memory_order_relaxed);
}

void TickList::setChecked(int row, bool on) {
    if (row >= 0 && row < ListCount()) m_ticks[size_t(row)].store(on, std::memory_order_relaxed);
}

FlagRow firstFlagRow(const CriteriaRows& rows, qint32 kind) {
    for (int row = 1; row <= CriteriaRows::RowCount; ++row)
        if (rows.isShown(row) && rows.kind(row) == kind)
            return {true, rows.operatorIndex(row) == 0};
    return {};
}

std::optional<platform::catalog::FileItem>
volumeItem(const QList<platform::volumes::VolumeInfo>& volumes, qint32 index) {
    if (index < 0 || index >= volumes.size()) return std::nullopt;
    const platform::volumes::VolumeInfo& volume = volumes[index];
    if (volume.mountPoint.isEmpty()) return std::nullopt;
    auto item = platform::catalog::FileItem::fromPath(
        platform::paths::toBytes(volume.mountPoint).toStdString());
    if (!item || !item->isFolder()) return std::nullopt;
    // Unmounted, its mount point is a plain folder of the mount below; replaced, it is another
    // mount. Either way the mount ID differs from the one listed at start-up.
    const bool sameMount = item->mountId() != 0
                               ? volume.mountId >= 0 && item->mountId() == quint64(volume.mountId)
                               : item->isMountRoot();
    if (!sameMount) return std::nullopt;
    return item;
}

qint32 volumeIndexOfRow(const QList<qint32>& volumeNumber, int row) {
    return row >= 0 && row < volumeNumber.size() ? volumeNumber[row] : -1;
}

namespace {

constexpr std::size_t kFolderQueueLimit = 4096;
constexpr qsizetype kBatchHits = 256;
// Hits wait at most this long for their batch, so the live count keeps moving.
constexpr std::chrono::milliseconds kBatchAge{50};

// The match test on one candidate; the hit's five values when it is accepted.
bool match(const platform::catalog::FileItem& item, const GlobalMethods::MatchCriteria& criteria,
           GlobalProperties::HitArrays& into) {
    const FileCandidate candidate = candidateOf(item);
    // The match test answers none for an item that has gone meanwhile.
    const std::optional<GlobalMethods::MatchFound> found =
        GlobalMethods::Filter(candidate, criteria);
    if (!found) return false;
    into.FFiles.append(candidate.path);
    into.FFilesSize.append(found->FinalFileSize);
    into.FFilesisFolder.append(found->isFolderBundle);
    into.FFilesIsBundle.append(found->isBundle);
    into.FFilesIsAlias.append(candidate.isAlias);
    return true;
}

} // namespace

struct Candidates::Shared {
    explicit Shared(const GlobalMethods::MatchCriteria& c) : criteria(c) {}

    const GlobalMethods::MatchCriteria criteria;
    GlobalProperties::HitArrays batch; // the route thread's hits not yet handed over
    std::chrono::steady_clock::time_point batchStart;

    // Folders to size, and the threads that size them (started with the first one).
    std::mutex lock;
    std::condition_variable wake;    // a worker: a folder is queued, or the route is done
    std::condition_variable hasRoom; // the route: the queue has room again
    std::deque<platform::catalog::FileItem> queue;
    bool closing = false;
    std::vector<std::thread> workers;

    void work() {
        for (;;) {
            std::unique_lock<std::mutex> guard(lock);
            wake.wait(guard, [this] { return closing || !queue.empty(); });
            if (queue.empty()) return;
            platform::catalog::FileItem item = std::move(queue.front());
            queue.pop_front();
            hasRoom.notify_one();
            guard.unlock();
            if (stopRequested()) continue;
            try {
                if (g_candidateHook) g_candidateHook(item.posixPath());
                GlobalProperties::HitArrays one;
                if (match(item, criteria, one)) GlobalProperties::Hits.append(one);
            } catch (...) {
                // A folder that cannot be sized is passed over; the search goes on.
                qWarning("search: a folder passed over: %s", fw::currentErrorText().constData());
            }
        }
    }

    void startWorkers() {
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned count = std::min(8u, cores - 1);
        for (unsigned i = 0; i < count; ++i)
            workers.emplace_back([this] { work(); });
    }
};

Candidates::Candidates(const GlobalMethods::MatchCriteria& criteria)
    : m_shared(std::make_unique<Shared>(criteria)) {}

Candidates::~Candidates() {
    flush();
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        m_shared->closing = true;
    }
    m_shared->wake.notify_all();
    for (std::thread& worker : m_shared->workers)
        worker.join();
}

void Candidates::offer(const platform::catalog::FileItem& item) {
    Shared& s = *m_shared;
    if (item.isFolder() && !item.contentSize()) {
        std::unique_lock<std::mutex> guard(s.lock);
        if (s.workers.empty()) s.startWorkers();
        s.hasRoom.wait(guard,
                       [&s] { return s.queue.size() < kFolderQueueLimit || stopRequested(); });
        if (stopRequested()) return;
        s.queue.push_back(item);
        guard.unlock();
        s.wake.notify_one();
        return;
    }
    if (g_candidateHook) {
        // A test holding the run here sees every hit before this candidate in the list.
        flush();
        g_candidateHook(item.posixPath());
    }
    const bool first = s.batch.FFiles.isEmpty();
    if (!match(item, s.criteria, s.batch)) return;
    const auto now = std::chrono::steady_clock::now();
    if (first) s.batchStart = now;
    if (s.batch.count() >= kBatchHits || now - s.batchStart >= kBatchAge) flush();
}

void Candidates::flush() {
    Shared& s = *m_shared;
    if (s.batch.FFiles.isEmpty()) return;
    GlobalProperties::Hits.append(s.batch);
    s.batch = GlobalProperties::HitArrays{};
}

namespace testing {
void setCandidateHook(std::function<void(const QString&)> hook) {
    g_candidateHook = std::move(hook);
}
} // namespace testing

} // namespace search
