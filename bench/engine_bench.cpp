// Runs one query through the catalog engine and prints the hits' paths, one a line; the hit
// count and the peak memory go to stderr. The benchmark times it against the other finders.
#include "Query.h"

#include "platform/engine/Engine.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace platform::engine;

Request toRequest(const bench::Query& q) {
    Request r;
    r.name = q.name;
    r.nameOp = q.nameIs ? NameOp::Is : NameOp::Contains;
    if (q.foldersOnly) r.folder = Want::Yes;
    if (q.noFolders) r.folder = Want::No;
    if (q.aliasesOnly) r.alias = Want::Yes;
    if (q.sizeAbove) {
        r.size.active = true;
        r.size.lowest = q.sizeBytes + 1;
    }
    if (q.modifiedAfter) {
        r.modified.active = true;
        r.modified.lowest = q.afterSec + 1;
    }
    return r;
}

// Drives one search to its end, handing each hit to sink; returns the count, or -1 on failure.
// trovala_bench.cpp times the program's own search code on the same queries.
template <typename Sink> long long runEngine(const bench::Query& q, Sink&& sink) {
    Search search;
    Options options;
    options.workers = q.threads;
    if (const int err = search.start(q.root, toRequest(q), options)) {
        std::fprintf(stderr, "cannot search %s: %s\n", q.root.c_str(), std::strerror(err));
        return -1;
    }
    long long count = 0;
    std::vector<Hit> batch;
    while (search.nextBatch(batch, 4096, std::chrono::milliseconds(200))) {
        for (const Hit& h : batch)
            sink(h.path);
        count += (long long)batch.size();
        batch.clear();
    }
    return count;
}

// The high-water mark of this program's own memory. getrusage's maxrss is no good here: after
// fork and exec it keeps the parent's peak (a Python harness's, say).
long peakMemoryKb() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
    std::fclose(f);
    return kb;
}

} // namespace

int main(int argc, char** argv) {
    bench::Query q;
    if (!bench::parseQuery(argc, argv, q)) {
        std::fprintf(stderr,
                     "usage: %s ROOT [--contains T | --is T] [--folders] [--aliases]"
                     " [--no-folders] [--size-above BYTES] [--modified-after EPOCH] [--threads N] "
                     "[--quiet]\n",
                     argv[0]);
        return 2;
    }
    static char outBuf[1 << 20];
    std::setvbuf(stdout, outBuf, _IOFBF, sizeof outBuf);
    const long long count = runEngine(q, [&](const std::string& path) {
        if (!q.quiet) {
            std::fwrite(path.data(), 1, path.size(), stdout);
            std::fputc('\n', stdout);
        }
    });
    std::fflush(stdout);
    std::fprintf(stderr, "hits=%lld maxrss_kb=%ld\n", count, peakMemoryKb());
    return count < 0 ? 1 : 0;
}
