// The engine tests' tree: a fixture made for them, the whole search run at once, and the
// system simulations the engine can be run under.
#pragma once

#include "platform/engine/Engine.h"
#include "platform/engine/Sys.h"
#include "platform/process/ChildProcess.h"

#include <QCoreApplication>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace platform::engine;
using namespace std::chrono_literals;

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kT0 = 1600000000; // 2020-09-13, the fixture's oldest date

// Small POSIX helpers for building fixtures relative to a folder fd.
void makeFile(int dirfd, const std::string& name, off_t size, std::int64_t mtime) {
    const int fd = ::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    ASSERT_EQ(::ftruncate(fd, size), 0);
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::futimens(fd, times), 0);
    ::close(fd);
}

int makeDir(int dirfd, const std::string& name) {
    EXPECT_EQ(::mkdirat(dirfd, name.c_str(), 0755), 0) << name;
    return ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

void makeLink(int dirfd, const std::string& target, const std::string& name, std::int64_t mtime) {
    ASSERT_EQ(::symlinkat(target.c_str(), dirfd, name.c_str()), 0) << name;
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    ASSERT_EQ(::utimensat(dirfd, name.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Empties a folder by fds: QTemporaryDir cannot remove paths longer than PATH_MAX.
void removeContents(int dirfd) {
    DIR* dir = ::fdopendir(dirfd);
    ASSERT_NE(dir, nullptr);
    ::fchmod(dirfd, 0755);
    while (const struct dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        if (e->d_type == DT_DIR) {
            ::fchmodat(dirfd, name.c_str(), 0755, 0);
            const int sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            removeContents(sub);
            ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dirfd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

const std::string kDeepName(200, 'd');
constexpr int kDeepLevels = 24; // 24 * 201 bytes: the deepest path is well past 4096

// The tree most tests walk: mixed-case and non-ASCII names (NFC and NFD), hidden entries, links
// to files and folders and a loop, dated and sized files, and a path longer than PATH_MAX.
struct Tree {
    QTemporaryDir tmp;
    std::string root;

    Tree() {
        root = tmp.path().toStdString() + "/Report-root"; // the root's name matches "report"
        ::chmod(tmp.path().toLocal8Bit().constData(), 0755);
        EXPECT_EQ(::mkdir(root.c_str(), 0755), 0);
        const int r = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        makeFile(r, "report.txt", 10, kT0);
        makeFile(r, "Quarterly REPORT.pdf", 5000, kT0 + 1 * kDay);
        makeFile(r, "notes.md", 0, kT0 + 2 * kDay);
        makeFile(r, "caf\xc3\xa9.txt", 1500, kT0 + 3 * kDay);      // café, NFC
        makeFile(r, "cafe\xcc\x81-nfd.txt", 1500, kT0 + 3 * kDay); // café, NFD
        makeFile(r, "\xc3\x84pfel.txt", 200, kT0 + 4 * kDay);      // Äpfel
        makeFile(r, ".hidden-report", 100, kT0 + 5 * kDay);
        makeLink(r, "report.txt", "link-to-report", kT0 + 6 * kDay);
        makeLink(r, "Docs", "link-to-docs", kT0 + 6 * kDay);
        makeLink(r, "missing-target", "dangling", kT0 + 7 * kDay);

        const int docs = makeDir(r, "Docs");
        makeFile(docs, "Annual Report 2020.docx", 123456, kT0 + 8 * kDay);
        makeFile(docs, "budget.xlsx", 2048, kT0 + 9 * kDay);
        makeLink(docs, "..", "up-loop", kT0 + 9 * kDay);
        makeLink(docs, "self-loop", "self-loop", kT0 + 9 * kDay);
        const int reports = makeDir(docs, "reports");
        makeFile(reports, "draft.txt", 999, kT0 + 10 * kDay);
        makeFile(reports, "FINAL.TXT", 1001, kT0 + 10 * kDay);
        ::close(reports);
        ::close(docs);

        const int config = makeDir(r, ".config");
        makeFile(config, "settings.ini", 50, kT0 + 11 * kDay);
        ::close(config);

        const int locked = makeDir(r, "locked");
        makeFile(locked, "secret-report.txt", 10, kT0);
        ::fchmod(locked, 0);
        ::close(locked);

        int deep = ::dup(r);
        for (int i = 0; i < kDeepLevels; ++i) {
            const int next = makeDir(deep, kDeepName + std::to_string(i));
            ::close(deep);
            deep = next;
        }
        makeFile(deep, "deep-report.txt", 4242, kT0 + 12 * kDay);
        ::close(deep);
        ::close(r);
    }

    ~Tree() { removeContents(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)); }

    std::string deepFile() const {
        std::string p = root;
        for (int i = 0; i < kDeepLevels; ++i)
            p += "/" + kDeepName + std::to_string(i);
        return p + "/deep-report.txt";
    }
};

std::vector<std::string> searchAll(const std::string& root, const Request& request,
                                   Options options = {}, Stats* stats = nullptr) {
    Search search;
    EXPECT_EQ(search.start(root, request, options), 0);
    std::vector<Hit> hits;
    while (search.nextBatch(hits, 100, 1s)) {
    }
    std::vector<std::string> paths;
    for (const Hit& h : hits)
        paths.push_back(h.path);
    std::sort(paths.begin(), paths.end());
    if (stats) *stats = search.stats();
    return paths;
}

// The system as the engine sees it: as it is, without openat2 (older kernels), or with
// directory entries that carry no type (some file systems).
enum class System { AsIs, NoOpenat2, UnknownTypes };

struct Simulated {
    explicit Simulated(System s) {
        sys::simulateNoOpenat2(s == System::NoOpenat2);
        sys::simulateUnknownEntryTypes(s == System::UnknownTypes);
    }
    ~Simulated() {
        sys::simulateNoOpenat2(false);
        sys::simulateUnknownEntryTypes(false);
    }
};

} // namespace
