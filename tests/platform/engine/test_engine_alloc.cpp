// A search that matches nothing allocates nothing per entry: counted with a replaced operator new.
#include "platform/engine/Engine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {
// The replaced operator new serves the whole test program, so it counts only while this flag is
// up. allocationsFor raises it around one search, which keeps the fixture's and gtest's own
// allocations out. Both variables are atomic because the walker threads allocate too.
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
} // namespace

void* operator new(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed))
        gAllocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would read as out of memory here, while new must return a
    // real pointer even for size 0.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using namespace platform::engine;
using namespace std::chrono_literals;

long allocationsFor(const std::string& root, const Request& request) {
    Search search;
    std::vector<Hit> hits;
    hits.reserve(16);
    gAllocations = 0;
    gCounting = true;
    EXPECT_EQ(search.start(root, request, Options{2, 16, 0}), 0);
    while (search.nextBatch(hits, 16, 1s)) {
    }
    // Counting goes on until the walkers are idle, so their late allocations are included.
    EXPECT_TRUE(search.waitIdle(5s));
    gCounting = false;
    EXPECT_TRUE(hits.empty());
    return gAllocations.load();
}

TEST(EngineAllocations, NonePerEntryWhenNothingMatches) {
    QTemporaryDir tmp;
    const int r = ::open(tmp.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
    for (int i = 0; i < 20000; ++i)
        ::close(::openat(r, ("some-longer-file-name-" + std::to_string(i)).c_str(),
                         O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::close(r);
    const std::string root = tmp.path().toStdString();

    Request byName;
    byName.name = "no such name";
    Request bySize; // every name passes; the stat rejects each entry
    // The files are created empty, so a lowest size of 1 excludes them all.
    bySize.size = SizeRange{true, 1, UINT64_MAX};
    Request nonAscii; // the slow path of the name test
    nonAscii.name = "\xc3\xa9t\xc3\xa9";
    // With 20000 entries, one allocation each would far exceed 100; the margin covers the fixed
    // cost of starting a search.
    for (const Request& request : {byName, bySize, nonAscii})
        EXPECT_LT(allocationsFor(root, request), 100) << request.name;
}

} // namespace
