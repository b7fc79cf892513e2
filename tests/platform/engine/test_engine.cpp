// The catalog engine against GNU find on a tree made for it, plus what find cannot tell us:
// name normalisation, the mount rule, unreadable folders, deep paths, stats and cancellation.
#include "platform/engine/Engine.h"
#include "platform/engine/Sys.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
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

// GNU find below root (root itself excluded, never leaving its mount), sorted.
std::vector<std::string> findAll(const std::string& root, const QStringList& expression) {
    QProcess find;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8"); // -iname folds non-ASCII letters only in a UTF-8 locale
    find.setProcessEnvironment(env);
    find.start("find", QStringList{QString::fromStdString(root), "-mindepth", "1", "-xdev"} +
                           expression + QStringList{"-print0"});
    EXPECT_TRUE(find.waitForFinished(60000));
    std::vector<std::string> paths;
    for (const QByteArray& p : find.readAllStandardOutput().split('\0'))
        if (!p.isEmpty()) paths.push_back(p.toStdString());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TimeRange range(std::int64_t lowest, std::int64_t highest) {
    return TimeRange{true, lowest, highest};
}

QString at(std::int64_t sec) {
    return "@" + QString::number(sec);
}

struct FindCase {
    const char* label;
    Request request;
    QStringList find;
};

std::vector<FindCase> findCases() {
    auto req = [](auto&& set) {
        Request r;
        set(r);
        return r;
    };
    return {
        {"contains", req([](Request& r) { r.name = "report"; }), {"-iname", "*report*"}},
        {"contains upper", req([](Request& r) { r.name = "REPORT"; }), {"-iname", "*report*"}},
        {"is",
         req([](Request& r) {
             r.name = "REPORT.txt";
             r.nameOp = NameOp::Is;
         }),
         {"-iname", "report.txt"}},
        {"does not contain",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
         }),
         {"!", "-iname", "*report*"}},
        {"non-ASCII contains",
         req([](Request& r) { r.name = "\xc3\xa4pf"; }), // äpf
         {"-iname", "*\xc3\xa4pf*"}},
        {"folders", req([](Request& r) { r.folder = Want::Yes; }), {"-type", "d"}},
        {"not folders", req([](Request& r) { r.folder = Want::No; }), {"!", "-type", "d"}},
        {"aliases", req([](Request& r) { r.alias = Want::Yes; }), {"-type", "l"}},
        {"not aliases", req([](Request& r) { r.alias = Want::No; }), {"!", "-type", "l"}},
        {"visible only", req([](Request& r) { r.includeInvisible = false; }), {"!", "-name", ".*"}},
        // The negation stays with the name: the kind and date conditions still hold.
        {"does not contain, folders",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
             r.folder = Want::Yes;
         }),
         {"!", "-iname", "*report*", "-type", "d"}},
        {"does not contain, aliases",
         req([](Request& r) {
             r.name = "loop";
             r.nameOp = NameOp::DoesNotContain;
             r.alias = Want::Yes;
         }),
         {"!", "-iname", "*loop*", "-type", "l"}},
        {"does not contain, modified",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
             r.modified = range(kT0 + 2 * kDay, kT0 + 9 * kDay);
         }),
         {"!", "-iname", "*report*", "-newermt", at(kT0 + 2 * kDay - 1), "!", "-newermt",
          at(kT0 + 9 * kDay)}},
        {"size above",
         req([](Request& r) {
             r.size = SizeRange{true, 1001, UINT64_MAX};
         }),
         {"-size", "+1000c"}},
        {"size range, contains",
         req([](Request& r) {
             r.name = "t";
             r.size = SizeRange{true, 100, 5000};
         }),
         {"-iname", "*t*", "-size", "+99c", "-size", "-5001c"}},
        {"modified range",
         req([](Request& r) { r.modified = range(kT0 + kDay, kT0 + 4 * kDay); }),
         {"-newermt", at(kT0 + kDay - 1), "!", "-newermt", at(kT0 + 4 * kDay)}},
        {"modified, not folders",
         req([](Request& r) {
             r.modified = range(kT0, kT0 + 12 * kDay);
             r.folder = Want::No;
         }),
         {"-newermt", at(kT0 - 1), "!", "-newermt", at(kT0 + 12 * kDay), "!", "-type", "d"}},
    };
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

TEST(Engine, FindsWhatGnuFindFinds) {
    Tree tree;
    const auto cases = findCases();
    // Every walk before the first find: ThreadSanitizer loses track of this thread's locks once
    // QProcess has started a child, and would report races that are none.
    std::vector<std::vector<std::vector<std::string>>> found;
    for (System system : {System::AsIs, System::NoOpenat2, System::UnknownTypes}) {
        Simulated simulated(system);
        for (const FindCase& c : cases) {
            found.push_back({searchAll(tree.root, c.request),
                             // a single walker, folders reopened from the root at every level
                             searchAll(tree.root, c.request, Options{1, 4, 1})});
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto expected = findAll(tree.root, cases[i].find);
        EXPECT_FALSE(expected.empty()) << cases[i].label;
        for (std::size_t k = i; k < found.size(); k += cases.size())
            for (const auto& hits : found[k])
                EXPECT_EQ(hits, expected) << cases[i].label << ", system " << k / cases.size();
    }
}

TEST(Engine, KeepsDeepPathsWhole) {
    Tree tree;
    Request request;
    request.name = "deep-report";
    for (const Options& options : {Options{}, Options{2, 16, 1}}) {
        const auto hits = searchAll(tree.root, request, options);
        ASSERT_EQ(hits.size(), 1u);
        EXPECT_GT(hits[0].size(), 4096u);
        EXPECT_EQ(hits[0], tree.deepFile());
    }
}

TEST(Engine, MatchesNamesInEitherNormalForm) {
    Tree tree;
    const std::string nfc = tree.root + "/caf\xc3\xa9.txt";
    const std::string nfd = tree.root + "/cafe\xcc\x81-nfd.txt";
    for (const char* text : {"caf\xc3\xa9", "CAFE\xcc\x81", "CAF\xc3\x89"}) {
        Request request;
        request.name = text;
        EXPECT_EQ(searchAll(tree.root, request), (std::vector<std::string>{nfd, nfc})) << text;
    }
    Request is;
    is.name = "CAF\xc3\x89.TXT";
    is.nameOp = NameOp::Is;
    EXPECT_EQ(searchAll(tree.root, is), std::vector<std::string>{nfc});
}

TEST(Engine, FillsTheStatFieldsAskedFor) {
    Tree tree;
    Request request;
    request.name = "report.txt";
    request.nameOp = NameOp::Is;
    request.fields = FieldSize | FieldCreated | FieldOwner;
    Search search;
    ASSERT_EQ(search.start(tree.root + "/", request), 0);
    std::vector<Hit> hits;
    while (search.nextBatch(hits, 10, 1s)) {
    }
    ASSERT_EQ(hits.size(), 1u);
    const Hit& h = hits[0];
    EXPECT_EQ(h.path, tree.root + "/report.txt"); // no doubled slash after the root
    EXPECT_EQ(h.name(), "report.txt");
    EXPECT_EQ(h.have, std::uint32_t(FieldSize | FieldCreated | FieldOwner));
    EXPECT_EQ(h.size, 10u);
    EXPECT_EQ(h.uid, ::geteuid());
    EXPECT_EQ(h.parentIno, search.rootIno());
    // A birth time where the file system keeps one, the modification time otherwise.
    EXPECT_TRUE(h.hasBirthTime ? h.created.sec > kT0 + 365 * kDay : h.created.sec == kT0);
    EXPECT_FALSE(h.isFolder || h.isAlias || h.isInvisible);
}

TEST(Engine, StatsOnlyEntriesThatPassTheCheaperTests) {
    Tree tree;
    Stats stats;
    Request byName;
    byName.name = "report";
    searchAll(tree.root, byName, {}, &stats);
    EXPECT_EQ(stats.stats, 0u);

    // Size and name: one statx for each entry whose name passed, and no more.
    Request bySize = byName;
    bySize.size = SizeRange{true, 1000, UINT64_MAX};
    const auto hits = searchAll(tree.root, bySize, {}, &stats);
    const auto named = findAll(tree.root, {"-iname", "*report*"});
    EXPECT_EQ(stats.stats, named.size());
    EXPECT_EQ(hits, findAll(tree.root, {"-iname", "*report*", "-size", "+999c"}));
}

TEST(Engine, FailsOnlyForAMissingRoot) {
    Tree tree;
    struct Case {
        std::string root;
        int error;
    };
    for (const Case& c :
         {Case{tree.root + "/no-such-folder", ENOENT}, Case{tree.root + "/report.txt", ENOTDIR}}) {
        Search search;
        EXPECT_EQ(search.start(c.root, Request{}), c.error) << c.root;
        EXPECT_EQ(search.error(), c.error);
        std::vector<Hit> hits;
        EXPECT_FALSE(search.nextBatch(hits, 10, 10ms));
        EXPECT_TRUE(hits.empty());
        EXPECT_TRUE(search.exhausted());
    }
}

TEST(Engine, StaysOnTheRootsMount) {
    Tree tree;
    const std::string mountPoint = tree.root + "/Docs/reports";
    if (::mount("none", mountPoint.c_str(), "tmpfs", 0, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const int fd = ::open(mountPoint.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    makeFile(fd, "on-the-other-mount.txt", 1, kT0);
    ::close(fd);
    Request request;
    request.name = "o";
    for (System system : {System::AsIs, System::NoOpenat2}) {
        Simulated simulated(system);
        const auto hits = searchAll(tree.root, request);
        // The mount point itself is an entry of the root's mount; what lies below it is not.
        EXPECT_NE(std::find(hits.begin(), hits.end(), mountPoint), hits.end());
        for (const std::string& h : hits)
            EXPECT_EQ(h.find("on-the-other-mount"), std::string::npos) << h;
    }
    ::umount(mountPoint.c_str());
}

// Matching folders summed by the walk: a chain of nested matches is listed once (each level adds
// its total to the one above), every level or direct content as asked, never across a mount
// (a bind mount shares the device number, not the mount ID), and a mount point's hit is left
// unsized for its caller.
TEST(Engine, SumsMatchingFoldersOnceEachOnTheirOwnMount) {
    QTemporaryDir tmp;
    const std::string root = tmp.path().toStdString();
    const std::string outside = root + "/outside";
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    const int outsideFd = ::open(outside.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    makeFile(outsideFd, "big", 1 << 20, kT0);
    ::close(outsideFd);
    const std::string top = root + "/top";
    ASSERT_EQ(::mkdir(top.c_str(), 0755), 0);
    constexpr int kChain = 3000;
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const int topFd = ::dup(fd);
    for (int i = 0; i < kChain; ++i) {
        const int next = makeDir(fd, "m");
        makeFile(next, "f", 1, kT0);
        ::close(fd);
        fd = next;
    }
    ::close(fd);
    const std::string bind = top + "/m/bind", mnt = top + "/m/mnt";
    ASSERT_EQ(::mkdir(bind.c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(mnt.c_str(), 0755), 0);
    const bool mounted = ::mount(outside.c_str(), bind.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                         ::mount(outside.c_str(), mnt.c_str(), nullptr, MS_BIND, nullptr) == 0;

    for (const bool allLevels : {true, false}) {
        const std::atomic<bool> all{allLevels};
        Request request;
        request.name = "m";
        request.folder = Want::Yes;
        request.sizeFolders = true;
        request.allLevels = &all;
        Search search;
        ASSERT_EQ(search.start(top, request, Options{4, 64, 0}), 0);
        std::vector<Hit> hits;
        while (search.nextBatch(hits, 500, 5s)) {
        }
        const Stats stats = search.stats();
        std::size_t chain = 0;
        for (const Hit& h : hits) {
            if (h.name() != "m") {
                EXPECT_EQ(h.path, mnt) << "only the mount point matches besides the chain";
                EXPECT_FALSE(h.contentSized && mounted) << "a mount point is left to its caller";
                continue;
            }
            ++chain;
            ASSERT_TRUE(h.contentSized) << h.depth;
            // The folder at depth d holds the files of levels d..kChain.
            EXPECT_EQ(h.contentSize, allLevels ? std::uint64_t(kChain - h.depth + 1) : 1u)
                << h.depth;
        }
        EXPECT_EQ(chain, std::size_t(kChain));
        // One listing per folder, one stat per file: linear in the chain, not quadratic.
        EXPECT_LE(stats.folders, std::uint64_t(kChain + 1));
        EXPECT_LE(stats.stats, std::uint64_t(kChain));
    }
    if (mounted) {
        ::umount2(bind.c_str(), MNT_DETACH);
        ::umount2(mnt.c_str(), MNT_DETACH);
    }
    removeContents(topFd);
}

// The part of UnreadableFoldersAreSkipped that must not run as root; it runs in a child
// process started by that test, which passes the tree through the environment.
TEST(EngineAsNobody, SkipsTheUnreadableFolder) {
    const QByteArray root = qgetenv("TROVALA_ENGINE_UNREADABLE_ROOT");
    if (root.isEmpty()) GTEST_SKIP() << "run by Engine.UnreadableFoldersAreSkipped";
    if (::geteuid() == 0) {
        ASSERT_EQ(::setgroups(0, nullptr), 0);
        ASSERT_EQ(::setresgid(65534, 65534, 65534), 0);
        ASSERT_EQ(::setresuid(65534, 65534, 65534), 0);
    }
    Request request;
    request.name = "report";
    Stats stats;
    const auto hits = searchAll(root.toStdString(), request, {}, &stats);
    for (const std::string& h : hits)
        EXPECT_EQ(h.find("secret"), std::string::npos) << h;
    EXPECT_NE(std::find(hits.begin(), hits.end(), root.toStdString() + "/report.txt"), hits.end());
    EXPECT_EQ(stats.skippedFolders, 1u);
}

TEST(Engine, UnreadableFoldersAreSkipped) {
    Tree tree;
    // Root reads every folder, so the walk runs in a child process that gives up root first.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TROVALA_ENGINE_UNREADABLE_ROOT", QString::fromStdString(tree.root));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=EngineAsNobody.SkipsTheUnreadableFolder"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << out.constData();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.constData();
}

// A wide tree for stopping a walk in the middle.
struct WideTree {
    QTemporaryDir tmp;
    static constexpr int kFolders = 200, kFiles = 20;
    WideTree() {
        const int r = ::open(tmp.path().toLocal8Bit().constData(), O_RDONLY | O_DIRECTORY);
        for (int i = 0; i < kFolders; ++i) {
            const int d = makeDir(r, "folder" + std::to_string(i));
            for (int k = 0; k < kFiles; ++k)
                makeFile(d, "file" + std::to_string(k), 0, kT0);
            ::close(d);
        }
        ::close(r);
    }
};

TEST(Engine, CancelStopsTheWalkAndTheConsumer) {
    WideTree tree;
    Search search;
    Options options;
    options.queueCapacity = 8; // walkers soon wait for the consumer
    ASSERT_EQ(search.start(tree.tmp.path().toStdString(), Request{}, options), 0);
    std::vector<Hit> hits;
    ASSERT_TRUE(search.nextBatch(hits, 4, 5s));
    EXPECT_FALSE(hits.empty());
    search.cancel();
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(search.nextBatch(hits, 100, 5s));
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1s);
    EXPECT_TRUE(search.waitIdle(5s));
    EXPECT_TRUE(search.exhausted());
    EXPECT_LT(search.stats().folders, std::uint64_t(WideTree::kFolders));
}

TEST(Engine, DestroyingARunningSearchDoesNotWait) {
    WideTree tree;
    const auto before = std::chrono::steady_clock::now();
    {
        Search search;
        Options options;
        options.queueCapacity = 1;
        ASSERT_EQ(search.start(tree.tmp.path().toStdString(), Request{}, options), 0);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
}

TEST(Engine, HandsOutEveryHitOnceAcrossBatches) {
    WideTree tree;
    Search search;
    Options options;
    options.queueCapacity = 16;
    ASSERT_EQ(search.start(tree.tmp.path().toStdString(), Request{}, options), 0);
    std::vector<Hit> hits;
    while (search.nextBatch(hits, 7, 1s)) {
    }
    std::vector<std::string> paths;
    for (const Hit& h : hits)
        paths.push_back(h.path);
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(std::adjacent_find(paths.begin(), paths.end()), paths.end());
    EXPECT_EQ(paths.size(), std::size_t(WideTree::kFolders * (WideTree::kFiles + 1)));
    EXPECT_EQ(search.stats().hits, paths.size());
}

} // namespace
