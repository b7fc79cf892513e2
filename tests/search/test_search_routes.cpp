// The three search threads on fixture trees: every row kind through both routes to the hit
// list, the volumes of an all-volumes search, and candidates that vanish under the search.
#include "SearchTestSupport.h"

#include "criteria/Criteria.h"
#include "platform/paths/PathBytes.h"
#include "search/Launch.h"
#include "search/Routes.h"
#include "search/filesys/Ref.h"

#include <filesystem>
#include <fstream>

using namespace search_test;

namespace {

QString rel(const QString& base, const QString& p) {
    return QDir(base).relativeFilePath(p);
}

// What the launch does with the rows before a thread starts, then one run of `thread`.
template <class T>
QStringList runThread(T& thread, std::optional<platform::catalog::FileItem> root,
                      const CriteriaSnapshot& rows, search::RunSetup setup = {}) {
    using namespace GlobalProperties;
    quitThread = false;
    Hits.clear();
    search::resetCriteriaSlots();
    SearchRows = rows.visibleRows();
    GlobalMethods::SetFileSize(rows);
    GlobalMethods::SetString(rows);
    setup.rows = std::make_shared<const CriteriaSnapshot>(rows);
    setup.searchstring1 = searchstring1;
    setup.stringoperator1 = stringoperator1;
    setup.match = std::make_shared<const GlobalMethods::MatchCriteria>(
        GlobalMethods::MatchCriteria::fromSlots());
    search::handRunInputs(thread, search::RunInputs{std::move(root), std::move(setup)});
    thread.Start();
    EXPECT_TRUE(thread.wait(20000));
    EXPECT_TRUE(thread.RunFinished());
    return Hits.snapshot().FFiles;
}

std::optional<platform::catalog::FileItem> itemAt(const QString& path) {
    return platform::catalog::FileItem::fromPath(QFile::encodeName(path).toStdString());
}

class SearchRoutes : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.filePath("tree");
        writeFile(root + "/alpha.txt", 10);
        writeFile(root + "/Alpha-big.bin", 5000);
        writeFile(root + "/beta.txt", 20);
        writeFile(root + "/old.txt", 30);
        writeFile(root + "/docs/alpha-notes.md", 40);
        writeFile(root + "/docs/gamma.txt", 50);
        ASSERT_TRUE(QFile::link("alpha.txt", root + "/link-alpha"));
        // Two minutes old: a range that ends now then holds them whole seconds away from its end.
        const QDateTime recent = QDateTime::currentDateTime().addSecs(-120);
        for (const char* name :
             {"alpha.txt", "Alpha-big.bin", "beta.txt", "docs/alpha-notes.md", "docs/gamma.txt"})
            setModified(root + "/" + name, recent);
        setModified(root + "/old.txt", QDateTime(QDate(2001, 1, 1), QTime(12, 0)));
        writeFile(root + "/edge.txt", 60);
        setModified(root + "/edge.txt", QDateTime(QDate(2001, 6, 1), QTime(23, 59, 59)));
    }

    static void setModified(const QString& path, const QDateTime& when) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(when, QFileDevice::FileModificationTime));
    }
    void TearDown() override { search::testing::setCandidateHook({}); }

    std::set<QString> relSet(const QStringList& paths) const {
        std::set<QString> out;
        for (const QString& p : paths)
            out.insert(rel(root, p));
        return out;
    }

    QTemporaryDir tmp;
    QString root;
};

} // namespace

TEST_F(SearchRoutes, EveryRowKindReachesTheHitListByBothRoutes) {
    using S = std::set<QString>;
    const DateValue june2001(2001, 6, 1);
    // Birth times cannot be set: ask for the day gamma.txt was made.
    const auto gamma = itemAt(root + "/docs/gamma.txt");
    ASSERT_TRUE(gamma);
    const DateValue madeOn = DateValue::fromSecsSinceEpoch(gamma->creationNs() / 1000000000);
    // Row 3 is an alias row but only two rows are shown: it must not count.
    std::array<Row, 5> hiddenAlias{nameRow("alpha"), nameRow(""), kindRow(CriterionKind::Alias)};
    struct Case {
        const char* name;
        CriteriaSnapshot rows;
        S expected;
    };
    const Case cases[] = {
        {"name contains",
         rowsOf({nameRow("alpha")}),
         {"alpha.txt", "Alpha-big.bin", "docs/alpha-notes.md", "link-alpha"}},
        {"name is, any case", rowsOf({nameRow("ALPHA.TXT", NameOperator::Is)}), {"alpha.txt"}},
        {"name does not contain",
         rowsOf({nameRow("alpha", NameOperator::DoesNotContain)}),
         {"beta.txt", "old.txt", "edge.txt", "docs", "docs/gamma.txt"}},
        {"second name row",
         rowsOf({nameRow("alpha"), nameRow("notes", NameOperator::DoesNotContain)}),
         {"alpha.txt", "Alpha-big.bin", "link-alpha"}},
        {"size above 1 KB",
         rowsOf({sizeRow("1", SizeUnit::KB, SizeOperator::IsGreaterThan)}),
         {"Alpha-big.bin"}},
        {"modified on or before",
         rowsOf({dateRow(CriterionKind::ModificationData, DateOperator::Onorbefore, june2001)}),
         {"old.txt", "edge.txt"}},
        {"modified on the day, up to its last second",
         rowsOf({dateRow(CriterionKind::ModificationData, DateOperator::Isexactly, june2001)}),
         {"edge.txt"}},
        {"name and modified within a day",
         rowsOf({nameRow("txt"),
                 dateRow(CriterionKind::ModificationData, DateOperator::Withinlast, std::nullopt)}),
         {"alpha.txt", "beta.txt", "docs/gamma.txt"}},
        {"name and created on the day",
         rowsOf({nameRow("gamma"),
                 dateRow(CriterionKind::CreationDate, DateOperator::Isexactly, madeOn)}),
         {"docs/gamma.txt"}},
        {"alias yes", rowsOf({kindRow(CriterionKind::Alias, 0)}), {"link-alpha"}},
        {"alias no",
         rowsOf({nameRow("alpha"), kindRow(CriterionKind::Alias, 1)}),
         {"alpha.txt", "Alpha-big.bin", "docs/alpha-notes.md"}},
        {"folder yes", rowsOf({kindRow(CriterionKind::Folder, 0)}), {"docs"}},
        {"folder no",
         rowsOf({nameRow("a"), kindRow(CriterionKind::Folder, 1)}),
         {"alpha.txt", "Alpha-big.bin", "beta.txt", "docs/alpha-notes.md", "docs/gamma.txt",
          "link-alpha"}},
        {"a hidden row counts for nothing",
         CriteriaSnapshot(hiddenAlias, 2),
         {"alpha.txt", "Alpha-big.bin", "docs/alpha-notes.md", "link-alpha"}},
    };

    ThreadSearch own;
    ThreadSearch1 kit;
    ThreadSearchVolumes volumes;
    search::RunSetup all;
    auto ticks = std::make_shared<search::TickList>(2);
    ticks->setChecked(1, true);
    all.ticks = ticks;
    all.volumeNumber = {0, 0};
    for (const Case& c : cases) {
        EXPECT_EQ(str(relSet(runThread(own, itemAt(root), c.rows))), str(c.expected))
            << "own route: " << c.name;
        EXPECT_EQ(str(relSet(runThread(kit, itemAt(root), c.rows))), str(c.expected))
            << "kit route: " << c.name;
        for (bool catalog : {true, false}) {
            all.volumes = {volumeAt(root, catalog)};
            EXPECT_EQ(str(relSet(runThread(volumes, std::nullopt, c.rows, all))), str(c.expected))
                << "all volumes, " << (catalog ? "own" : "kit") << " route: " << c.name;
        }
    }
}

TEST_F(SearchRoutes, AHitCarriesItsSizeAndKindInAllFiveArrays) {
    ThreadSearch1 kit;
    runThread(kit, itemAt(root), rowsOf({nameRow("a")}));
    const GlobalProperties::HitArrays hits = GlobalProperties::Hits.snapshot();
    ASSERT_EQ(hits.FFilesSize.size(), hits.count());
    ASSERT_EQ(hits.FFilesIsAlias.size(), hits.count());
    struct Expect {
        qint64 size;
        bool folder, alias;
    };
    const std::map<QString, Expect> expected{
        {"alpha.txt", {10, false, false}},
        {"Alpha-big.bin", {5000, false, false}},
        {"beta.txt", {20, false, false}},
        {"docs", {90, true, false}}, // a folder is sized by its content
        {"link-alpha", {9, false, true}},
    };
    for (qsizetype i = 0; i < hits.count(); ++i) {
        const auto it = expected.find(rel(root, hits.FFiles[i]));
        if (it == expected.end()) continue;
        EXPECT_EQ(hits.FFilesSize[i], it->second.size) << it->first.toStdString();
        EXPECT_EQ(hits.FFilesisFolder[i], it->second.folder) << it->first.toStdString();
        EXPECT_FALSE(hits.FFilesIsBundle[i]);
        EXPECT_EQ(hits.FFilesIsAlias[i], it->second.alias) << it->first.toStdString();
    }
}

TEST_F(SearchRoutes, ManyFolderHitsAreAllSizedBeforeTheRunEnds) {
    // Folders are sized beside the walk; every one must be in the hit list, with its own
    // size, by the time the route returns.
    const QString many = tmp.filePath("many");
    for (int i = 0; i < 300; ++i)
        for (int k = 0; k <= i % 7; ++k)
            writeFile(QStringLiteral("%1/dir%2/f%3").arg(many).arg(i).arg(k), 100 + i);
    const CriteriaSnapshot foldersOnly = rowsOf({kindRow(CriterionKind::Folder, 0)});
    const auto check = [](const char* route) {
        const GlobalProperties::HitArrays hits = GlobalProperties::Hits.snapshot();
        ASSERT_EQ(hits.count(), 300) << route;
        for (qsizetype n = 0; n < hits.count(); ++n) {
            const int i = QFileInfo(hits.FFiles[n]).fileName().mid(3).toInt();
            EXPECT_EQ(hits.FFilesSize[n], qint64(i % 7 + 1) * (100 + i)) << route;
            EXPECT_TRUE(hits.FFilesisFolder[n]) << route;
        }
    };
    ThreadSearch own;
    runThread(own, itemAt(many), foldersOnly);
    check("own route");
    ThreadSearch1 kit;
    runThread(kit, itemAt(many), foldersOnly);
    check("kit route");
}

TEST_F(SearchRoutes, ARunWithoutARootEndsAtOnceWithNoHits) {
    ThreadSearch own;
    ThreadSearch1 kit;
    EXPECT_TRUE(runThread(own, std::nullopt, rowsOf({nameRow("alpha")})).isEmpty());
    EXPECT_TRUE(runThread(kit, std::nullopt, rowsOf({nameRow("alpha")})).isEmpty());
    EXPECT_TRUE(runThread(kit, itemAt(root + "/alpha.txt"), rowsOf({nameRow("alpha")})).isEmpty());
}

TEST_F(SearchRoutes, AStopRequestBeforeTheRunKeepsTheHitListEmpty) {
    ThreadSearch own;
    GlobalProperties::quitThread = true;
    search::RunSetup setup;
    setup.rows = std::make_shared<const CriteriaSnapshot>(rowsOf({nameRow("alpha")}));
    setup.searchstring1 = "alpha";
    setup.match = std::make_shared<const GlobalMethods::MatchCriteria>();
    search::handRunInputs(own, search::RunInputs{itemAt(root), setup});
    GlobalProperties::Hits.clear();
    own.Start();
    ASSERT_TRUE(own.wait(10000));
    EXPECT_TRUE(own.finishedSearchingfast);
    EXPECT_EQ(GlobalProperties::Hits.count(), 0);
    GlobalProperties::quitThread = false;
}

TEST_F(SearchRoutes, AFolderRemovedAfterTheWalkSummedItStaysAHitAndTheRunGoesOn) {
    // "docs" is removed after the walk has listed and summed it: it stays a hit with what the
    // walk read (as a file stays one with the walk's stat), and the run goes on.
    writeFile(root + "/docs2/alpha-more.txt", 1);
    search::testing::setCandidateHook([this](const QString& p) {
        if (p.endsWith("/docs")) QDir(p).removeRecursively();
    });
    ThreadSearch own;
    ThreadSearch1 kit;
    const CriteriaSnapshot folders = rowsOf({kindRow(CriterionKind::Folder, 0)});
    EXPECT_EQ(str(relSet(runThread(own, itemAt(root), folders))), str({"docs", "docs2"}));
    writeFile(root + "/docs/gamma.txt", 50);
    EXPECT_EQ(str(relSet(runThread(kit, itemAt(root), folders))), str({"docs", "docs2"}));
}

// The slots a launch writes are the run's only at its start: a relaunch that rewrites them while
// the run goes on changes nothing that run's match test reads.
TEST_F(SearchRoutes, ARelaunchDuringARunCannotChangeWhatThatRunReads) {
    const CriteriaSnapshot rows =
        rowsOf({nameRow("a"), nameRow("notes", NameOperator::DoesNotContain),
                sizeRow("1", SizeUnit::KB, SizeOperator::IsLessThan)});
    ThreadSearch own;
    ThreadSearch1 kit;
    const std::set<QString> expected = relSet(runThread(own, itemAt(root), rows));
    ASSERT_EQ(str(expected), str({"alpha.txt", "beta.txt", "docs/gamma.txt", "link-alpha"}));

    for (const char* route : {"own", "kit"}) {
        std::atomic<bool> relaunched{false};
        search::testing::setCandidateHook([&relaunched](const QString&) {
            if (relaunched.exchange(true)) return;
            // What the next launch writes, here while the first candidate is being tested.
            search::resetCriteriaSlots();
            const CriteriaSnapshot next =
                rowsOf({nameRow("zzz"), nameRow("alpha", NameOperator::Is),
                        sizeRow("1", SizeUnit::K, SizeOperator::IsLessThan)});
            GlobalMethods::SetFileSize(next);
            GlobalMethods::SetString(next);
        });
        const QStringList hits = std::string(route) == "own" ? runThread(own, itemAt(root), rows)
                                                             : runThread(kit, itemAt(root), rows);
        search::testing::setCandidateHook({});
        EXPECT_TRUE(relaunched) << route;
        EXPECT_EQ(str(relSet(hits)), str(expected)) << route;
    }
}

TEST_F(SearchRoutes, KitDatesCountSecondsSince1904InLocalTimeWithoutWrapping) {
    EXPECT_EQ(search::kitSeconds(DateValue(1904, 1, 1)), 0);
    EXPECT_EQ(search::kitSeconds(DateValue(1972, 1, 1)), 2145916800LL);
    EXPECT_EQ(search::kitSeconds(DateValue(2010, 1, 1)), 3345148800LL);
    EXPECT_EQ(search::kitSeconds(DateValue(2041, 1, 1, 0, 0, 1)), 4323456001LL);
}

// All volumes: ticked rows in row order, each by its own route; unticked, unmounted and
// replaced volumes are not searched.
TEST_F(SearchRoutes, AllVolumesSearchesTheTickedVolumesThatAreStillThere) {
    const QString v1 = tmp.filePath("v1"), v2 = tmp.filePath("v2"), v3 = tmp.filePath("v3"),
                  v4 = tmp.filePath("v4"), gone = tmp.filePath("v5");
    writeFile(v1 + "/alpha1.txt", 1);
    writeFile(v2 + "/alpha2.txt", 1);
    writeFile(v3 + "/alpha3.txt", 1);
    writeFile(v4 + "/alpha4.txt", 1);
    search::RunSetup setup;
    setup.volumes = {volumeAt(v1, true), volumeAt(v2, false), volumeAt(v3, true),
                     volumeAt(v4, true), volumeAt(gone, false)};
    setup.volumes[3].mountId += 1000; // another file system mounted there since start-up
    setup.volumeNumber = {0, 0, 1, 2, 3, 4, 7};
    auto ticks = std::make_shared<search::TickList>(7);
    for (int row : {1, 2, 4, 5, 6})
        ticks->setChecked(row, true);
    setup.ticks = ticks;

    ThreadSearchVolumes volumes;
    const QStringList hits = runThread(volumes, std::nullopt, rowsOf({nameRow("alpha")}), setup);
    ASSERT_EQ(hits.size(), 2) << hits.join(' ').toStdString();
    EXPECT_EQ(rel(tmp.path(), hits[0]), "v1/alpha1.txt");
    EXPECT_EQ(rel(tmp.path(), hits[1]), "v2/alpha2.txt");

    setup.volumes.clear(); // no volume listed at all
    EXPECT_TRUE(runThread(volumes, std::nullopt, rowsOf({nameRow("alpha")}), setup).isEmpty());
}

namespace {

namespace fs = std::filesystem;

// A file named by raw bytes, holding `size` bytes.
void writeBytesNamed(const std::string& path, std::size_t size) {
    std::ofstream(path, std::ios::binary) << std::string(size, 'x');
}

// The hits of a run keyed by their paths' bytes, with their sizes.
std::map<std::string, qint64> hitsByBytes() {
    const GlobalProperties::HitArrays hits = GlobalProperties::Hits.snapshot();
    std::map<std::string, qint64> out;
    for (qsizetype i = 0; i < hits.count(); ++i)
        out[platform::paths::toBytes(hits.FFiles[i]).toStdString()] = hits.FFilesSize[i];
    return out;
}

} // namespace

// Names that are not UTF-8 reach the hit list as text that leads back to their very bytes:
// three names that lossy decoding would merge stay three hits, each naming its own file.
TEST_F(SearchRoutes, NamesThatAreNotUtf8LeadBackToTheirOwnFilesByBothRoutes) {
    const std::string base = platform::paths::toBytes(tmp.filePath("bytes")).toStdString();
    fs::create_directory(base);
    const std::string cafe = base + "/caf\xE9.txt";
    const std::string dup80 = base + "/dup\x80", dup81 = base + "/dup\x81";
    const std::string decoy = base + "/dup\xEF\xBF\xBD"; // U+FFFD itself, valid UTF-8
    const std::string folder = base + "/dir\x80"
                                      "bad";
    writeBytesNamed(cafe, 4);
    writeBytesNamed(dup80, 1);
    writeBytesNamed(dup81, 2);
    writeBytesNamed(decoy, 3);
    fs::create_directory(folder);
    writeBytesNamed(folder + "/inside", 7);
    const auto root = platform::catalog::FileItem::fromPath(base);
    ASSERT_TRUE(root);

    struct Case {
        const char* what;
        CriteriaSnapshot rows;
        std::map<std::string, qint64> expected; // bytes of each hit -> its size
    };
    const Case cases[] = {
        {"dup", rowsOf({nameRow("dup")}), {{dup80, 1}, {dup81, 2}, {decoy, 3}}},
        {"caf", rowsOf({nameRow("caf")}), {{cafe, 4}}},
        {"a folder", rowsOf({kindRow(CriterionKind::Folder, 0)}), {{folder, 7}}},
        {"a folder by its name", rowsOf({nameRow("bad")}), {{folder, 7}}},
    };
    ThreadSearch own;
    ThreadSearch1 kit;
    for (const Case& c : cases) {
        for (const char* route : {"own", "kit"}) {
            const QStringList paths = std::string(route) == "own" ? runThread(own, root, c.rows)
                                                                  : runThread(kit, root, c.rows);
            EXPECT_EQ(hitsByBytes(), c.expected) << c.what << " / " << route;
            for (const QString& p : paths) {
                // Back to the file: a reference made from the hit names that same item.
                const auto ref = Filesys::Ref::FromPOSIXPath(p);
                ASSERT_TRUE(ref) << c.what << " / " << route;
                EXPECT_EQ(ref->path(), platform::paths::toBytes(p).toStdString());
                const auto again = platform::catalog::FileItem::fromPath(ref->path());
                ASSERT_TRUE(again);
                EXPECT_EQ(ref->FileItem()->inode(), again->inode());
            }
        }
    }
}

// A folder deeper than the kernel's path limit is a hit like any other, sized from what the
// walk read, and can itself be the folder searched.
TEST_F(SearchRoutes, FoldersDeeperThanThePathLimitAreHitsAndCanBeSearched) {
    std::string deep = platform::paths::toBytes(tmp.filePath("deep")).toStdString();
    fs::create_directory(deep);
    const std::string step(200, 'd');
    // Walk down by relative steps: the full path is never handed to the kernel.
    const fs::path start = fs::current_path();
    fs::current_path(deep);
    for (int i = 0; i < 25; ++i) {
        fs::create_directory(step);
        fs::current_path(step);
        deep += "/" + step;
    }
    fs::create_directory("needle-folder");
    writeBytesNamed("needle-file", 5);
    writeBytesNamed("needle-folder/content", 9);
    fs::current_path(start);
    ASSERT_GT(deep.size(), 4096u);

    const auto top = platform::catalog::FileItem::fromPath(
        platform::paths::toBytes(tmp.filePath("deep")).toStdString());
    const auto bottom = platform::catalog::FileItem::fromPath(deep);
    ASSERT_TRUE(top && bottom && bottom->isFolder());
    const std::map<std::string, qint64> expected{{deep + "/needle-file", 5},
                                                 {deep + "/needle-folder", 9}};
    ThreadSearch own;
    ThreadSearch1 kit;
    for (const auto& root : {top, bottom}) {
        runThread(own, root, rowsOf({nameRow("needle")}));
        EXPECT_EQ(hitsByBytes(), expected) << "own";
        runThread(kit, root, rowsOf({nameRow("needle")}));
        EXPECT_EQ(hitsByBytes(), expected) << "kit";
    }
    // Sized by every level too.
    GlobalProperties::PrefScanBigFoldersMirror = true;
    runThread(own, top, rowsOf({nameRow("needle-folder")}));
    GlobalProperties::PrefScanBigFoldersMirror = false;
    EXPECT_EQ(hitsByBytes(), (std::map<std::string, qint64>{{deep + "/needle-folder", 9}}));
}
