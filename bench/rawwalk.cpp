// The floor of the benchmark: the least a parallel walker must do to answer a query. Folders go
// through one shared queue as full paths; entries are read with getdents64 into 64 KiB and tested
// with plain ASCII folding. --stat hits also stats every hit, as a finder that reports each hit's
// size must; --stat all stats every entry, as a stat-everything walker would.
#include "Query.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The record layout the kernel writes for getdents64; field order and types must match it. Records
// vary in length, and d_reclen gives the distance to the next one.
struct Entry64 {
    unsigned long long d_ino;
    long long d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

bench::Query q;
std::string needle; // lower-case
// The statx fields to ask for; zero means that no entry is statted.
unsigned statMask = 0;
bool statAll = false;

std::mutex lock;
std::condition_variable wake;
std::deque<std::string> work;
long pending = 0; // folders queued or being read; guarded by lock
std::mutex outLock;
std::atomic<long long> hits{0};

// Folds A to Z only, as main does for needle, so other bytes must match exactly. With needle
// "port", "Report.TXT" is folded to "report.txt" and passes as contains, but fails nameIs because
// the lengths differ.
bool nameMatches(const char* name, size_t len) {
    if (needle.empty()) return true;
    char lower[256];
    for (size_t i = 0; i < len; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        lower[i] = char(c >= 'A' && c <= 'Z' ? c + 32 : c);
    }
    if (q.nameIs) return len == needle.size() && memcmp(lower, needle.data(), len) == 0;
    return memmem(lower, len, needle.data(), needle.size()) != nullptr;
}

// Both limits are exclusive: a size of 100 fails a limit of 100. Reads only fields that main put
// into statMask for the same conditions.
bool statMatches(const struct statx& st) {
    if (q.sizeAbove && !(st.stx_size > q.sizeBytes)) return false;
    if (q.modifiedAfter && !(st.stx_mtime.tv_sec > q.afterSec)) return false;
    return true;
}

void walker() {
    std::vector<char> buf(64 * 1024);
    std::string out;
    std::vector<std::string> found;
    long long myHits = 0;
    for (;;) {
        std::string dir;
        {
            std::unique_lock lk(lock);
            // An empty queue alone is no reason to stop: while pending is above zero, another
            // walker may still add subfolders.
            wake.wait(lk, [] { return !work.empty() || pending == 0; });
            if (work.empty()) break;
            dir = std::move(work.back());
            work.pop_back();
        }
        // A folder that cannot be opened is skipped but still reaches the pending update below;
        // otherwise the walkers would wait forever.
        const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            for (;;) {
                const long n = syscall(SYS_getdents64, fd, buf.data(), buf.size());
                if (n <= 0) break;
                for (long at = 0; at < n;) {
                    const auto* e = reinterpret_cast<const Entry64*>(buf.data() + at);
                    at += e->d_reclen;
                    const char* name = e->d_name;
                    if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]))) continue;
                    const size_t len = strlen(name);
                    struct statx st;
                    if (statAll && statx(fd, name, AT_SYMLINK_NOFOLLOW, statMask, &st) != 0)
                        continue;
                    const bool isDir = e->d_type == DT_DIR;
                    // Queued before the filters, so a folder that is no hit itself is still
                    // searched. Symbolic links have another d_type and are not followed.
                    if (isDir) found.push_back(dir + "/" + name);
                    if (q.foldersOnly && !isDir) continue;
                    if (q.noFolders && isDir) continue;
                    if (q.aliasesOnly && e->d_type != DT_LNK) continue;
                    if (!nameMatches(name, len)) continue;
                    // Outside the stat-everything mode, the system call is made only for entries
                    // that passed the cheaper tests.
                    if (statMask && !statAll &&
                        statx(fd, name, AT_SYMLINK_NOFOLLOW, statMask, &st) != 0)
                        continue;
                    if (statMask && !statMatches(st)) continue;
                    ++myHits;
                    if (!q.quiet) out.append(dir).append(1, '/').append(name, len).append(1, '\n');
                }
            }
            close(fd);
        }
        // Checked between folders, so the buffer holds whole lines and walkers' paths do not mix.
        // The separate outLock keeps printing from blocking the queue.
        if (out.size() > (1 << 16)) {
            std::lock_guard lk(outLock);
            fwrite(out.data(), 1, out.size(), stdout);
            out.clear();
        }
        std::lock_guard lk(lock);
        // Minus one for the folder just read. With pending at 1 and three subfolders found, it
        // becomes 3. The count and the queue change under one lock, so no walker sees zero while
        // work remains.
        pending += long(found.size()) - 1;
        for (auto& f : found)
            work.push_back(std::move(f));
        found.clear();
        // Wakes all, since several folders may have been added, and at zero every waiting walker
        // must end.
        wake.notify_all();
    }
    std::lock_guard lk(outLock);
    fwrite(out.data(), 1, out.size(), stdout);
    // Added once per walker, which spares an atomic update per hit; main reads the total after the
    // joins.
    hits += myHits;
}

} // namespace

int main(int argc, char** argv) {
    if (!bench::parseQuery(argc, argv, q)) {
        fprintf(stderr, "usage: %s ROOT [query flags] [--threads N] [--stat none|match|hits|all]\n",
                argv[0]);
        return 2;
    }
    for (char c : q.name)
        needle.push_back(char(c >= 'A' && c <= 'Z' ? c + 32 : c));
    if (q.sizeAbove) statMask |= STATX_SIZE;
    if (q.modifiedAfter) statMask |= STATX_MTIME;
    statAll = q.stat == "all";
    // Without a size or time condition the mask would be zero, so fields are chosen to make the
    // stat calls happen; statMatches then passes everything.
    if (statAll && !statMask) statMask = STATX_SIZE | STATX_MTIME;
    if (q.stat == "hits" && !statMask) statMask = STATX_SIZE;
    std::string root = q.root;
    // "/data//" becomes "/data", since children are joined with a slash; a lone "/" is kept.
    while (root.size() > 1 && root.back() == '/')
        root.pop_back();
    // No lock is needed yet, as no walker has started. The root counts as the first pending
    // folder.
    work.push_back(root);
    pending = 1;
    const unsigned n = q.threads ? q.threads : std::min(8u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < n; ++i)
        threads.emplace_back(walker);
    for (auto& t : threads)
        t.join();
    fflush(stdout);
    fprintf(stderr, "hits=%lld\n", hits.load());
    return 0;
}
