// What one search run shares between its launch, its thread and its display timer: what the
// thread is handed at its start, how it reads the volume checklist, and how a hit is appended.
#pragma once

#include "app/GlobalProperties.h"
#include "criteria/Criteria.h"
#include "criteria/CriteriaRows.h"
#include "platform/catalog/FileItem.h"
#include "platform/volumes/Volumes.h"

#include <QList>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace search {

// The volume checklist's ticks as a search thread reads them while it runs: every call is safe
// from any thread. Row 0 is the checklist's title row and is never searched.
class VolumeTicks {
public:
    virtual ~VolumeTicks() = default;
    // Rows of the checklist, its title row included.
    virtual int ListCount() const = 0;
    // Whether row `row` is ticked; false for a row that does not exist.
    virtual bool Checked(int row) const = 0;
};

// Ticks held as atomics: what the checklist mirrors its ticks into, and what tests fill.
class TickList final : public VolumeTicks {
public:
    // `rows` rows, the title row included, none ticked.
    explicit TickList(int rows);
    int ListCount() const override { return int(m_ticks.size()); }
    bool Checked(int row) const override;
    void setChecked(int row, bool on);

private:
    std::vector<std::atomic<bool>> m_ticks;
};

// Everything a search thread reads besides the stop request and the ticks: taken on the event
// loop when the search is launched and never changed after.
struct RunSetup {
    std::shared_ptr<const CriteriaSnapshot> rows; // the criteria rows at launch
    QString searchstring1;                        // the first name slot
    qint32 stringoperator1 = 0;
    std::shared_ptr<const GlobalMethods::MatchCriteria> match; // what the match test reads
    QList<platform::volumes::VolumeInfo> volumes;              // the volumes listed at start-up
    QList<qint32> volumeNumber;               // checklist row -> index into volumes
    std::shared_ptr<const VolumeTicks> ticks; // the checklist, read live
};

// What a launch hands one run of a search thread: its root (nothing for all volumes) and the
// rest of what it reads.
struct RunInputs {
    std::optional<platform::catalog::FileItem> f;
    RunSetup setup;
};

// Hands `inputs` to the next run of `thread`, on the event loop before the thread is started.
void handRunInputs(const QThread& thread, RunInputs inputs);
// Takes what was handed to the calling run of `thread`; empty inputs when nothing was.
RunInputs takeRunInputs(const QThread& thread);

// The first alias (or folder) row of a request: row 1 always counts, rows 2 to 5 only while
// shown. `yes` is its answer (operator row 0).
struct FlagRow {
    bool present = false;
    bool yes = false;
};
FlagRow firstFlagRow(const CriteriaRows& rows, qint32 kind);

// The volume the checklist row or scope row stands for, found by the identity recorded at
// start-up: its mount point must still be a folder on the same mount (mount ID). None when the
// index names no listed volume, or the volume has been unmounted or replaced since.
std::optional<platform::catalog::FileItem>
volumeItem(const QList<platform::volumes::VolumeInfo>& volumes, qint32 index);

// The volume index `volumeNumber` maps a checklist row to, or -1 for a row it does not map.
qint32 volumeIndexOfRow(const QList<qint32>& volumeNumber, int row);

// Where one route call hands its candidates: each goes through the match test with the run's
// criteria, and the accepted ones reach the hit list a batch at a time (all five arrays under one
// lock). A candidate gone before the match test could examine it is passed over. Folders the walk
// did not size are sized on a few threads of its own: one after another on the search thread
// those reads would cost far more than the walk. Closing it hands over every hit (or drops the
// unsized folders after a stop request) and joins its threads, so a route's hits are all in the
// hit list when it returns.
class Candidates {
public:
    explicit Candidates(const GlobalMethods::MatchCriteria& criteria);
    ~Candidates();
    Candidates(const Candidates&) = delete;
    Candidates& operator=(const Candidates&) = delete;

    void offer(const platform::catalog::FileItem& item);
    // Hands the hits gathered so far to the hit list.
    void flush();

private:
    struct Shared;
    std::unique_ptr<Shared> m_shared;
};

// Whether a stop has been requested.
inline bool stopRequested() {
    return GlobalProperties::quitThread.load(std::memory_order_acquire);
}

namespace testing {
// Called on the search thread with each candidate's path before the match test, while set.
// Tests use it to hold a run at a known point or to remove a candidate under the search. Set
// and cleared only while no search runs.
void setCandidateHook(std::function<void(const QString& path)> hook);
} // namespace testing

} // namespace search
