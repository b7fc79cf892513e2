/*
 * Keeps the state of running iterations behind numeric handles and hands out their items in steps,
 * each step filling arrays the caller supplies. A handle comes from openIterator, is passed to
 * searchCatalog or listNextItems as often as needed, and ends with closeIterator. The first search
 * step compiles the criteria and starts the engine; later steps draw on the same search, while a
 * bulk listing reads on in one open folder. The table lock guards only the handles, and a lock in
 * each state lets one step run at a time. A search that ended or failed stays so.
 */
#include "platform/catalog/Iterators.h"

#include "platform/catalog/PathAt.h"
#include "platform/catalog/RequestTranslation.h"
#include "platform/engine/Engine.h"
#include "platform/volumes/FileSystems.h"

#include <chrono>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sys/statfs.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace platform::catalog {

namespace {

using Clock = std::chrono::steady_clock;

// Everything one handle needs between steps. The table and running steps share ownership, so
// closing a handle during a step does not free the state under it; the last owner's destructor
// closes the folder stream.
struct IteratorState {
    std::mutex stepLock; // one step at a time
    ItemRef container;
    std::uint32_t flags = kIterateSubtree;
    std::shared_ptr<ReportedItems> history;

    // Catalog search.
    bool started = false;
    bool finished = false;
    ResultCode failure = kNoErr;
    CatalogRequest compiled;
    std::unique_ptr<engine::Search> search;
    bool rootIsMountRoot = false;
    std::vector<engine::Hit> pending;

    // Bulk listing.
    DIR* listing = nullptr;
    bool listingDone = false;

    ~IteratorState() {
        if (listing) ::closedir(listing);
    }
};

std::mutex gTableLock;
std::unordered_map<std::uint32_t, std::shared_ptr<IteratorState>> gTable;
std::uint32_t gNextHandle = 1;

std::shared_ptr<IteratorState> lookup(std::uint32_t handle) {
    std::lock_guard g(gTableLock);
    const auto it = gTable.find(handle);
    return it == gTable.end() ? nullptr : it->second;
}

void finish(CatalogStep& step, ResultCode code) {
    // Callers set the step's other fields before this store: release order lets a thread that
    // reads ioResult with acquire see them complete, and notify_all wakes those waiting on it.
    step.ioResult.store(code, std::memory_order_release);
    step.ioResult.notify_all();
}

std::uint64_t fingerprint(const SearchParams& p, std::uint32_t flags) {
    // FNV-1a over everything the request says.
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](const void* data, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&flags, sizeof flags);
    mix(&p.searchTime, sizeof p.searchTime);
    mix(&p.searchBits, sizeof p.searchBits);
    mix(&p.searchNameLength, sizeof p.searchNameLength);
    if (p.searchName) mix(p.searchName, 2 * std::size_t(p.searchNameLength));
    if (p.searchInfo1 && p.searchInfo2) {
        mix(p.searchInfo1, kCatalogInfoSize);
        mix(p.searchInfo2, kCatalogInfoSize);
    }
    return h | 1; // never 0, the key of "no request yet"
}

// What a hit tells without a further system call.
constexpr std::uint32_t kInfoFromHit = kInfoNodeID | kInfoParentDirID | kInfoFinderInfo;

void writeInfoFromHit(std::uint32_t which, std::uint8_t* info, const IteratorState& st,
                      const engine::Hit& hit) {
    if (which & kInfoNodeID) storeLE<std::uint32_t>(info + info::nodeID, nodeIdFor(hit.ino, false));
    if (which & kInfoParentDirID)
        storeLE<std::uint32_t>(info + info::parentDirID,
                               nodeIdFor(hit.parentIno, hit.depth == 1 && st.rootIsMountRoot));
    if (which & kInfoFinderInfo)
        storeLE<std::uint16_t>(info + info::finderFlags, hit.isAlias ? kFinderIsAlias : 0);
}

// Writes entry k from a hit, whose path it takes.
void writeEntry(CatalogStep& step, std::uint32_t k, const IteratorState& st, engine::Hit& hit) {
    const std::uint64_t mountId = st.search->rootMountId();
    const ItemRef ref =
        refForWalkedItem(std::string(), hit.ino, hit.isFolder, hit.isAlias, mountId);
    if (step.refs) std::memcpy(step.refs + std::size_t(k) * kRefSize, ref.bytes.data(), kRefSize);
    if (step.specs) std::memset(step.specs + std::size_t(k) * kSpecSize, 0, kSpecSize);
    if (step.names) writeName(step.names + std::size_t(k) * kNameSize, hit.name());
    if (step.catalogInfo && step.whichInfo) {
        std::uint8_t* info = step.catalogInfo + std::size_t(k) * kCatalogInfoSize;
        if (step.whichInfo & ~kInfoFromHit) {
            // Anything more needs the item's own status.
            ItemRef named = ref;
            named.path = hit.path;
            getCatalogInfo(named, step.whichInfo, info, nullptr, nullptr, nullptr);
        } else {
            writeInfoFromHit(step.whichInfo, info, st, hit);
        }
    }
    if (step.refPaths) step.refPaths[k] = hit.path;
    // This must come last: fromWalk takes the path out of hit, which the lines above still read. A
    // hit that lacks a field leaves a null entry here.
    if (step.items) {
        auto item = FileItem::fromWalk(std::move(hit), mountId);
        step.items[k] = item ? std::make_shared<const FileItem>(std::move(*item)) : nullptr;
    }
}

void startSearch(IteratorState& st, const SearchParams& params) {
    // Set before anything can fail, so a failed start is not tried again: later steps find the
    // stored failure and report it.
    st.started = true;
    if (st.history) st.history->beginIterator(fingerprint(params, st.flags));
    if (!volumeSupportsCatalogSearch(st.container.path)) {
        st.failure = kWrongVolumeType;
        return;
    }
    st.compiled = compileCatalogRequest(params);
    if (st.compiled.matchesNothing) {
        st.finished = true;
        return;
    }
    // Every hit carries what its file item needs, examined by the walkers in parallel.
    engine::Request request = st.compiled.request;
    request.fields |= engine::FieldAll;
    request.sizeFolders = params.sizeFolders;
    request.allLevels = params.allLevels;
    st.search = std::make_unique<engine::Search>();
    if (const int err = st.search->start(st.container.path, request)) {
        st.failure = resultCodeForErrno(err);
        st.search.reset();
        return;
    }
    st.rootIsMountRoot = st.container.isMountRoot();
}

} // namespace

// A different key forgets the earlier request and starts a fresh log. The same key a second time
// turns the log into the set to check against, and further repeats keep adding to that set. A
// repeated request so reports just what earlier passes have not.
void ReportedItems::beginIterator(std::uint64_t requestKey) {
    if (requestKey != mRequestKey) {
        mRequestKey = requestKey;
        mLog.clear();
        mSeen.clear();
        mChecking = false;
        return;
    }
    if (!mChecking) {
        mSeen.insert(mLog.begin(), mLog.end());
        mLog = {};
        mChecking = true;
    }
}

bool ReportedItems::firstReport(std::uint64_t inode, std::string_view path) {
    // Inode and path count together, so a new file that takes over an old path with another inode
    // is reported again. The first pass only logs the key and accepts each hit.
    const std::uint64_t key = std::hash<std::string_view>{}(path) ^ (inode * 0x9E3779B97F4A7C15ull);
    if (!mChecking) {
        mLog.push_back(key);
        return true;
    }
    return mSeen.insert(key).second;
}

ResultCode openIterator(const ItemRef& container, std::uint32_t flags, std::uint32_t& handle,
                        std::shared_ptr<ReportedItems> history) {
    handle = 0;
    const auto item = itemForRef(container);
    if (!item) return container.isEmpty() ? kParamErr : kFileNotFound;
    if (!item->isFolder()) return kNotAFolder;
    auto st = std::make_shared<IteratorState>();
    st->container = refForItem(*item);
    st->flags = flags & kIterateSubtree;
    st->history = std::move(history);
    std::lock_guard g(gTableLock);
    // The counter wraps round after 2^32 handles, so 0 and handles still in use are passed over.
    // Choosing and inserting under one lock keeps two threads from getting the same number.
    do {
        handle = gNextHandle++;
    } while (handle == 0 || gTable.count(handle));
    gTable.emplace(handle, std::move(st));
    return kNoErr;
}

ResultCode closeIterator(std::uint32_t handle) {
    std::shared_ptr<IteratorState> st;
    {
        std::lock_guard g(gTableLock);
        const auto it = gTable.find(handle);
        if (it == gTable.end()) return kParamErr;
        // Taken out under the table lock but released only at the end of the function, so
        // cancelling and tearing down a search does not hold up other handles. A second close
        // finds nothing and returns kParamErr.
        st = std::move(it->second);
        gTable.erase(it);
    }
    if (st->search) st->search->cancel();
    return kNoErr;
}

void searchCatalog(CatalogStep& step) {
    step.ioResult.store(kInProgress, std::memory_order_release);
    step.actualItems = 0;
    step.containerChanged = 0;
    const auto st = lookup(step.iterator);
    if (!st) {
        finish(step, kParamErr);
        return;
    }
    std::lock_guard g(st->stepLock);
    if (!st->started) {
        static const SearchParams kNoCriteria;
        startSearch(*st, step.searchParams ? *step.searchParams : kNoCriteria);
    }
    if (st->failure != kNoErr) {
        finish(step, st->failure);
        return;
    }
    if (st->finished || step.maximumItems == 0) {
        finish(step, st->finished ? kNoMoreItems : kNoErr);
        return;
    }

    const std::int32_t limit = step.searchParams ? step.searchParams->searchTime : 0;
    // searchTime counts milliseconds; 0 or less means no limit, and the step then goes on in waits
    // of up to a second until it is full or the search ends.
    const bool timed = limit > 0;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timed ? limit : 0);
    const bool flat = st->flags == kIterateFlat;
    std::uint32_t count = 0;
    while (count < step.maximumItems) {
        const auto wait = timed ? std::max(Clock::duration::zero(), deadline - Clock::now())
                                : Clock::duration(std::chrono::seconds(1));
        st->pending.clear();
        // Asks for no more hits than there are free slots: with 30 of 100 filled it asks for 70,
        // and if the filters drop 20 of those the loop comes back for more.
        if (!st->search->nextBatch(st->pending, step.maximumItems - count, wait)) {
            st->finished = true;
            break;
        }
        for (engine::Hit& hit : st->pending) {
            if (flat && hit.depth != 1) continue;
            if (st->compiled.needsHitCheck() && !st->compiled.acceptsHit(hit)) continue;
            // The history is asked last because asking also records the hit: one that a filter
            // rejects must not count as reported.
            if (st->history && !st->history->firstReport(hit.ino, hit.path)) continue;
            writeEntry(step, count++, *st, hit);
        }
        if (timed && Clock::now() >= deadline) break;
    }
    st->pending.clear();
    step.actualItems = count;
    // kNoMoreItems can come together with items, so a caller must look at actualItems as well; a
    // timed step may equally return kNoErr with none.
    finish(step, st->finished ? kNoMoreItems : kNoErr);
}

ResultCode listNextItems(CatalogStep& step) {
    step.actualItems = 0;
    step.containerChanged = 0;
    const auto st = lookup(step.iterator);
    if (!st) return kParamErr;
    std::lock_guard g(st->stepLock);
    if (st->flags != kIterateFlat) return kParamErr; // only a folder's direct contents are listed
    if (st->listingDone) return kNoMoreItems;
    // The stream stays open between steps, so readdir goes on where the last one stopped. A failed
    // open leaves listing null, and the next call tries again.
    if (!st->listing) {
        const PathAt at(st->container.path);
        if (!at.ok()) return resultCodeForErrno(at.error());
        const int fd = ::openat(at.dirfd(), at.name(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return resultCodeForErrno(errno);
        st->listing = ::fdopendir(fd);
        if (!st->listing) {
            ::close(fd);
            return kIoErr;
        }
    }
    const std::string base = st->container.path == "/" ? std::string() : st->container.path;
    std::uint32_t count = 0;
    while (count < step.maximumItems) {
        const dirent* e = ::readdir(st->listing);
        if (!e) {
            st->listingDone = true;
            break;
        }
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        const auto item = FileItem::fromPath(base + "/" + e->d_name);
        if (!item) continue; // gone since it was listed
        const ItemRef ref = refForItem(*item);
        const std::uint32_t k = count++;
        if (step.refs)
            std::memcpy(step.refs + std::size_t(k) * kRefSize, ref.bytes.data(), kRefSize);
        if (step.refPaths) step.refPaths[k] = ref.path;
        if (step.items) step.items[k] = std::make_shared<const FileItem>(*item);
        std::uint8_t* info =
            step.catalogInfo ? step.catalogInfo + std::size_t(k) * kCatalogInfoSize : nullptr;
        std::uint8_t* name = step.names ? step.names + std::size_t(k) * kNameSize : nullptr;
        std::uint8_t* spec = step.specs ? step.specs + std::size_t(k) * kSpecSize : nullptr;
        getCatalogInfo(ref, step.whichInfo, info, name, spec, nullptr);
    }
    step.actualItems = count;
    // A step that fills up just as the folder runs out cannot know it yet: with 10 entries and a
    // maximum of 10 it returns kNoErr, and the next call returns kNoMoreItems with 0 items.
    return st->listingDone ? kNoMoreItems : kNoErr;
}

bool volumeSupportsCatalogSearch(const std::string& path) {
    const PathAt at(path);
    if (!at.ok()) return false;
    // O_PATH lets the file system be identified without read permission on the item. A failure on
    // the way counts as no support, and startSearch then records kWrongVolumeType.
    const int fd = ::openat(at.dirfd(), at.name(), O_PATH | O_CLOEXEC);
    if (fd < 0) return false;
    struct statfs fs {};
    const int rc = ::fstatfs(fd, &fs);
    ::close(fd);
    return rc == 0 && volumes::isNativeFileSystemMagic(static_cast<unsigned long>(fs.f_type));
}

bool volumeSupportsCatalogSearch(const FileItem& volume) {
    return volumeSupportsCatalogSearch(volume.path());
}

} // namespace platform::catalog
