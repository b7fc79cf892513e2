// The texts made from hits, the volume path, the import of real items, the listing's filters,
// the duplicate finder's order and the results tree.
#include "results/ListingPass.h"
#include "results/ResultRows.h"
#include "results/ResultsTree.h"

#include "ResultsTestSupport.h"

#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <gtest/gtest.h>

using namespace results;

// The unit depends on the exact byte count and the value is rounded to one decimal after that.
// 1048575 bytes are still below 1048576, so they stay in KB and read 1024.0 KB, not 1.0 MB;
// 123456789 / 1048576 is 117.74 and reads 117.7 MB. Zero has a text of its own, ending in a space,
// and a negative size gives an empty text.
TEST(ConvertToMB, UnitChosenBeforeTheValueIsRounded) {
    const struct {
        qint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 KB "},
        {1, "1.0 B"},
        {1023, "1023.0 B"},
        {1024, "1.0 KB"},
        {1536, "1.5 KB"},
        {1048575, "1024.0 KB"},
        {1048576, "1.0 MB"},
        {123456789, "117.7 MB"},
        {5LL << 30, "5.0 GB"},
        {1LL << 40, "1.0 TB"},
        {-1, ""},
        {-123456, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalMethods::ConvertToMB(c.bytes), c.text) << c.bytes;
}

TEST(GetRealPath, VolumeNameThenThePathWithinIt) {
    // The two lists run in parallel: the name at an index belongs to the mount point at the same
    // index. Where several mount points fit, the longest wins, so /media/u/Data/inner/q is in
    // Inner and not in Data. A mount point fits at a folder boundary only: /media/u/Database
    // merely begins with the same letters as /media/u/Data and falls back to the root volume.
    VolumeNames v;
    v.mountPoints = {"/", "/media/u/Data", "/media/u/Data/inner"};
    v.names = {"Computer", "Data", "Inner"};
    const struct {
        const char* path;
        const char* real;
    } cases[] = {
        {"/home/x/f.txt", "Computer/home/x/f.txt"},
        {"/media/u/Data/a/b", "Data/a/b"},
        {"/media/u/Data", "Data"},
        {"/media/u/Database/a", "Computer/media/u/Database/a"},
        {"/media/u/Data/inner/q", "Inner/q"},
        {"/a//b", "Computer/a//b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GlobalMethods::getRealPath(c.path, v), c.real) << c.path;
}

// A width of -1 is written as "*", the sixth width gets a percent sign, and columns beyond the
// remembered six are filled with 0 up to the count asked for: 10 columns give four extra zeros, 7
// give one.
TEST(ColumnWidthText, FromTheRememberedWidths) {
    EXPECT_EQ(GlobalMethods::columnWidthText({-1, 70, 130, 120, 120, 0}, 10),
              "*,70,130,120,120,0%,0,0,0,0");
    EXPECT_EQ(GlobalMethods::columnWidthText({-1, 70, 130, 120, 120, 0}, 7),
              "*,70,130,120,120,0%,0");
    EXPECT_EQ(GlobalMethods::columnWidthText({200, 0, 130, 0, 120, 40}, 7),
              "200,0,130,0,120,40%,0");
}

// An empty subclass, so that these tests run under the suite name Import and still get the
// temporary folder and helpers of the fixture.
class Import : public results_test::ResultsWindowTest {};

// Every hit that can be examined becomes a whole row, in hit order; one that is gone leaves
// no trace; a link is a hit of its own, dangling or not, and keeps its own dates.
TEST_F(Import, WholeRowsInHitOrder) {
    const QString notes = file("a/Notes.PLIST", 10);
    // Never created. hitsOf still lists it, with size 0 and no flags, so the import gets nine hits
    // and has to drop this one.
    const QString gone = tmp.filePath("a/gone.txt");
    const QString pic = file("a/photo.tiff", 2000);
    // The target is relative and does not exist, so a row for this hit can come from the link
    // alone.
    const QString dangling = link("a/dangling", "nowhere");
    // Points at the folder that holds it. The row must be an alias of size 0, not a folder.
    const QString alias = link("a/to-folder", tmp.filePath("a"));
    const QString dir = folder("a/sub");
    const QString exe = file("a/tool", 5);
    // The name has no ending, and the execute permission is what sets this file apart from the
    // plain ones; its row is expected to have the Unix icon.
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString hidden = file("a/.cfg", 1);
    const QString weird = file(QString("a/line\nbreak.txt"), 1);

    const auto hits =
        results_test::hitsOf({notes, gone, pic, dangling, alias, dir, exe, hidden, weird});
    const DisplayRows rows = importHits(hits, 3);
    // Nine hits less the missing one. The check has to stop the test on a mismatch, because the
    // loops below read rows 0 to 7.
    ASSERT_EQ(rows.count(), 8);
    const struct {
        QString path;
        IconId icon;
        bool visible;
        qint64 size;
    } want[] = {
        {notes, IconId::Plist, true, 10},   {pic, IconId::Picture, true, 2000},
        {dangling, IconId::Alias, true, 0}, {alias, IconId::Alias, true, 0},
        {dir, IconId::Folder, true, 0},     {exe, IconId::Unix, true, 5},
        {hidden, IconId::Empty, false, 1},  {weird, IconId::Empty, true, 1},
    };
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(rows.at(i).path, want[i].path) << i;
        EXPECT_EQ(rows.at(i).icon, want[i].icon) << i;
        EXPECT_EQ(rows.at(i).visible(), want[i].visible) << i;
        EXPECT_EQ(rows.at(i).size, want[i].size) << i;
        EXPECT_GT(rows.at(i).modified, 0) << i;
        EXPECT_FALSE(rows.displayType(i).isEmpty()) << i;
    }
    EXPECT_EQ(rows.displayString(0), "Notes.PLIST");
    EXPECT_TRUE(rows.at(2).isAlias());
    // Each row knows which item it shows (a link itself), its birth time too, so an action can
    // tell it from another put in its place, even on the same inode.
    for (int i = 0; i < 8; ++i) {
        // statx is used because plain stat has no birth time. AT_SYMLINK_NOFOLLOW makes it
        // describe the link itself, as the row must; following it would fail for the dangling link
        // and give the folder's inode for the other.
        struct statx sx {};
        ASSERT_EQ(::statx(AT_FDCWD, want[i].path.toUtf8().constData(), AT_SYMLINK_NOFOLLOW,
                          STATX_INO | STATX_BTIME, &sx),
                  0)
            << i;
        platform::desktop::ItemIdentity id{makedev(sx.stx_dev_major, sx.stx_dev_minor), sx.stx_ino,
                                           std::nullopt};
        // Not every file system records a birth time, and the mask tells whether this one did.
        // Without it the expected identity keeps nullopt, and the row must do the same. Otherwise
        // seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
        if (sx.stx_mask & STATX_BTIME)
            id.birthNs = qint64(sx.stx_btime.tv_sec) * 1000000000 + sx.stx_btime.tv_nsec;
        EXPECT_EQ(rows.identity(i), id) << i;
    }
    EXPECT_EQ(rows.displayString(7), "line\nbreak.txt");
}

// A name without an ending is looked up by itself where the MIME database knows such names.
TEST_F(Import, KindsOfNamesWithoutAnEnding) {
    // The expected texts come from the same database and are not spelled out, since the
    // descriptions depend on the installed MIME data and the language. MatchExtension judges by
    // the name alone, so the content written to the files must not influence the kind.
    const QMimeDatabase db;
    const QStringList names{"Makefile", "README", "word_12", "notes.TXT"};
    QStringList paths;
    for (const QString& n : names)
        paths << file("k/" + n, 3);
    const DisplayRows rows = importHits(results_test::hitsOf(paths), 2);
    ASSERT_EQ(rows.count(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(rows.displayType(i),
                  db.mimeTypeForFile(names[i], QMimeDatabase::MatchExtension).comment())
            << names[i].toStdString();
}

namespace {

// Display rows made up for the filters: name, path and flags without files behind them.
DisplayRows madeRows(const QList<std::tuple<QString, quint8>>& items) {
    DisplayRows rows;
    // With "/" as the sole mount point, every made-up path belongs to the volume Disk, which is
    // also the top node in the tree tests.
    rows.volumes.mountPoints = {"/"};
    rows.volumes.names = {"Disk"};
    rows.kinds = {"plain text document", "folder", "symbolic link"};
    for (const auto& [path, flags] : items) {
        DisplayRow r;
        r.path = path;
        r.nameFrom = nameStart(path);
        r.flags = flags;
        // An index into the kinds above. The alias flag is tested first, so a row with both flags
        // counts as a symbolic link; a row with neither is a plain text document.
        r.kind = (flags & RowIsAlias) ? 2 : (flags & RowFolderBundle) ? 1 : 0;
        rows.rows.push_back(r);
    }
    return rows;
}

QStringList namesOf(const DisplayRows& rows, const std::vector<qint32>& order) {
    QStringList out;
    for (qint32 i : order)
        out << rows.displayString(i);
    return out;
}

QStringList listedNames(const DisplayRows& rows, const ListingFilter& f) {
    // Room for every row, as a listing can at most hold them all. The callback answers false each
    // time, so the pass runs to its end.
    ListingBuffer buffer(rows.count());
    listRows(rows, f, buffer, [] { return false; });
    std::vector<qint32> order;
    for (qsizetype k = 0; k < buffer.count(); ++k)
        order.push_back(buffer.at(k));
    return namesOf(rows, order);
}

} // namespace

TEST(Listing, EachFilterByItself) {
    const quint8 V = RowVisible;
    const DisplayRows rows = madeRows({
        {"/Users/ann/report.txt", V},
        {"/home/bob/.profile", 0},
        {"/home/bob/link", V | RowIsAlias},
        {"/home/bob/.local/share/Trash/files/old.txt", V},
        {"/media/usb/.Trash-1000/files/gone.txt", V},
        {"/home/bob/.Trash", 0},
        {"/home/bob/notes.trash.bak", V},
        {"/home/bob/Documents/Contents/plan.txt", V},
        {"/home/bob/Music", V | RowFolderBundle},
        {"/home/bob/vanished.txt", V | RowGone}, // never listed again, whatever the filter
    });
    ListingFilter none;
    // old.txt lies below this folder and is left out as trash. gone.txt and .Trash lie elsewhere
    // and count as trash too, while notes.trash.bak merely has the word in its name and stays.
    none.homeTrash = "/home/bob/.local/share/Trash";
    // Ten rows less the three in the trash and the gone one. Hidden rows are listed unless a
    // filter says otherwise.
    const QStringList all{"report.txt", ".profile", "link", "notes.trash.bak", "plan.txt", "Music"};

    struct Case {
        const char* name;
        std::function<void(ListingFilter&)> set;
        QStringList want;
    };
    // The hidden and alias filters take two flags each. The first alone keeps just the matching
    // rows, and the second added to it turns the choice round: FIlterHidden lists .profile only,
    // with HideInvisible everything but .profile.
    const Case cases[] = {
        {"nothing set: all but the trash", [](ListingFilter&) {}, all},
        {"trash shown",
         [](ListingFilter& f) { f.ShowTrashItems = true; },
         {"report.txt", ".profile", "link", "old.txt", "gone.txt", ".Trash", "notes.trash.bak",
          "plan.txt", "Music"}},
        {"only hidden", [](ListingFilter& f) { f.FIlterHidden = true; }, {".profile"}},
        {"hide hidden",
         [](ListingFilter& f) { f.FIlterHidden = f.HideInvisible = true; },
         {"report.txt", "link", "notes.trash.bak", "plan.txt", "Music"}},
        {"only aliases", [](ListingFilter& f) { f.filterAlias = true; }, {"link"}},
        {"hide aliases",
         [](ListingFilter& f) { f.filterAlias = f.HideAlias = true; },
         {"report.txt", ".profile", "notes.trash.bak", "plan.txt", "Music"}},
        {"packages: none on Linux", [](ListingFilter& f) { f.HideBundles = true; }, all},
        {"name", [](ListingFilter& f) { f.text = "REPORT"; }, {"report.txt"}},
        {"name does not look at the path", [](ListingFilter& f) { f.text = "users"; }, {}},
        {"full path",
         [](ListingFilter& f) {
             // Type 1 searches the whole path, so "users" finds /Users/ann/report.txt in spite of
             // the capital. With the default type the same text finds nothing.
             f.text = "users";
             f.SearchType = 1;
         },
         {"report.txt"}},
        {"kind",
         [](ListingFilter& f) {
             // Type 2 searches the kind text. Music has the folder flag, which madeRows turns into
             // the kind "folder".
             f.text = "FOLDER";
             f.SearchType = 2;
         },
         {"Music"}},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so no setting leaks into the next one.
        ListingFilter f = none;
        c.set(f);
        EXPECT_EQ(listedNames(rows, f), c.want) << c.name;
    }
}

TEST(Duplicates, OrderAndFilters) {
    const quint8 V = RowVisible;
    struct Case {
        const char* name;
        QList<std::tuple<QString, quint8>> rows;
        std::function<void(ListingFilter&)> set;
        std::vector<qint32> want;
    };
    // The wanted order reads as if each later row brought along the first row of its name, and
    // only the last mention of an item stayed. For x in rows 0, 1 and 2 that is 0 1 0 2, which
    // leaves 1 0 2; for x y x y x it is 0 2 1 3 0 4, which leaves 2 1 3 0 4. Two rows with the
    // same path are one item, so 0 1 leaves 1.
    const Case cases[] = {
        {"no hits", {}, {}, {}},
        {"all names differ", {{"/a/x", V}, {"/a/y", V}}, {}, {}},
        {"two rows",
         {{"/a/x", V}, {"/b/y", V}, {"/c/q", V}, {"/d/r", V}, {"/e/s", V}, {"/f/x", V}},
         {},
         {0, 5}},
        {"a < b < c", {{"/a/x", V}, {"/b/x", V}, {"/c/x", V}}, {}, {1, 0, 2}},
        {"x y x y x",
         {{"/0/x", V}, {"/1/y", V}, {"/2/x", V}, {"/3/y", V}, {"/4/x", V}},
         {},
         {2, 1, 3, 0, 4}},
        {"letter case ignored in names", {{"/a/Readme", V}, {"/b/README", V}}, {}, {0, 1}},
        {"the same item twice is shown once", {{"/a/x", V}, {"/a/x", V}}, {}, {1}},
        {"paths that differ in case are two items", {{"/a/X", V}, {"/A/X", V}}, {}, {0, 1}},
        {"a first row filtered out is still shown",
         {{"/a/.x", 0}, {"/b/.x", V}},
         [](ListingFilter& f) { f.FIlterHidden = f.HideInvisible = true; },
         {0, 1}},
        {"no later row passes: not listed",
         {{"/a/x", V}, {"/b/x", 0}},
         [](ListingFilter& f) { f.FIlterHidden = f.HideInvisible = true; },
         {}},
        {"a gone row is no name's first row",
         {{"/a/x", V | RowGone}, {"/b/x", V}, {"/c/x", V}},
         {},
         {1, 2}},
        {"a gone later row is not listed", {{"/a/x", V}, {"/b/x", V | RowGone}}, {}, {}},
        {"filter text",
         {{"/a/x", V}, {"/b/x", V}, {"/a/y", V}, {"/c/y", V}},
         [](ListingFilter& f) {
             // Only row 3, /c/y, contains this text. Row 2 comes along as the first row named y,
             // though it does not pass the filter itself; no later x passes, so x is missing.
             f.text = "c/";
             f.SearchType = 1;
         },
         {2, 3}},
    };
    for (const Case& c : cases) {
        const DisplayRows rows = madeRows(c.rows);
        ListingFilter f;
        // Cases without a filter leave the function empty, and calling an empty std::function
        // throws.
        if (c.set) c.set(f);
        EXPECT_EQ(duplicateRows(rows, f, [] { return false; }), c.want) << c.name;
    }
}

namespace {
// The tree as indented lines: name, and "*" for a hit that is a file.
void dump(const node* n, int depth, QStringList& out) {
    for (const node* c : n->child) {
        // A "+" marks a hit that is not a file; a folder that is merely on the way to a hit gets
        // no mark.
        out << QString(depth * 2, ' ') + c->name() + (c->isterminal ? "*" : "") +
                   (c->isHit() && !c->isterminal ? "+" : "");
        dump(c, depth + 1, out);
    }
}
} // namespace

TEST(Tree, FoldersOnTheWayHitsAndLetterCase) {
    const quint8 V = RowVisible;
    // The folder /Users/a is inserted after two files in it, so its existing node must become a
    // hit and keep its children. Docs and docs, like q.txt and Q.txt, stay separate nodes. The
    // double slash in /d//e makes a node with an empty name, seen below as a line of four spaces.
    const DisplayRows rows = madeRows({
        {"/Users/a/x.txt", V},
        {"/Users/a/y.txt", V},
        {"/Users/a", V | RowFolderBundle},
        {"/c/Docs/p.txt", V},
        {"/c/docs/q.txt", V},
        {"/c/docs/Q.txt", V},
        {"/d//e", V},
    });
    ResultsTree tree;
    for (qint32 i = 0; i < rows.count(); ++i)
        ASSERT_TRUE(tree.insert(rows, i));
    QStringList lines;
    dump(tree.root(), 0, lines);
    EXPECT_EQ(lines, QStringList({"Disk", "  Users", "    a+", "      x.txt*", "      y.txt*",
                                  "  c", "    Docs", "      p.txt*", "    docs", "      q.txt*",
                                  "      Q.txt*", "  d", "    ", "      e*"}));
}

TEST(Tree, ManyChildrenFoundByName) {
    QList<std::tuple<QString, quint8>> items;
    for (int i = 0; i < 100; ++i)
        items.append({QString("/big/f%1").arg(i), RowVisible});
    // Each path goes through a node made by the first loop, which must be found again by its whole
    // name: f1 must not be taken for f10, and no second f1 may appear.
    for (int i = 0; i < 100; ++i)
        items.append({QString("/big/f%1/inner").arg(i), RowVisible});
    const DisplayRows rows = madeRows(items);
    ResultsTree tree;
    for (qint32 i = 0; i < rows.count(); ++i)
        tree.insert(rows, i);
    // The root's child is the volume, and the volume's child is the folder big.
    const node* big = tree.root()->child[0]->child[0];
    ASSERT_EQ(big->child.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(big->child[size_t(i)]->name(), QString("f%1").arg(i));
        ASSERT_EQ(big->child[size_t(i)]->child.size(), 1u);
    }
}

namespace {
// The tree as lines: depth, name, hit row and file flag.
void dumpAll(const node* n, int depth, QStringList& out) {
    for (const node* c : n->child) {
        // The hit number shows which row's data a node ended up with, so two trees with the same
        // names but a different winner among equal paths do not compare as equal.
        out << QStringLiteral("%1 %2 %3 %4")
                   .arg(depth)
                   .arg(c->name())
                   .arg(c->hit)
                   .arg(c->isterminal);
        dumpAll(c, depth + 1, out);
    }
}
} // namespace

// A long listing's tree, built in parts on several threads, is the tree of one insertion after
// another: same nodes, same order, the later row's data where paths meet.
TEST(Tree, BuiltInPartsAsOneInsertionAfterAnother) {
    QList<std::tuple<QString, quint8>> items;
    for (int i = 0; i < 150000; ++i) {
        // Runs of 37 rows share a folder, and the 900 folders come round again every 33300 rows,
        // so equal paths turn up far apart: for i = 16 and i = 33300 the path is /w/0/0/f16 both
        // times.
        const int folder = (i / 37) % 900;
        items.append({QString("/w/%1/%2/f%3").arg(folder % 7).arg(folder).arg(i % 53),
                      quint8(RowVisible | (i % 11 == 0 ? RowFolderBundle : 0))});
        // Adds 30 files beside the numbered folders. Multiples of 5000 are multiples of 4 too, so
        // the name is F0 each time, and /w/0, /w/1 and /w/2 get the same path ten times each,
        // spread over the whole list.
        if (i % 5000 == 0) items.append({QString("/w/%1/F%2").arg(i % 3).arg(i % 4), RowVisible});
    }
    const DisplayRows rows = madeRows(items);
    // Holds every row in row order, the sequence in which the first tree is filled. A different
    // order could change both the order of the children and the row that wins for a repeated path.
    ListingBuffer buffer(rows.count());
    for (qint32 i = 0; i < rows.count(); ++i)
        buffer.append(i);

    ResultsTree one;
    for (qint32 i = 0; i < rows.count(); ++i)
        one.insert(rows, i);
    ResultsTree parts;
    ASSERT_TRUE(buildTree(rows, buffer, parts, [] { return false; }));
    QStringList a, b;
    dumpAll(one.root(), 0, a);
    dumpAll(parts.root(), 0, b);
    ASSERT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
}
