// The catalog engine beyond what GNU find can tell: name normalisation, the mount rule,
// unreadable folders, deep paths, stats and cancellation.
#include "EngineTestTree.h"

#include <atomic>

#include <sys/mount.h>

namespace {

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
    platform::process::ChildProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TROVALA_ENGINE_UNREADABLE_ROOT", QString::fromStdString(tree.root));
    ASSERT_TRUE(child.start(QCoreApplication::applicationFilePath(),
                            {"--gtest_filter=EngineAsNobody.SkipsTheUnreadableFolder"},
                            {.environment = env, .errors = platform::process::ErrorOutput::Merge}));
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray out = child.readOutput();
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
    const std::atomic<bool> allLevels{true};
    Request summed; // folders waiting for their totals when the walk stops
    summed.sizeFolders = true;
    summed.allLevels = &allLevels;
    for (const Request& request : {Request{}, summed}) {
        Search search;
        Options options;
        options.queueCapacity = 8; // walkers soon wait for the consumer
        ASSERT_EQ(search.start(tree.tmp.path().toStdString(), request, options), 0);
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
