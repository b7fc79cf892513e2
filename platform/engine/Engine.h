// The catalog engine: a parallel, cancellable walk of one mount below a root folder that hands
// the entries matching a compiled request to one consumer in batches.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::engine {

// How the name condition compares the entry's name with Request::name (letter case ignored).
enum class NameOp : std::uint8_t {
    Contains,      // the name contains the text
    Is,            // the name equals the text
    DoesNotContain // the name does not contain the text; negates the name test only
};

// A yes/no condition that may also be absent.
enum class Want : std::uint8_t { Any, Yes, No };

// Inclusive range of whole seconds since 1970-01-01 UTC; an item's time is taken as its whole
// seconds (the fraction dropped), so [L, H] holds every instant from L.0 up to H.999999999.
struct TimeRange {
    bool active = false;
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t highest = std::numeric_limits<std::int64_t>::max();
};

// Inclusive range of byte counts (the entry's own size, as lstat reports it).
struct SizeRange {
    bool active = false;
    std::uint64_t lowest = 0;
    std::uint64_t highest = std::numeric_limits<std::uint64_t>::max();
};

// Stat fields a hit can carry. The engine fetches what the request's conditions need plus
// Request::fields, in one statx per entry that passed every cheaper test.
enum Field : std::uint32_t {
    FieldSize = 1u << 0,     // size, blocks
    FieldModified = 1u << 1, // modified
    FieldCreated = 1u << 2,  // created (birth time; the modification time where there is none)
    FieldChanged = 1u << 3,  // changed (inode change time)
    FieldAccessed = 1u << 4, // accessed
    FieldOwner = 1u << 5,    // uid, gid
    FieldMode = 1u << 6,     // mode, nlink
    FieldAll = (1u << 7) - 1
};

// One search request. Every condition that is set must hold (logical AND).
struct Request {
    std::string name; // UTF-8; empty: no name condition
    NameOp nameOp = NameOp::Contains;
    Want folder = Want::Any;      // a real folder (a symbolic link to one is an alias)
    Want alias = Want::Any;       // a symbolic link
    bool includeInvisible = true; // false: entries whose name starts with "." are no hits
    TimeRange created;            // birth time, the modification time where there is none
    TimeRange modified;
    SizeRange size;
    std::optional<std::uint32_t> uid; // owner
    std::optional<std::uint32_t> gid; // group
    std::uint32_t fields = 0;         // Field bits wanted on every hit besides the conditions'

    // Matching folders get the summed size (st_size) of the regular files they hold on their own
    // mount, counted while the walk lists them (Hit::contentSized). allLevels, read once per
    // matching folder, says whether sub-folders count too (null: direct content only).
    bool sizeFolders = false;
    const std::atomic<bool>* allLevels = nullptr;
};

struct Time {
    std::int64_t sec = 0;
    std::uint32_t nsec = 0;
};

// One matching entry below the root. The flags come from the directory entry; the stat fields
// are valid only for the Field bits set in `have`.
struct Hit {
    std::string path;             // root as given + "/" + the relative path, bytes as on disk
    std::uint32_t nameOffset = 0; // where the entry's own name starts in path
    bool isFolder = false;
    bool isAlias = false;
    bool isInvisible = false;
    std::uint64_t ino = 0;       // from the directory entry
    std::uint64_t parentIno = 0; // the inode of the folder that lists it
    std::uint32_t depth = 0;     // 1 for an entry of the root itself

    std::uint32_t have = 0; // Field bits filled in below
    std::uint64_t size = 0;
    std::uint64_t blocks = 0; // 512-byte blocks
    Time modified, created, changed, accessed;
    bool hasBirthTime = false; // created is a real birth time
    std::uint32_t uid = 0, gid = 0, mode = 0, nlink = 0;

    // A matching folder's content, under Request::sizeFolders: contentSized when the walk could
    // list it (contentSize holds what it could read); false when it lies on another mount.
    bool contentSized = false;
    std::uint64_t contentSize = 0;

    std::string_view name() const { return std::string_view(path).substr(nameOffset); }
};

// Tuning of one walk; the defaults suit a local disk.
struct Options {
    unsigned workers = 0;              // 0: min(8, hardware threads)
    std::size_t queueCapacity = 16384; // hits held for the consumer before walkers pause
    std::size_t maxOpenFolders = 0; // folder fds kept open for their children; 0: from the fd limit
};

// What one walk did so far.
struct Stats {
    std::uint64_t folders = 0;        // folders listed
    std::uint64_t entries = 0;        // directory entries looked at
    std::uint64_t stats = 0;          // statx calls made for entries
    std::uint64_t skippedFolders = 0; // folders that could not be opened or read
    std::uint64_t hits = 0;
};

// One walk of the mount below a root folder. Start it once; take its hits with nextBatch() from
// one consumer thread; cancel(), exhausted(), stats() and waitIdle() may be
// called from any thread, and the object may be destroyed at any time.
class Search {
public:
    Search();
    ~Search(); // cancels; never waits on a worker stuck in a system call
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;

    // Opens root (symbolic links in root itself are followed; any length) and starts the walk. The
    // root is no candidate itself; entries on other mounts below it are reported but not entered.
    // Returns 0, or the errno value why root cannot be searched (ENOENT, ENOTDIR, EACCES...); then
    // the search is ended with that error. Unreadable folders below the root are skipped silently.
    int start(const std::string& root, const Request& request, const Options& options = {});

    // Moves up to maxItems queued hits to the end of out, waiting up to timeout for the first one.
    // Returns false once the walk has ended and every hit has been handed out (nothing moved);
    // true otherwise, also when the time ran out with nothing moved.
    bool nextBatch(std::vector<Hit>& out, std::size_t maxItems, std::chrono::nanoseconds timeout);

    // Asks the walkers to stop and wakes a waiting consumer; returns at once. Later nextBatch()
    // calls hand out nothing more.
    void cancel();

    bool exhausted() const; // the walk has ended and every hit has been handed out
    int error() const;      // errno value of a failed start(), 0 otherwise
    Stats stats() const;

    // Waits up to timeout until every worker thread has exited; true when they all have.
    bool waitIdle(std::chrono::nanoseconds timeout);

    // The root as opened by start(): its inode and mount ID (statx), 0 before a start.
    std::uint64_t rootIno() const;
    std::uint64_t rootMountId() const;

    struct State;

private:
    std::shared_ptr<State> d;
};

// A request compiled for testing: the same tests the walk applies, for callers that check single
// items. Thread-safe for concurrent use once built.
class Matcher {
public:
    explicit Matcher(const Request& request);
    ~Matcher();
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    bool acceptsName(std::string_view name) const; // the name condition alone
    // The whole request; the stat fields it needs are read from entry (see statFields()).
    bool accepts(const Hit& entry) const;
    std::uint32_t statFields() const; // Field bits the conditions need

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace platform::engine
