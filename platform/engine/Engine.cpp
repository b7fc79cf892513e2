#include "platform/engine/Engine.h"

#include "platform/engine/Match.h"
#include "platform/engine/Sys.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/sysmacros.h>

namespace platform::engine {

namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;
constexpr std::size_t kFlushAt = 256; // hits a walker gathers before it takes the queue's lock
// A walker also hands over a smaller batch once its first hit is this old, or when it runs out
// of work: the consumer sees hits soon, without a lock and a wake-up per folder.
constexpr std::chrono::milliseconds kFlushAfter{5};

// How a folder's regular files count towards a matching folder's size (Request::sizeFolders).
enum : std::uint8_t {
    kNotSized = 0,
    kSizeOwnFiles = 1, // a matching folder sized by its direct content: done once listed
    kSizeSubtree = 2,  // counted with every level below: done once its sub-folders are
};

// One folder to list: a work unit. It lives from its discovery until it has been listed and every
// sub-folder found in it has been opened (they open relative to its fd, which stays open so long)
// and, while it is sized, until every sub-folder's total has been added to it.
struct Folder {
    Folder* parent;        // holds a reference until this folder has been opened
    std::atomic<int> refs; // 1 for its own listing + 1 per sub-folder not yet opened or summed
    int fd;                // -1 until opened; -1 again when closed early for the fd limit
    std::uint64_t ino;
    std::uint32_t depth;      // 0 for the root
    std::uint32_t nameOffset; // of its own name in path
    std::uint32_t pathLength;

    // Sizing.
    std::uint8_t sizing = kNotSized;
    bool onOtherMount = false;               // could not be entered: a mount point below the root
    Folder* sizeUp = nullptr;                // whose total this one's adds to (holds a reference)
    std::atomic<std::int64_t> unfinished{1}; // own listing + sub-folders whose totals are due
    std::atomic<std::uint64_t> bytes{0};
    Hit* waiting = nullptr; // this folder's own hit, handed over once its size is known

    char path[1]; // pathLength bytes and a zero, allocated with the object

    Folder(Folder* up, int handle, std::uint64_t inode, std::uint32_t level, std::uint32_t nameAt,
           std::uint32_t length)
        : parent(up), refs(1), fd(handle), ino(inode), depth(level), nameOffset(nameAt),
          pathLength(length) {}
    ~Folder() { delete waiting; }

    static Folder* make(Folder* parent, std::string_view parentPath, std::string_view name,
                        std::uint64_t ino, std::uint32_t depth) {
        const std::size_t length = parentPath.size() + 1 + name.size();
        void* raw = ::operator new(sizeof(Folder) + length);
        Folder* f = new (raw) Folder(parent, -1, ino, depth, std::uint32_t(parentPath.size() + 1),
                                     std::uint32_t(length));
        std::memcpy(f->path, parentPath.data(), parentPath.size());
        f->path[parentPath.size()] = '/';
        std::memcpy(f->path + parentPath.size() + 1, name.data(), name.size());
        f->path[length] = '\0';
        return f;
    }
    std::string_view pathView() const { return {path, pathLength}; }
    const char* name() const { return path + nameOffset; }
};

// One walker's deque: the owner works at the back (depth first), thieves take from the front.
struct WorkDeque {
    std::mutex lock;
    std::deque<Folder*> items;
};

} // namespace

struct Search::State {
    // Set by start(), then read only.
    CompiledRequest request{Request{}};
    std::string rootPath;       // as given, without trailing "/" ("" for "/")
    std::size_t rootPrefix = 0; // length of rootPath + 1: where relative paths start
    int rootFd = -1;
    std::uint64_t rootIno = 0, rootDev = 0, rootMountId = 0;
    std::size_t maxOpenFolders = 256;
    std::size_t queueCapacity = 16384;
    bool sizeFolders = false;
    const std::atomic<bool>* allLevels = nullptr;

    // The walk.
    std::vector<std::unique_ptr<WorkDeque>> deques;
    std::atomic<std::int64_t> outstanding{0}; // folders queued or being listed
    std::atomic<std::int64_t> queued{0};      // folders sitting in a deque
    std::atomic<std::int64_t> openFolders{0}; // fds kept open for sub-folders
    std::atomic<bool> cancelled{false};
    std::mutex idleLock;
    std::condition_variable idleWake;
    std::atomic<int> sleepers{0};

    // The result queue.
    std::mutex queueLock;
    std::condition_variable notEmpty, notFull;
    std::deque<Hit> hits;
    bool walkDone = true; // guarded by queueLock
    int error = 0;        // guarded by queueLock
    int liveWorkers = 0;  // guarded by queueLock
    std::condition_variable workersGone;
    std::vector<std::thread> threads;

    // Figures.
    std::atomic<std::uint64_t> folders{0}, entries{0}, stats{0}, skipped{0}, hitCount{0};

    ~State() {
        for (auto& dq : deques)
            for (Folder* f : dq->items)
                drop(f);
        sys::closeFd(rootFd);
    }

    // Gives up one reference; the last one closes the fd, frees the folder and gives up the
    // reference it held on the folder it sums into.
    void release(Folder* f) {
        while (f && f->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            if (f->fd >= 0 && f->fd != rootFd) {
                sys::closeFd(f->fd);
                if (f->depth) openFolders.fetch_sub(1, std::memory_order_relaxed);
            }
            Folder* up = f->sizeUp;
            f->~Folder();
            ::operator delete(f);
            f = up;
        }
    }
    // A queued folder that will never be listed: its own reference and its hold on the parent.
    void drop(Folder* f) {
        if (f->parent) release(f->parent);
        release(f);
    }
    void finishSized(Folder* f, std::vector<Hit>& batch);

    void push(unsigned self, std::vector<Folder*>& found);
    Folder* take(unsigned self);
    void run(unsigned self);
    void list(Folder* f, char* buf, std::vector<Hit>& batch, std::vector<Folder*>& found);
    void flush(std::vector<Hit>& batch);
    void workerExit();
};

void Search::State::push(unsigned self, std::vector<Folder*>& found) {
    if (found.empty()) return;
    outstanding.fetch_add(std::int64_t(found.size()));
    {
        std::lock_guard lk(deques[self]->lock);
        // Reversed so that the owner lists them in directory order.
        for (auto it = found.rbegin(); it != found.rend(); ++it)
            deques[self]->items.push_back(*it);
    }
    queued.fetch_add(std::int64_t(found.size()));
    found.clear();
    if (sleepers.load() > 0) {
        std::lock_guard lk(idleLock);
        idleWake.notify_all();
    }
}

Folder* Search::State::take(unsigned self) {
    {
        WorkDeque& own = *deques[self];
        std::lock_guard lk(own.lock);
        if (!own.items.empty()) {
            Folder* f = own.items.back();
            own.items.pop_back();
            queued.fetch_sub(1);
            return f;
        }
    }
    const unsigned n = unsigned(deques.size());
    for (unsigned k = 1; k < n; ++k) {
        WorkDeque& victim = *deques[(self + k) % n];
        std::lock_guard lk(victim.lock);
        if (!victim.items.empty()) {
            Folder* f = victim.items.front();
            victim.items.pop_front();
            queued.fetch_sub(1);
            return f;
        }
    }
    return nullptr;
}

void Search::State::flush(std::vector<Hit>& batch) {
    if (batch.empty()) return;
    std::unique_lock lk(queueLock);
    notFull.wait(lk, [&] {
        return cancelled.load() || hits.empty() || hits.size() + batch.size() <= queueCapacity;
    });
    if (!cancelled.load()) {
        hitCount.fetch_add(batch.size(), std::memory_order_relaxed);
        for (Hit& h : batch)
            hits.push_back(std::move(h));
        notEmpty.notify_one();
    }
    batch.clear();
}

void Search::State::list(Folder* f, char* buf, std::vector<Hit>& batch,
                         std::vector<Folder*>& found) {
    if (f->fd < 0) {
        Folder* parent = f->parent;
        f->fd =
            parent && parent->fd >= 0
                ? sys::openChild(parent->fd, f->name(), rootMountId, rootDev)
                : sys::openBelow(rootFd, f->pathView().substr(rootPrefix), rootMountId, rootDev);
        if (parent) {
            f->parent = nullptr;
            release(parent);
        }
        if (f->fd < 0) {
            f->onOtherMount = f->fd == -EXDEV;
            f->fd = -1;
            skipped.fetch_add(1, std::memory_order_relaxed);
            return;
        }
    }

    const CompiledRequest& rq = request;
    const bool needStat = rq.needsStat();
    const unsigned statMask = rq.statxMask();
    // A sized folder's regular files are stat'ed for their size, in the same call as the hit's.
    const bool sizing = f->sizing != kNotSized;
    const unsigned entryMask = sizing ? statMask | STATX_SIZE | STATX_MNT_ID : statMask;
    const std::uint32_t depth = f->depth + 1;
    std::uint64_t seen = 0, statCalls = 0, bytes = 0;
    int summed = 0; // sub-folders whose totals this folder waits for
    for (;;) {
        if (cancelled.load(std::memory_order_relaxed)) break;
        const long n = sys::readEntries(f->fd, buf, kReadBufferSize);
        if (n <= 0) {
            if (n < 0 && seen == 0) skipped.fetch_add(1, std::memory_order_relaxed);
            break;
        }
        for (long at = 0; at < n;) {
            const auto* e = reinterpret_cast<const sys::DirEntry64*>(buf + at);
            at += e->d_reclen;
            const char* name = e->d_name;
            if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
                continue;
            ++seen;
            const std::size_t len = std::strlen(name);
            unsigned type = e->d_type;
            struct statx st;
            bool haveStat = false;
            if (type == DT_UNKNOWN || (sizing && type == DT_REG)) {
                ++statCalls;
                if (sys::statAt(f->fd, name, entryMask | STATX_TYPE, &st) != 0)
                    continue; // gone since the listing
                haveStat = true;
                type = IFTODT(st.stx_mode);
                if (sizing && type == DT_REG &&
                    (!(st.stx_mask & STATX_MNT_ID) || !rootMountId || st.stx_mnt_id == rootMountId))
                    bytes += st.stx_size;
            }
            const bool isFolder = type == DT_DIR;
            const bool isAlias = type == DT_LNK;
            Folder* child = nullptr;
            if (isFolder) {
                child = Folder::make(f, f->pathView(), {name, len}, e->d_ino, depth);
                found.push_back(child);
                if (f->sizing == kSizeSubtree) {
                    child->sizing = kSizeSubtree;
                    child->sizeUp = f;
                    ++summed;
                }
            }
            if (!rq.acceptsEntry(name, len, isFolder, isAlias)) continue;
            Hit hit;
            if (needStat) {
                if (!haveStat) {
                    ++statCalls;
                    if (sys::statAt(f->fd, name, statMask, &st) != 0) continue;
                }
                rq.fill(hit, st);
                if (!rq.acceptsStat(hit)) continue;
            }
            hit.path.reserve(f->pathLength + 1 + len);
            hit.path.append(f->path, f->pathLength).append(1, '/').append(name, len);
            hit.nameOffset = f->pathLength + 1;
            hit.isFolder = isFolder;
            hit.isAlias = isAlias;
            hit.isInvisible = name[0] == '.';
            hit.ino = e->d_ino;
            hit.parentIno = f->ino;
            hit.depth = depth;
            if (child && sizeFolders) {
                // The folder's hit waits until the walk has listed (and summed) it.
                if (child->sizing == kNotSized)
                    child->sizing = allLevels && allLevels->load(std::memory_order_relaxed)
                                        ? kSizeSubtree
                                        : kSizeOwnFiles;
                child->waiting = new Hit(std::move(hit));
                continue;
            }
            batch.push_back(std::move(hit));
            if (batch.size() >= kFlushAt) flush(batch);
        }
    }
    folders.fetch_add(1, std::memory_order_relaxed);
    entries.fetch_add(seen, std::memory_order_relaxed);
    stats.fetch_add(statCalls, std::memory_order_relaxed);
    if (sizing) {
        f->bytes.fetch_add(bytes, std::memory_order_relaxed);
        if (summed) {
            f->unfinished.fetch_add(summed, std::memory_order_relaxed);
            f->refs.fetch_add(summed, std::memory_order_relaxed);
        }
    }

    // Keep the fd for the sub-folders while the limit allows; they reopen from the root otherwise.
    if (!found.empty() && f->fd != rootFd) {
        f->refs.fetch_add(int(found.size()), std::memory_order_relaxed);
        if (std::size_t(openFolders.fetch_add(1, std::memory_order_relaxed)) >= maxOpenFolders) {
            openFolders.fetch_sub(1, std::memory_order_relaxed);
            sys::closeFd(f->fd);
            f->fd = -1;
        }
    } else if (!found.empty()) {
        f->refs.fetch_add(int(found.size()), std::memory_order_relaxed);
    } else if (f->fd != rootFd) {
        sys::closeFd(f->fd);
        f->fd = -1;
    }
}

// One part of a sized folder is done (its own listing, or a sub-folder's total): when it was the
// last, the folder's hit goes out with its total, which then adds to the folder above, and so on
// up. A chain of nested folders is summed once, each level adding its total to the next.
void Search::State::finishSized(Folder* f, std::vector<Hit>& batch) {
    Folder* held = nullptr; // the reference a finished sub-folder held on f
    while (f) {
        if (f->unfinished.fetch_sub(1, std::memory_order_acq_rel) != 1) break;
        const std::uint64_t total = f->bytes.load(std::memory_order_acquire);
        if (Hit* hit = f->waiting) {
            f->waiting = nullptr;
            hit->contentSized = !f->onOtherMount;
            hit->contentSize = total;
            batch.push_back(std::move(*hit));
            delete hit;
            if (batch.size() >= kFlushAt) flush(batch);
        }
        Folder* up = f->sizeUp;
        f->sizeUp = nullptr;
        if (up) up->bytes.fetch_add(total, std::memory_order_release);
        if (held) release(held);
        held = up;
        f = up;
    }
    if (held) release(held);
}

void Search::State::run(unsigned self) {
    using Clock = std::chrono::steady_clock;
    std::vector<char> buffer(kReadBufferSize);
    std::vector<Hit> batch;
    batch.reserve(kFlushAt);
    std::vector<Folder*> found;
    Clock::time_point batchStart;
    for (;;) {
        if (cancelled.load()) break;
        Folder* f = take(self);
        if (!f && !batch.empty()) {
            flush(batch); // before idling or stealing, hand over what this walker holds
            continue;
        }
        if (f) {
            const std::size_t before = batch.size();
            list(f, buffer.data(), batch, found);
            if (cancelled.load()) {
                for (Folder* c : found)
                    drop(c);
                found.clear();
            } else {
                if (f->sizing != kNotSized) finishSized(f, batch);
                if (before == 0 && !batch.empty())
                    batchStart = Clock::now();
                else if (!batch.empty() && Clock::now() - batchStart >= kFlushAfter)
                    flush(batch);
                push(self, found);
            }
            release(f);
            if (outstanding.fetch_sub(1) == 1) {
                std::lock_guard lk(idleLock);
                idleWake.notify_all();
            }
            continue;
        }
        std::unique_lock lk(idleLock);
        sleepers.fetch_add(1);
        if (queued.load() > 0) {
            sleepers.fetch_sub(1);
            continue;
        }
        if (outstanding.load() == 0 || cancelled.load()) {
            sleepers.fetch_sub(1);
            break;
        }
        idleWake.wait_for(lk, std::chrono::milliseconds(50));
        sleepers.fetch_sub(1);
    }
    batch.clear();
    workerExit();
}

void Search::State::workerExit() {
    std::lock_guard lk(queueLock);
    if (--liveWorkers == 0) {
        walkDone = true;
        notEmpty.notify_all();
    }
    workersGone.notify_all();
}

Search::Search() : d(std::make_shared<State>()) {}

Search::~Search() {
    cancel();
    // Workers notice a cancel between two system calls; one stuck in a call (a hung network
    // mount) is left to finish on its own, holding its share of the state.
    const bool gone = waitIdle(std::chrono::milliseconds(200));
    for (std::thread& t : d->threads) {
        if (gone)
            t.join();
        else
            t.detach();
    }
}

int Search::start(const std::string& root, const Request& request, const Options& options) {
    State& s = *d;
    if (!s.threads.empty() || s.rootFd >= 0 || s.error) return EBUSY;
    const int fd = sys::openRoot(root.c_str());
    if (fd < 0) {
        std::lock_guard lk(s.queueLock);
        s.error = -fd;
        s.walkDone = true;
        return -fd;
    }
    struct statx st;
    if (const int r = sys::statAt(fd, "", STATX_INO | STATX_MNT_ID, &st); r != 0) {
        sys::closeFd(fd);
        std::lock_guard lk(s.queueLock);
        s.error = -r;
        return -r;
    }
    s.rootFd = fd;
    s.rootIno = st.stx_ino;
    s.rootDev = makedev(st.stx_dev_major, st.stx_dev_minor);
    s.rootMountId = (st.stx_mask & STATX_MNT_ID) ? st.stx_mnt_id : 0;
    s.request = CompiledRequest(request);
    s.rootPath = root;
    while (!s.rootPath.empty() && s.rootPath.back() == '/')
        s.rootPath.pop_back();
    s.rootPrefix = s.rootPath.size() + 1;
    s.queueCapacity = std::max<std::size_t>(options.queueCapacity, 1);
    s.sizeFolders = request.sizeFolders;
    s.allLevels = request.allLevels;
    if (options.maxOpenFolders) {
        s.maxOpenFolders = options.maxOpenFolders;
    } else {
        struct rlimit rl {};
        const rlim_t soft = ::getrlimit(RLIMIT_NOFILE, &rl) == 0 ? rl.rlim_cur : 1024;
        s.maxOpenFolders =
            std::clamp<std::size_t>(std::size_t(std::min<rlim_t>(soft, 1 << 20)) / 4, 16, 4096);
    }
    unsigned workers = options.workers;
    if (!workers) workers = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);

    // The root folder: already open, listed first by worker 0.
    void* raw = ::operator new(sizeof(Folder) + s.rootPath.size());
    Folder* top = new (raw) Folder(nullptr, fd, s.rootIno, 0, 0, std::uint32_t(s.rootPath.size()));
    std::memcpy(top->path, s.rootPath.data(), s.rootPath.size());
    top->path[s.rootPath.size()] = '\0';

    for (unsigned i = 0; i < workers; ++i)
        s.deques.push_back(std::make_unique<WorkDeque>());
    s.deques[0]->items.push_back(top);
    s.outstanding.store(1);
    s.queued.store(1);
    {
        std::lock_guard lk(s.queueLock);
        s.walkDone = false;
        s.liveWorkers = int(workers);
    }
    for (unsigned i = 0; i < workers; ++i) {
        try {
            s.threads.emplace_back([state = d, i] { state->run(i); });
        } catch (const std::system_error&) {
            // Fewer walkers than asked for still finish the walk (they steal worker 0's deque);
            // none at all cannot.
            std::lock_guard lk(s.queueLock);
            s.liveWorkers -= int(workers - i);
            if (i == 0) {
                s.walkDone = true;
                s.error = EAGAIN;
                return EAGAIN;
            }
            break;
        }
    }
    return 0;
}

bool Search::nextBatch(std::vector<Hit>& out, std::size_t maxItems,
                       std::chrono::nanoseconds timeout) {
    State& s = *d;
    std::unique_lock lk(s.queueLock);
    s.notEmpty.wait_for(lk, timeout,
                        [&] { return !s.hits.empty() || s.walkDone || s.cancelled.load(); });
    if (s.cancelled.load()) return false;
    if (s.hits.empty()) return !s.walkDone;
    const std::size_t n = std::min(std::max<std::size_t>(maxItems, 1), s.hits.size());
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(std::move(s.hits.front()));
        s.hits.pop_front();
    }
    s.notFull.notify_all();
    return true;
}

void Search::cancel() {
    State& s = *d;
    s.cancelled.store(true);
    {
        std::lock_guard lk(s.idleLock);
        s.idleWake.notify_all();
    }
    std::lock_guard lk(s.queueLock);
    s.notFull.notify_all();
    s.notEmpty.notify_all();
}

bool Search::exhausted() const {
    std::lock_guard lk(d->queueLock);
    return d->cancelled.load() || (d->walkDone && d->hits.empty());
}

int Search::error() const {
    std::lock_guard lk(d->queueLock);
    return d->error;
}

Stats Search::stats() const {
    const State& s = *d;
    return Stats{s.folders.load(), s.entries.load(), s.stats.load(), s.skipped.load(),
                 s.hitCount.load()};
}

bool Search::waitIdle(std::chrono::nanoseconds timeout) {
    std::unique_lock lk(d->queueLock);
    return d->workersGone.wait_for(lk, timeout, [&] { return d->liveWorkers == 0; });
}

std::uint64_t Search::rootIno() const {
    return d->rootIno;
}
std::uint64_t Search::rootMountId() const {
    return d->rootMountId;
}

} // namespace platform::engine
