// The actions on a real results window: which rows each action takes on either page, what
// reaches the desktop (recorded), the real Trash under a temporary XDG_DATA_HOME with its
// refusals and messages, the preview's data source, the permissions popup and the path bar.
#include "platform/desktop/FileUri.h"
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/Recording.h"
#include "platform/desktop/Trash.h"
#include "platform/fw/Dialog.h"
#include "platform/paths/PathBytes.h"
#include "preferences/PrefWindow.h"
#include "resultviews/actions/MyPathControlMBS.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PermissionsPopup.h"
#include "resultviews/actions/PreviewWindow.h"
#include "resultviews/actions/WarningSheet.h"
#include "resultviews/actions/WindowActions.h"
#include "startup/ResultsLink.h"
#include "tests/platform/desktop/DesktopTestSupport.h"
#include "tests/platform/desktop/FakeFileManager.h"
#include "tests/results/ResultsTestSupport.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;
using platform::paths::toBytes;

namespace {

// Runs a results window's actions on items in a temporary tree and checks what came of them. A
// test writes its items, opens a window on them, selects rows on the list or tree page and
// launches an action; then it compares the recorded desktop calls, the collected dialog messages,
// the disk and the window's rows. Items are normally made before the window opens, because their
// sizes and kinds are read at that point. Delete starts a new listing, so tests wait for it to
// finish before they read the listed rows. The warning preference and dialog driver are
// program-wide, so the fixture puts them back.
class ActionsTest : public results_test::ResultsWindowTest {
protected:
    void SetUp() override {
        ResultsWindowTest::SetUp();
        ASSERT_TRUE(tree.ok());
        makeFolder(tree / "hits");
        makeFolder(tree / "data");
        // With the warning on, a Delete would wait for an answer to its sheet; the tests about the
        // sheet turn it on themselves.
        win::PrefWindow()->PrefShowWarning->setChecked(false);
        // Stands in for the person at each message dialog: the text is kept for the test to
        // compare and the action button is taken as pressed, so no dialog holds up a test.
        fw::setDialogDriver([this](const fw::MessageDialog& d) {
            messages << d.Message;
            return &d.ActionButton;
        });
    }
    void TearDown() override {
        fw::setDialogDriver({});
        win::PrefWindow()->PrefShowWarning->setChecked(true);
        // The preview window is shared between tests, so one left open would still be visible in
        // the next. It is null when no preview has been made.
        if (auto* w = PreviewWindow::existing()) w->close();
        ResultsWindowTest::TearDown();
    }

    // A window of real actions on `paths`, its first listing done.
    WindowResults* openWith(const QList<QByteArray>& paths) {
        results::ResultsServices s = services();
        s.actions = WindowActions::factory();
        auto* w = fw::Create<WindowResults>(hitsOfBytes(paths), s);
        EXPECT_TRUE(finish(w));
        return w;
    }
    // Appends one entry to each of the five arrays for every path, so one index means the same
    // item in all of them. lstat looks at a link itself: hits/alias gets size 0, no folder flag
    // and the alias flag, whatever it points to. A path that cannot be read is still a hit, with
    // size 0 and its flags false.
    static GlobalProperties::HitArrays hitsOfBytes(const QList<QByteArray>& paths) {
        GlobalProperties::HitArrays h;
        for (const QByteArray& p : paths) {
            struct stat st {};
            const bool ok = ::lstat(p.constData(), &st) == 0;
            h.FFiles << fromBytes(p);
            h.FFilesSize << (ok && S_ISREG(st.st_mode) ? qint64(st.st_size) : 0);
            h.FFilesisFolder << (ok && S_ISDIR(st.st_mode));
            h.FFilesIsBundle << false;
            h.FFilesIsAlias << (ok && S_ISLNK(st.st_mode));
        }
        return h;
    }

    // Selects the flat list's rows whose paths are among `paths`.
    static void selectList(WindowResults* w, const QList<QByteArray>& paths) {
        // The page is switched as well as the rows selected, because the actions take their rows
        // from the page in front.
        w->setPagesValue(0);
        QSet<QString> wanted;
        for (const QByteArray& p : paths)
            wanted.insert(fromBytes(p));
        // Rows are matched in the model's order, so the order of `paths` makes no difference. A
        // path that is not listed is passed over without a word; a test that depends on it has to
        // check the selection.
        const QAbstractItemModel* m = w->List()->model();
        w->List()->selectionModel()->clear();
        for (int r = 0; r < m->rowCount(); ++r)
            if (wanted.contains(m->index(r, 0).data(results::PathRole).toString()))
                w->List()->selectionModel()->select(m->index(r, 0), QItemSelectionModel::Select |
                                                                        QItemSelectionModel::Rows);
    }
    // Selects the tree's rows whose nodes `pick` takes, the tree unfolded.
    static void selectTree(WindowResults* w, const std::function<bool(const node*)>& pick) {
        w->setPagesValue(1);
        w->views().unfold(w->lb());
        w->lb()->selectionModel()->clear();
        const QAbstractItemModel* m = w->lb()->model();
        // A std::function, so that the lambda can call itself. Each node is judged on its own:
        // selecting a folder does not select what is in it, and a folder that is not picked is
        // still walked.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                if (pick(i.data(results::NodeRole).value<node*>()))
                    w->lb()->selectionModel()->select(i, QItemSelectionModel::Select |
                                                             QItemSelectionModel::Rows);
                walk(i);
            }
        };
        walk(QModelIndex());
    }
    // Matches by name alone, so nodes of one name in different folders are all taken. The node
    // without a parent is matched by the word Root and not by its own name.
    static std::function<bool(const node*)> named(const QStringList& names) {
        return [names](const node* n) {
            return n->parent ? names.contains(n->name()) : names.contains(QStringLiteral("Root"));
        };
    }

    TempTree tree;
    QStringList messages;
    // These stand in for the desktop. As members they are made before SetUp and last until after
    // TearDown, so an action launched anywhere in a test is recorded and not carried out.
    desktop::RecordingOpener opener;
    desktop::RecordingFileManager fileManager;
    desktop::RecordingTerminal terminal;
};

// hits/file.txt, hits/folder (a folder hit), hits/alias -> file.txt
TEST_F(ActionsTest, EachActionTakesItsRowsOnEitherPage) {
    writeBytes(tree / "hits/file.txt", "x");
    makeFolder(tree / "hits/folder");
    // The link's text is relative, so it resolves from the folder that holds the link.
    makeLink("file.txt", tree / "hits/alias");
    WindowResults* w =
        openWith({tree / "hits/file.txt", tree / "hits/folder", tree / "hits/alias"});
    const QString file = fromBytes(tree / "hits/file.txt");
    const QString folder = fromBytes(tree / "hits/folder");
    const QString alias = fromBytes(tree / "hits/alias");
    const QString hits = fromBytes(tree / "hits");
    // The actions hand over a link's resolved path, so the expected one is resolved the same way;
    // the two agree even if the temporary folder is itself reached through a link. realpath
    // allocates the string, which is freed once copied.
    char* real = ::realpath((tree / "hits/file.txt").constData(), nullptr);
    const QString target = fromBytes(QByteArray(real));
    ::free(real);
    const QString targetFolder = *desktop::parentFolder(target);

    // The list page takes every selected row; a link opens its target, reveals itself.
    selectList(w, {tree / "hits/folder", tree / "hits/alias"});
    w->actions().launchOpen();
    w->actions().launchReveal();
    w->actions().launchGetInfo();
    w->actions().launchTerminal();
    // The window's sorting decides which of the two rows comes first. The order is read back from
    // the window, and the expected lists are built to match it.
    const QStringList listFolderThenAlias = w->selectedPaths();
    ASSERT_EQ(listFolderThenAlias.size(), 2);
    const bool folderFirst = listFolderThenAlias.first() == folder;
    auto inRowOrder = [&](const QString& forFolder, const QString& forAlias) {
        return folderFirst ? QStringList{forFolder, forAlias} : QStringList{forAlias, forFolder};
    };
    EXPECT_EQ(opener.opened, inRowOrder(folder, target));
    // Reveal ran before Get Info, so both ShowItems calls come before both ShowItemProperties
    // calls. For the link, Reveal names the link and Get Info its target.
    EXPECT_EQ(fileManager.calls,
              inRowOrder("ShowItems " + folder, "ShowItems " + alias) +
                  inRowOrder("ShowItemProperties " + folder, "ShowItemProperties " + target));
    // The terminal opens in the folder that holds the item, even when the item is a folder:
    // hits/folder gives hits. The link gives the folder of its target.
    EXPECT_EQ(terminal.folders, inRowOrder(hits, targetFolder));

    // The tree page: the root and the folders on the way are skipped by all four; a plain
    // folder hit by Open and Reveal only.
    opener.opened.clear();
    fileManager.calls.clear();
    terminal.folders.clear();
    // Of these four rows only folder and file.txt are hits; Root and hits are just the way to
    // them.
    selectTree(w, named({"Root", "hits", "folder", "file.txt"}));
    w->actions().launchOpen();
    w->actions().launchReveal();
    w->actions().launchGetInfo();
    w->actions().launchTerminal();
    EXPECT_EQ(opener.opened, QStringList{file});
    EXPECT_EQ(fileManager.calls.filter(QStringLiteral("ShowItems ")),
              QStringList{"ShowItems " + file});
    // Two calls, for folder and file.txt; only their number is checked here.
    EXPECT_EQ(fileManager.calls.filter(QStringLiteral("ShowItemProperties ")).size(), 2);
    // Both hits lie directly in hits, so the same folder is opened twice: equal folders are not
    // merged.
    EXPECT_EQ(terminal.folders, (QStringList{hits, hits}));
    EXPECT_TRUE(messages.isEmpty());

    // Nothing selected: nothing happens.
    opener.opened.clear();
    w->lb()->selectionModel()->clear();
    w->actions().launchOpen();
    w->actions().launchQuickLook();
    EXPECT_TRUE(opener.opened.isEmpty());
    // Passes both when no preview window was ever made and when there is one that is hidden.
    EXPECT_EQ(PreviewWindow::existing() ? PreviewWindow::existing()->isVisible() : false, false);
}

TEST_F(ActionsTest, AGoneRowIsSkippedSilentlyAndRevealFallsBackToTheFolder) {
    writeBytes(tree / "hits/gone", "x");
    writeBytes(tree / "hits/stays", "x");
    WindowResults* w = openWith({tree / "hits/gone", tree / "hits/stays"});
    // Removed after the window opened, so its row is still there to select.
    ASSERT_EQ(::unlink((tree / "hits/gone").constData()), 0);
    selectList(w, {tree / "hits/gone", tree / "hits/stays"});
    fileManager.answer = false; // no file manager on the bus
    w->actions().launchReveal();
    w->actions().launchOpen();
    // The gone item leads to no call, not even one that fails; the call for hits/stays is recorded
    // although the file manager answers no.
    EXPECT_EQ(fileManager.calls, QStringList{"ShowItems " + fromBytes(tree / "hits/stays")});
    EXPECT_EQ(opener.opened,
              (QStringList{fromBytes(tree / "hits"), fromBytes(tree / "hits/stays")}))
        << "the folder shown for want of a file manager, then the item opened";
    EXPECT_TRUE(messages.isEmpty());

    // The same holds for the single-item calls: both counts stay where the selection left them, at
    // one and two.
    w->actions().Reveal(fromBytes(tree / "hits/gone"));
    w->actions().OpenItem(fromBytes(tree / "hits/gone"));
    EXPECT_EQ(fileManager.calls.size(), 1) << "nothing is sent for no item";
    EXPECT_EQ(opener.opened.size(), 2);
}

TEST_F(ActionsTest, PreviewCollectsTheSelectedItemsInRowOrder) {
    QList<QByteArray> paths;
    for (int i = 0; i < 10; ++i) {
        paths << tree / "hits/f" + QByteArray::number(i) + ".txt";
        writeBytes(paths.last(), "text " + QByteArray::number(i) + "\n");
    }
    makeLink("f0.txt", tree / "hits/link");
    paths << tree / "hits/link";
    WindowResults* w = openWith(paths);
    // Named out of order, so that the check of the row order below means something.
    selectList(w, {paths[9], paths[2], paths[5]});
    w->LeftClicked = 30;
    w->HeightClicked = 40;
    auto* actions = dynamic_cast<WindowActions*>(&w->actions());
    ASSERT_NE(actions, nullptr);
    actions->launchQuickLook();
    MyPreviewPanel* panel = actions->p();
    ASSERT_NE(panel, nullptr);
    QStringList items;
    // Asking by index is what turns a row into an item. An index without an item gives an empty
    // string, which would show up as a difference from the selected paths.
    for (int i = 0; i < panel->numberOfPreviewItems(); ++i)
        items << panel->previewItemAtIndex(i).value_or(QString());
    EXPECT_EQ(items, w->selectedPaths()) << "row order, whatever the selection order";
    EXPECT_EQ(panel->numberOfPreviewItems(), 3);
    // The clicked point is relative to the window, and the panel gets it moved by the window's
    // position: with the window at 100, a click at 30 gives 130.
    EXPECT_EQ(panel->Links, w->Left() + 30);
    EXPECT_EQ(panel->Hoogte, w->Top() + 40);
    EXPECT_TRUE(panel->IsLogo);
    EXPECT_EQ(PreviewWindow::shared()->dataSource(), panel);
    EXPECT_TRUE(PreviewWindow::shared()->isVisible());

    selectList(w, {tree / "hits/link"});
    actions->launchQuickLook();
    // The panel is asked for again, because the second launch replaced the one that `panel` points
    // to.
    ASSERT_NE(actions->p(), nullptr);
    EXPECT_EQ(PreviewWindow::shared()->dataSource(), actions->p()) << "the new one serves";
    ASSERT_EQ(actions->p()->files.size(), 1);
    EXPECT_NE(actions->p()->files.first(), fromBytes(tree / "hits/link")) << "the link's target";
    // Only the end is compared, as the target's path is a resolved one.
    EXPECT_TRUE(actions->p()->files.first().endsWith(u"/f0.txt"));
}

// A preview of many rows shows at once: each row becomes an item when the window comes to it.
TEST_F(ActionsTest, PreviewTakesEachRowOnlyWhenTheWindowComesToIt) {
    QList<QByteArray> paths;
    for (int i = 0; i < 10; ++i) {
        paths << tree / "hits/f" + QByteArray::number(i) + ".txt";
        writeBytes(paths.last(), "text\n");
    }
    makeLink("f0.txt", tree / "hits/link");
    paths << tree / "hits/link";
    WindowResults* w = openWith(paths);
    selectList(w, paths);
    // Removed after the selection was made, so eleven rows are handed to the preview although only
    // ten still have an item.
    ASSERT_EQ(::unlink(paths[4].constData()), 0); // gone since the search
    auto* actions = dynamic_cast<WindowActions*>(&w->actions());
    ASSERT_NE(actions, nullptr);
    actions->launchQuickLook();
    MyPreviewPanel* panel = actions->p();
    ASSERT_NE(panel, nullptr);
    PreviewWindow* window = PreviewWindow::shared();
    ASSERT_TRUE(window->isVisible());
    // Only the row being shown has been looked up, which keeps the opening quick however many rows
    // are selected.
    EXPECT_EQ(panel->files.size(), 1) << "one row resolved when the window first shows";
    auto* counter = window->findChild<QLabel*>(QStringLiteral("PreviewCounter"));
    ASSERT_NE(counter, nullptr);
    // The total still counts the gone row: nothing has looked at it yet.
    EXPECT_EQ(counter->text(), QStringLiteral("1 of 11"));

    // Twelve presses are more than the ten items need, so this also shows that a press on the last
    // item goes no further. Index 9 is then the tenth item: nine files and the link.
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(window->currentIndex(), 9) << "the gone row dropped out";
    EXPECT_EQ(counter->text(), QStringLiteral("10 of 10"));
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        if (i != 4) expected << fromBytes(paths[i]);
    // f0.txt is now in the list twice, once for itself and once as the link's target; the two are
    // not merged.
    expected << fromBytes(paths[0]); // the link's target
    EXPECT_EQ(panel->files, expected);
}

// --- Delete to the Trash.

class DeleteTest : public ActionsTest {
protected:
    QByteArray homeTrash() const { return tree / "data/Trash"; }
    // Points the home Trash at data/Trash in the temporary tree, so the user's own Trash is not
    // touched. It is made after the base class's `tree`, which it needs, and undone before the
    // tree goes.
    ScopedEnv data{"XDG_DATA_HOME", tree / "data"};
};

TEST_F(DeleteTest, AwkwardNamesGoToTheTrashAndTheirRowsFollow) {
    QList<QByteArray> paths;
    for (const QByteArray& name : awkwardNames()) {
        paths << tree / "hits/" + name;
        writeBytes(paths.last(), name);
    }
    // Two items of one name, and a dangling link.
    makeFolder(tree / "hits/other");
    // The awkward names include one like this already, so two items with the same last component
    // go to the Trash in one Delete.
    writeBytes(tree / "hits/other/-leading-dash", "the second of that name");
    paths << tree / "hits/other/-leading-dash";
    // The target does not exist: the link itself has to move, and anything that followed it would
    // find nothing.
    makeLink("nowhere", tree / "hits/dangling");
    paths << tree / "hits/dangling";
    writeBytes(tree / "hits/kept", "not selected");
    paths << tree / "hits/kept";

    WindowResults* w = openWith(paths);
    // Taken before the Delete, to show below that one Delete brings exactly one new listing,
    // however many rows it moved.
    const int listings = w->listingsFinished();
    QList<QByteArray> selected = paths;
    // hits/kept was added last, so this leaves it as the only row that is not selected.
    selected.removeLast();
    selectList(w, selected);
    w->actions().launchDelete();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(w->listingsFinished(), listings + 1) << "the window lists again";

    for (const QByteArray& p : selected)
        EXPECT_FALSE(exists(p)) << show(p);
    EXPECT_TRUE(exists(tree / "hits/kept")) << "nothing outside the selection is touched";
    EXPECT_EQ(entries(homeTrash() + "/files").size(), selected.size());
    EXPECT_TRUE(isSymlink(homeTrash() + "/files/dangling"));
    // Every moved row names the very place its item got in the Trash.
    QSet<QByteArray> places;
    // Goes through the window's full set of rows, which still holds those that moved to the Trash;
    // the list itself leaves them out.
    for (qsizetype i = 0; i < w->displayCount(); ++i) {
        const QByteArray p = toBytes(w->displayPath(i));
        if (p == tree / "hits/kept") continue;
        EXPECT_TRUE(p.startsWith(homeTrash() + "/files/")) << show(p);
        EXPECT_TRUE(exists(p)) << show(p);
        places.insert(p);
    }
    // A set drops repeats, so two rows that pointed to one place would make it smaller than the
    // selection.
    EXPECT_EQ(places.size(), selected.size()) << "two items of one name, two places";
    // Which of the two gets the plain name depends on the order they move in, so their contents
    // are sorted before they are compared.
    QByteArrayList dashes{readBytes(homeTrash() + "/files/-leading-dash"),
                          readBytes(homeTrash() + "/files/-leading-dash.2")};
    std::sort(dashes.begin(), dashes.end());
    EXPECT_EQ(dashes, (QByteArrayList{"-leading-dash", "the second of that name"}));
    // With Trash items hidden the list keeps only what stayed.
    EXPECT_EQ(listedPaths(w), QStringList{fromBytes(tree / "hits/kept")});
}

TEST_F(DeleteTest, RefusalsHaveTheirMessagesAndTheRestGoes) {
    writeBytes(tree / "hits/good", "x");
    // A folder of this name counts as a Trash wherever it lies, so what is inside is refused like
    // the items in the home Trash.
    makeFolder(tree / "hits/.Trash-1000");
    writeBytes(tree / "hits/.Trash-1000/in-a-trash", "x");
    makeFolder(homeTrash());
    makeFolder(homeTrash() + "/files");
    writeBytes(homeTrash() + "/files/trashed", "x");
    // Mounting may not be permitted where the test runs. In that case the test goes on without the
    // volume and says so at the end; the optional keeps the mount up until the test returns.
    std::optional<TmpfsMount> volume(std::in_place, tree / "volume");
    const bool mounted = volume->ok();
    QList<QByteArray> paths{tree / "hits/good", tree / "hits/.Trash-1000/in-a-trash",
                            homeTrash() + "/files/trashed"};
    if (mounted) {
        makeFolder(tree / "volume/ro");
        writeBytes(tree / "volume/locked", "x");
        paths << tree / "volume/locked"; // a volume itself is never listed
    }
    WindowResults* w = openWith(paths);
    // Rows inside a Trash are hidden otherwise and could not be selected, so they are switched on
    // and listed before the selection.
    w->ShowTrashItems = true;
    w->UpdateListing();
    ASSERT_TRUE(finish(w));
    if (mounted) {
        // Only now, when the file on the volume has been written and listed: from here on nothing
        // can be moved out of its folder.
        ASSERT_TRUE(volume->setReadOnly(true));
    }
    selectList(w, paths);
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));

    QStringList expected{QStringLiteral("in-a-trash is already in Trash\n\n"
                                        "You cannot remove items located in the Trash"),
                         QStringLiteral("trashed is already in Trash\n\n"
                                        "You cannot remove items located in the Trash")};
    if (mounted)
        expected << QStringLiteral("locked cannot be moved\n\n"
                                   "You may not move it out of its folder");
    // Both sides are sorted, as this test is about which messages appear and not about their
    // order.
    QStringList got = messages;
    got.sort();
    expected.sort();
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(exists(tree / "hits/good"));
    EXPECT_TRUE(exists(tree / "hits/.Trash-1000/in-a-trash"));
    EXPECT_TRUE(exists(homeTrash() + "/files/trashed"));
    if (mounted) {
        EXPECT_TRUE(exists(tree / "volume/locked"));
        // A refused item keeps its path, so its row is still found by it.
        EXPECT_EQ(w->displayRowOf(fromBytes(tree / "volume/locked")) >= 0, true);
        // Made writable again before the mount and the tree are taken down.
        ASSERT_TRUE(volume->setReadOnly(false));
    } else {
        std::cout << "[ NOTE ] no tmpfs could be mounted: volume refusals not exercised\n";
    }
}

TEST_F(DeleteTest, TreeRowsThatAreNoHitsAreRefusedByName) {
    // A name that turns the text around it is shown as the rows show it.
    const QByteArray turning = "invoice\xe2\x80\xae"
                               "fdp.sh";
    makeFolder(tree / "hits/" + turning);
    writeBytes(tree / "hits/" + turning + "/a", "x");
    WindowResults* w = openWith({tree / "hits/" + turning + "/a"});
    // Selects the whole way down to the hit. Only `a` is a hit, so the other three rows each bring
    // a message while `a` still goes.
    selectTree(w, named({"Root", "hits", fromBytes(turning), "a"}));
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    // Each message names its row as displayed: the turning character U+202E appears as U+FFFD. The
    // rows read Root, hits, the folder, a; taken from the bottom, the refusals come as folder,
    // hits, Root.
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("\"invoice\uFFFDfdp.sh\" is not a hit item.\n\n"
                                          "You can only delete 'hit items'"),
                           "\"hits\" is not a hit item.\n\nYou can only delete 'hit items'",
                           "\"Root\" is not a hit item.\n\nYou can only delete 'hit items'"}))
        << "from the last row to the first";
    EXPECT_FALSE(exists(tree / "hits/" + turning + "/a"));
}

TEST_F(DeleteTest, ARefusedTreeRowIsNamedAsTheRowShowsIt) {
    // The literal is split after \xae because the f that follows would be read as another hex
    // digit of the escape.
    makeFolder(tree / "hits/invoice\xe2\x80\xae"
                      "fdp.sh");
    writeBytes(tree / "hits/invoice\xe2\x80\xae"
                      "fdp.sh/a",
               "x");
    WindowResults* w = openWith({tree / "hits/invoice\xe2\x80\xae"
                                        "fdp.sh/a"});
    // The node's own name still holds U+202E, so that is what the selection looks for; only the
    // message below has the replacement character.
    selectTree(w, named({QStringLiteral("invoice\u202E"
                                        "fdp.sh")}));
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(messages, QStringList{QStringLiteral("\"invoice\uFFFD"
                                                   "fdp.sh\" is not a hit "
                                                   "item.\n\nYou can only delete 'hit items'")});
}

TEST_F(DeleteTest, AnItemThatCannotMoveKeepsItsRowWithOneMessage) {
    // The folder that holds the Trash cannot go into it.
    writeBytes(tree / "data/inside", "x");
    writeBytes(tree / "hits/goes", "x");
    WindowResults* w = openWith({tree / "data", tree / "hits/goes"});
    selectList(w, {tree / "data", tree / "hits/goes"});
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    // One message for the two rows: hits/goes moves without any.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"data stayed where it is\n\n"))
        << messages.first().toStdString();
    EXPECT_TRUE(exists(tree / "data/inside"));
    EXPECT_GE(w->displayRowOf(fromBytes(tree / "data")), 0) << "its row keeps its path";
    // hits/goes is now in the Trash and so left out of the list, which leaves the row that could
    // not move.
    EXPECT_EQ(listedPaths(w), QStringList{fromBytes(tree / "data")});
}

// Makes `name` under a chain of folders below `top` whose whole path is longer than the system
// takes in one call; returns that path.
QByteArray makeDeepFile(const QByteArray& top, const QByteArray& name) {
    // 200 bytes fits in one name, so a chain of these makes a long path out of few folders.
    const QByteArray folder(200, 'd');
    QByteArray path = top;
    int fd = ::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Each level adds 201 bytes, and the loop stops once the path is longer than PATH_MAX. With
    // 4096 and a `top` of 30 bytes, 20 levels give 4050, which still fits, and the 21st gives
    // 4251.
    while (fd >= 0 && path.size() <= PATH_MAX) {
        ::mkdirat(fd, folder.constData(), 0700);
        // Opened relative to the folder above, so the system is only ever handed one short name
        // and never the whole path. A mkdirat that failed shows up here as -1, which ends the
        // loop.
        const int next = ::openat(fd, folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
        path += '/' + folder;
    }
    const int file =
        fd < 0 ? -1 : ::openat(fd, name.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (file >= 0) ::close(file);
    if (fd >= 0) ::close(fd);
    // An empty path means that some step failed; the caller has to check for it.
    return file >= 0 ? path + '/' + name : QByteArray();
}

// Takes away what makeDeepFile made below `top`, which a removal by whole paths cannot reach.
void removeDeepFile(const QByteArray& top, const QByteArray& name) {
    const QByteArray folder(200, 'd');
    // Holds one descriptor for each level, from `top` down. The first open that fails adds the -1
    // that ends the loop, and it is taken off again below; if `top` itself cannot be opened, the
    // vector ends up empty and nothing is removed.
    std::vector<int> fds{::open(top.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    while (fds.back() >= 0)
        fds.push_back(::openat(fds.back(), folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    fds.pop_back();
    // The file goes first, since a folder can only be removed when it is empty.
    if (!fds.empty()) ::unlinkat(fds.back(), name.constData(), 0);
    // Works upwards: closes the deepest folder, then removes it by name through the descriptor of
    // the one above. `top` is the first entry and has none above it, so it is closed but stays.
    while (!fds.empty()) {
        ::close(fds.back());
        fds.pop_back();
        if (!fds.empty()) ::unlinkat(fds.back(), folder.constData(), AT_REMOVEDIR);
    }
}

TEST_F(DeleteTest, AHitOutOfReachStaysAndIsNamed) {
    // A path too long to be handed over whole: it cannot go, and saying nothing would pass
    // for success.
    const QByteArray deep = makeDeepFile(tree / "hits", "deep.txt");
    // Without the deep file the rest of the test would prove nothing.
    ASSERT_FALSE(deep.isEmpty());
    writeBytes(tree / "hits/goes", "x");
    WindowResults* w = openWith({deep, tree / "hits/goes"});
    selectList(w, {deep, tree / "hits/goes"});
    // Shows that the long path is listed and selected, so that its message comes from the Delete
    // and not from a row that was missed.
    ASSERT_EQ(w->selectedPaths().size(), 2);
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(u"deep.txt stayed where it is\n\n"))
        << messages.first().toStdString();
    EXPECT_FALSE(exists(tree / "hits/goes"));
    EXPECT_GE(w->displayRowOf(fromBytes(deep)), 0) << "its row keeps its path";
    // Done here by descriptors, before the tree is taken down.
    removeDeepFile(tree / "hits", "deep.txt");
}

// A hit replaced after the search, by another file or by a folder of files, is not the item
// the window shows: it stays where it is, keeps its row, and the message names it.
TEST_F(DeleteTest, AHitReplacedSinceTheSearchStaysAndIsNamed) {
    writeBytes(tree / "hits/report.pdf", "found");
    writeBytes(tree / "hits/notes", "found");
    writeBytes(tree / "hits/goes", "x");
    const QList<QByteArray> paths{tree / "hits/report.pdf", tree / "hits/notes",
                                  tree / "hits/goes"};
    WindowResults* w = openWith(paths);
    // The found items are set aside, so that no new item can take their inodes.
    ASSERT_EQ(::rename((tree / "hits/report.pdf").constData(), (tree / "a1").constData()), 0);
    // The path is the same and an ordinary file is there again, so a check of the path alone would
    // see no difference.
    writeBytes(tree / "hits/report.pdf", "another");
    ASSERT_EQ(::rename((tree / "hits/notes").constData(), (tree / "a2").constData()), 0);
    makeFolder(tree / "hits/notes");
    // Had the folder gone to the Trash in place of the found file, these would have gone with it;
    // they are counted below.
    for (int i = 0; i < 50; ++i)
        writeBytes(tree / "hits/notes/f" + QByteArray::number(i), "x");

    selectList(w, paths);
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    // Several items share one message, each with its reason in brackets. They are named from the
    // last row up: the rows are report.pdf, notes, goes, so notes comes before report.pdf.
    EXPECT_EQ(messages, QStringList{"2 items stayed where they are:\n"
                                    "\nnotes (replaced since it was found)"
                                    "\nreport.pdf (replaced since it was found)"
                                    "\n\nThey could not be moved to the Trash"});
    EXPECT_FALSE(exists(tree / "hits/goes"));
    EXPECT_EQ(readBytes(tree / "hits/report.pdf"), "another");
    EXPECT_EQ(entries(tree / "hits/notes").size(), 50);
    // Neither replacement reached the Trash, not even for a moment that left a copy there.
    EXPECT_EQ(entries(homeTrash() + "/files"), QByteArrayList{"goes"});
    EXPECT_EQ(listedPaths(w),
              (QStringList{fromBytes(tree / "hits/report.pdf"), fromBytes(tree / "hits/notes")}))
        << "their rows keep their paths";

    messages.clear();
    // A second Delete of the same row is refused again: the failed one did not take the new file
    // for the found one. With a single item the message has its own wording, with the reason as a
    // sentence.
    selectList(w, {tree / "hits/report.pdf"});
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(messages, QStringList{"report.pdf stayed where it is\n\n"
                                    "It is not the item that was found: another has taken its "
                                    "place since"});
    EXPECT_TRUE(exists(tree / "hits/report.pdf"));
}

// Each hit is checked when its turn comes, just before it moves: one that goes while earlier
// ones move is named as gone, never handed to the Trash.
TEST_F(DeleteTest, EachHitIsCheckedWhenItsTurnComes) {
    writeBytes(tree / "hits/a", "x");
    writeBytes(tree / "hits/b", "x");
    WindowResults* w = openWith({tree / "hits/a", tree / "hits/b"});
    selectList(w, {tree / "hits/a", tree / "hits/b"});
    // Takes the place of the real Trash from here to the end of the test, and keeps the paths it
    // is given, one list for each call.
    desktop::RecordingTrash trash;
    // Runs while b is being moved and removes a, whose turn is still to come. It reports each item
    // as moved to a made-up place, but b itself stays on the disk.
    trash.moveFor = [&](const QList<desktop::TrashItem>& items) {
        ::unlink((tree / "hits/a").constData());
        QList<desktop::TrashOutcome> out;
        for (const desktop::TrashItem& item : items)
            out << desktop::TrashOutcome{
                item.path, true, "/trash/files/" + desktop::lastComponent(item.path), 0, false};
        return out;
    };
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    // A single call with b alone: had both been checked up front, a would have been handed over
    // too.
    EXPECT_EQ(trash.calls, QList<QStringList>{{fromBytes(tree / "hits/b")}})
        << "the last row first, moved before the next was looked at";
    EXPECT_EQ(messages,
              QStringList{"a is no longer there\n\nIt was moved or deleted since it was found"});
}

// A folder whose row comes after the hits inside it still goes first, as soon as the first of
// them has its turn; they are checked where it took them, by the names they were found by.
TEST_F(DeleteTest, AFolderGoesBeforeTheHitsInsideItsRowsStillInOrder) {
    const QByteArray folder = tree / "hits/folder";
    makeFolder(folder);
    makeFolder(folder + "/.Trash-1000");
    writeBytes(folder + "/.Trash-1000/in-a-trash", "x");
    writeBytes(folder + "/b", "b");
    writeBytes(folder + "/gone", "x");
    writeBytes(tree / "hits/other", "x");
    // This is the row order. Delete starts at the bottom, so it meets other first, then three hits
    // inside the folder, and the folder's own row last.
    const QList<QByteArray> paths{folder, folder + "/.Trash-1000/in-a-trash", folder + "/b",
                                  folder + "/gone", tree / "hits/other"};
    WindowResults* w = openWith(paths);
    // The row under .Trash-1000 is hidden otherwise and could not be selected.
    w->ShowTrashItems = true;
    w->UpdateListing();
    ASSERT_TRUE(finish(w));
    ASSERT_EQ(::unlink((folder + "/gone").constData()), 0);
    selectList(w, paths);
    desktop::RecordingTrash trash;
    // Passes each call on to the real Trash while still recording it. The recorder has to be taken
    // out for that moment, or desktop::trash() would return it and call this function again
    // without end; it is put back for the next call.
    trash.moveFor = [&trash](const QList<desktop::TrashItem>& items) {
        desktop::setTrash(nullptr);
        const QList<desktop::TrashOutcome> out = desktop::trash().moveToTrash(items);
        desktop::setTrash(&trash);
        return out;
    };
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));

    const QString place = fromBytes(homeTrash() + "/files/folder");
    // After other comes gone, which lies in the selected folder, so the folder is moved at that
    // point. The hits inside are not sent again, which leaves two calls for five selected rows.
    EXPECT_EQ(trash.calls,
              (QList<QStringList>{{fromBytes(tree / "hits/other")}, {fromBytes(folder)}}))
        << "what lay in the folder went with it";
    // The folder took both of these with it or had already lost them, yet each still gets its own
    // message: one is refused for the Trash folder it was found in, the other was missing before
    // the Delete.
    EXPECT_EQ(messages,
              (QStringList{"in-a-trash is already in Trash\n\n"
                           "You cannot remove items located in the Trash",
                           "gone is no longer there\n\nIt was moved or deleted since it was "
                           "found"}));
    // b went along inside the folder, and its row below has the new path to match. The refused
    // item's row follows too, since its file moved with the folder all the same.
    EXPECT_EQ(readBytes(toBytes(place) + "/b"), "b");
    EXPECT_GE(w->displayRowOf(place + "/b"), 0);
    EXPECT_GE(w->displayRowOf(place + "/.Trash-1000/in-a-trash"), 0);
    // The missing hit has no new place, so its row keeps the old path and is marked as gone.
    const qsizetype gone = w->displayRowOf(fromBytes(folder + "/gone"));
    ASSERT_GE(gone, 0);
    EXPECT_TRUE(w->display().at(gone).gone()) << "no listing shows it again";
}

// A file removed and made again at its path often gets the same inode: its birth time tells
// it from the one found.
TEST_F(DeleteTest, AHitMadeAnewOnItsInodeStays) {
    const QByteArray item = tree / "hits/a";
    writeBytes(item, "found");
    struct stat found {};
    ASSERT_EQ(::lstat(item.constData(), &found), 0);
    WindowResults* w = openWith({item});
    // Only asks whether this file system gives a birth time. Without one, a file remade on the
    // same inode could not be told apart, so the test skips.
    const auto seen = desktop::identityAt(fromBytes(item));
    ASSERT_TRUE(seen);
    if (!seen->birthNs) GTEST_SKIP() << "this file system keeps no birth time";
    QThread::msleep(20); // a new birth time, however coarse the file system's clock
    bool sameInode = false;
    // Made again at once, before anything else takes the freed inode.
    for (int attempt = 0; attempt < 200 && !sameInode; ++attempt) {
        // Removing and writing again often hands out the inode just freed, but nothing promises
        // it, so this is tried up to 200 times and the test skips if it never happens.
        ASSERT_EQ(::unlink(item.constData()), 0);
        writeBytes(item, "made anew");
        struct stat now {};
        ASSERT_EQ(::lstat(item.constData(), &now), 0);
        sameInode = now.st_ino == found.st_ino;
    }
    if (!sameInode) GTEST_SKIP() << "the file system gave the inode to no new file";
    selectList(w, {item});
    w->actions().launchDelete();
    ASSERT_TRUE(finish(w));
    EXPECT_EQ(messages, QStringList{"a stayed where it is\n\n"
                                    "It is not the item that was found: another has taken its "
                                    "place since"});
    // The new contents are still at the path: the file was refused by its birth time although path
    // and inode both match.
    EXPECT_EQ(readBytes(item), "made anew");
}

// A Delete while the window lists again leaves the listing the rows it started with: one copy
// of them, however many rows change.
TEST_F(DeleteTest, ADeleteWhileTheWindowListsCopiesTheRowsOnce) {
    QList<QByteArray> paths;
    QStringList names{"Root"};
    for (int i = 0; i < 6; ++i) {
        paths << tree / "hits/f" + QByteArray::number(i);
        writeBytes(paths.last(), "x");
        names << "f" + QString::number(i);
    }
    WindowResults* w = openWith(paths);
    // f5 goes after the search, so the Delete has one row to mark as gone besides the five to
    // move.
    ASSERT_EQ(::unlink(paths.last().constData()), 0);
    // Takes the root row as well as the six hits. The root is no hit, so it is sure to bring up a
    // message.
    selectTree(w, named(names));
    // The message for the root row lets a relisting start, held until it is stopped.
    std::atomic<bool> held{false};
    // Only the first pass to arrive is held, as exchange() returns the old value: false the first
    // time, true after that. It waits until the window asks the listing to stop, so that the rows
    // change while a listing has them in use.
    results::testing::setPassHook([w, &held] {
        if (held.exchange(true)) return;
        while (!w->QuitProcessing)
            QThread::msleep(1);
    });
    // Replaces the fixture's driver, to start a listing from inside the Delete. The check keeps a
    // second message from starting another on top of it.
    fw::setDialogDriver([this, w](const fw::MessageDialog& d) {
        messages << d.Message;
        if (!w->isListing()) w->UpdateListing();
        return &d.ActionButton;
    });
    // Counts copies of the window's rows; the Delete below changes six of them but may add only
    // one copy.
    const int copies = w->displayCopies();
    w->actions().launchDelete();
    // Taken away before the wait, so the listing that follows the Delete runs freely.
    results::testing::setPassHook({});
    ASSERT_TRUE(finish(w));
    EXPECT_TRUE(held);
    EXPECT_EQ(w->displayCopies(), copies + 1);
    // One message refuses the root row and one names f5 as gone.
    EXPECT_EQ(messages.size(), 2) << messages.join(u'|').toStdString();
    // Stops before the last path, which is f5 and never reached the Trash.
    for (qsizetype i = 0; i + 1 < paths.size(); ++i)
        EXPECT_GE(w->displayRowOf(fromBytes(homeTrash() + "/files/f" + QByteArray::number(i))), 0)
            << i;
    const qsizetype gone = w->displayRowOf(fromBytes(paths.last()));
    ASSERT_GE(gone, 0);
    EXPECT_TRUE(w->display().at(gone).gone()) << "no listing shows it again";
}

// A folder and hits inside it, deleted together, go to the Trash as one folder, whichever
// row comes first; every row inside it, selected or not, follows it into the Trash.
TEST_F(DeleteTest, HitsInsideADeletedFolderGoWithIt) {
    const struct {
        const char* name;
        bool innerFirst;
    } cases[] = {{"f1", true}, {"f2", false}};
    // Outside the loop, since both rounds list this file and neither selects it.
    writeBytes(tree / "hits/other", "x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const QByteArray folder = tree / "hits/" + c.name;
        makeFolder(folder);
        writeBytes(folder + "/b.txt", "b");
        writeBytes(folder + "/c.txt", "c");
        QList<QByteArray> paths{folder + "/b.txt", folder + "/c.txt"};
        // With the inner hit first the rows are b.txt, folder, c.txt, other; in the second round
        // they are folder, b.txt, c.txt, other. Both must end alike.
        if (c.innerFirst)
            paths.insert(1, folder);
        else
            paths.prepend(folder);
        paths << tree / "hits/other";
        WindowResults* w = openWith(paths);
        // c.txt is left out on purpose: its row has to follow the folder without being selected.
        selectList(w, {folder, folder + "/b.txt"});
        w->actions().launchDelete();
        ASSERT_TRUE(finish(w));

        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
        const QByteArray place = homeTrash() + "/files/" + c.name;
        EXPECT_FALSE(exists(folder));
        EXPECT_EQ(readBytes(place + "/b.txt"), "b") << "it went inside its folder";
        // The folder's row is looked up by its new place and must give that same path back.
        EXPECT_EQ(toBytes(w->displayPath(w->displayRowOf(fromBytes(place)))), place);
        for (const QByteArray& inner : {QByteArray("/b.txt"), QByteArray("/c.txt")})
            EXPECT_GE(w->displayRowOf(fromBytes(place + inner)), 0) << inner.constData();
        // Rows in the Trash are hidden, so the one file outside the folder is what the list still
        // shows.
        EXPECT_EQ(listedPaths(w), QStringList{fromBytes(tree / "hits/other")});
    }
}

// Hits that vanished after the search are named, and their rows leave the window for good.
TEST_F(DeleteTest, HitsGoneBeforeDeleteAreNamedAndTheirRowsGo) {
    // One missing hit gets its own sentence; with two, a single message lists them from the last
    // row up, b before a.
    const struct {
        const char* folder;
        QByteArrayList gone;
        QString message;
    } cases[] = {
        {"one", {"a"}, "a is no longer there\n\nIt was moved or deleted since it was found"},
        {"two",
         {"a", "b"},
         "2 items are no longer there:\n\nb\na\n\nThey were moved or deleted since they were "
         "found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        messages.clear();
        // A folder for each round, so that equal file names do not meet in hits.
        const QByteArray folder = tree / "hits/" + c.folder;
        makeFolder(folder);
        QList<QByteArray> paths;
        for (const char* name : {"a", "b", "c"}) {
            paths << folder + '/' + name;
            writeBytes(paths.last(), name);
        }
        WindowResults* w = openWith(paths);
        // Removed once the window has its hits; c stays in both rounds and must still go to the
        // Trash.
        for (const QByteArray& name : c.gone)
            ASSERT_EQ(::unlink((folder + '/' + name).constData()), 0);
        w->ShowTrashItems = true; // what went to the Trash stays listed; what is gone does not
        selectList(w, paths);
        w->actions().launchDelete();
        ASSERT_TRUE(finish(w));

        EXPECT_EQ(messages, QStringList{c.message});
        EXPECT_FALSE(exists(folder + "/c"));
        // Three hits less the missing ones: two move in the first round, one in the second.
        const qsizetype moved = paths.size() - c.gone.size();
        ASSERT_EQ(listedPaths(w).size(), moved);
        // Only the start of the path is checked, because both rounds send a file called c and the
        // second must get another name in the same Trash.
        for (const QString& p : listedPaths(w))
            EXPECT_TRUE(toBytes(p).startsWith(homeTrash() + "/files/")) << p.toStdString();
        w->setPagesValue(1);
        w->views().unfold(w->lb());
        const QAbstractItemModel* m = w->lb()->model();
        int hitsInTree = 0;
        // Counts just the hits: the folders that lead to them are nodes of the tree as well.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex i = m->index(r, 0, parent);
                if (const node* n = i.data(results::NodeRole).value<node*>(); n && n->isHit())
                    ++hitsInTree;
                walk(i);
            }
        };
        walk(QModelIndex());
        EXPECT_EQ(hitsInTree, moved) << "the tree keeps only the hits that went to the Trash";
    }
}

TEST_F(DeleteTest, TheSheetAsksFirstAndEscapeOrCloseCancels) {
    writeBytes(tree / "hits/a", "x");
    WindowResults* w = openWith({tree / "hits/a"});
    selectList(w, {tree / "hits/a"});
    // The fixture turned the warning off; from here on a Delete waits for the sheet to be
    // answered.
    win::PrefWindow()->PrefShowWarning->setChecked(true);
    const int listings = w->listingsFinished();
    for (const auto& cancel : std::vector<std::function<void(WarningSheet*)>>{
             [](WarningSheet* s) { QTest::keyClick(s, Qt::Key_Escape); },
             [](WarningSheet* s) { s->close(); },
             [](WarningSheet* s) { s->PushButton2()->click(); }}) {
        // Put back to false each time, so that a true afterwards comes from this round and not
        // from the one before.
        GlobalProperties::canceling = false;
        // Queued first, because launchDelete() does not return until the sheet is answered.
        // Finding exactly one sheet also shows that the earlier rounds left none behind.
        QTimer::singleShot(0, w, [w, cancel] {
            const auto sheets = w->findChildren<WarningSheet*>();
            ASSERT_EQ(sheets.size(), 1);
            cancel(sheets.first());
        });
        w->actions().launchDelete();
        EXPECT_TRUE(exists(tree / "hits/a"));
        EXPECT_TRUE(GlobalProperties::canceling);
        EXPECT_EQ(w->listingsFinished(), listings) << "nothing is listed again";
        EXPECT_FALSE(w->isListing());
    }
    // The same Delete with OK, to show that the three cancelled ones left the selection as it was
    // and did not block a later one.
    QTimer::singleShot(0, w,
                       [w] { w->findChildren<WarningSheet*>().first()->PushButton1()->click(); });
    w->actions().launchDelete();
    // Checked without waiting for a listing: the item has been moved by the time launchDelete()
    // returns.
    EXPECT_FALSE(exists(tree / "hits/a"));
    EXPECT_FALSE(GlobalProperties::canceling);
}

TEST_F(DeleteTest, RowsSelectedOnlyOnTheOtherPageDoNothing) {
    writeBytes(tree / "hits/a", "x");
    WindowResults* w = openWith({tree / "hits/a"});
    // The selection is made on the tree page and stays there when the list page comes to the
    // front, where nothing is selected.
    selectTree(w, named({"a"}));
    w->setPagesValue(0);
    const int listings = w->listingsFinished();
    win::PrefWindow()->PrefShowWarning->setChecked(true); // a sheet would hang the test
    w->actions().launchDelete();
    EXPECT_TRUE(exists(tree / "hits/a"));
    EXPECT_EQ(w->listingsFinished(), listings);
    EXPECT_FALSE(w->isListing());
}

// --- The popup and the path bar.

TEST_F(ActionsTest, OnePopupAtATimeAndItFadesAway) {
    writeBytes(tree / "hits/a", "x");
    writeBytes(tree / "hits/b", "x");
    WindowResults* w = openWith({tree / "hits/a", tree / "hits/b"});
    w->actions().HidePopup(); // none shown: nothing happens
    EXPECT_TRUE(w->m.isNull());

    w->actions().ShowPermissions(100, 300, fromBytes(tree / "hits/a"));
    // A QPointer turns null when its popup is deleted, so the popup can still be asked about after
    // the window has let go of it.
    QPointer<PermissionsPopup> first = qobject_cast<PermissionsPopup*>(w->m.data());
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->text().startsWith("Owner: " + desktop::userName(::geteuid())));
    // The height is given from the bottom edge and turned round for the popup: in a content area
    // 500 high, 300 from the bottom is 200 from the top.
    EXPECT_EQ(first->point(), QPoint(100, w->content()->height() - 300)) << "y from the bottom";

    w->actions().ShowPermissions(120, 200, fromBytes(tree / "hits/b"));
    QPointer<PermissionsPopup> second = qobject_cast<PermissionsPopup*>(w->m.data());
    ASSERT_NE(second, nullptr);
    // Holds whether the first popup has been deleted already or is hidden and waiting for it.
    EXPECT_FALSE(first && first->isVisible()) << "the first goes at once";
    EXPECT_EQ(first.isNull() ? nullptr : first->fade(), nullptr) << "without a fade";

    // A path with no item gives no text to show, and the popup on screen is not taken down for it.
    w->actions().ShowPermissions(120, 200, fromBytes(tree / "hits/not-there"));
    EXPECT_EQ(w->m.data(), second.data()) << "no item: the popup shown stays";

    w->actions().HidePopup();
    // The window lets go of the popup at once, while the popup itself lives on until its fade is
    // over.
    EXPECT_TRUE(w->m.isNull());
    ASSERT_TRUE(second);
    ASSERT_NE(second->fade(), nullptr);
    // Jumps to the end of the fade in place of waiting for it; reaching the end is what asks for
    // the popup's deletion.
    second->fade()->setCurrentTime(second->fade()->duration());
    // A deletion asked for with deleteLater waits for an event loop, and none is running here, so
    // those events are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST_F(ActionsTest, ThePathBarFollowsTheSelectedFolder) {
    writeBytes(tree / "hits/a", "x");
    WindowResults* w = openWith({tree / "hits/a"});
    auto* bar = qobject_cast<MyPathControlMBS*>(w->npath.data());
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->File()) << "empty before any click";
    // The bar sits inside the window's bottom bar and not beside it.
    EXPECT_EQ(bar->parentWidget(), w->infobar());
    w->actions().setSelectedFolder(fromBytes(tree / "hits"));
    EXPECT_EQ(bar->File(), fromBytes(tree / "hits"));
    EXPECT_EQ(w->SelectedFolder, fromBytes(tree / "hits"));
    // The bar shows one component for each step of the path, and the last is the selected folder
    // itself.
    EXPECT_EQ(bar->componentPaths().last(), fromBytes(tree / "hits"));
    // An empty path clears the bar, which is then as it was before the first click.
    w->actions().setSelectedFolder(QString());
    EXPECT_FALSE(bar->File());
}

} // namespace

namespace {

// The whole road to a file manager on the (private) session bus, no recording form between.
class BusActionsTest : public results_test::ResultsWindowTest {};

TEST_F(BusActionsTest, RevealAndGetInfoReachTheFileManagerOnTheBus) {
    // Has to be on the bus before the actions run, since it is what answers them.
    FakeFileManager service;
    ASSERT_TRUE(service.ok());
    TempTree tree;
    // The semicolon and the byte \xff, which is not valid UTF-8, both have to survive the way into
    // a URI and across the bus.
    writeBytes(tree / "semi;colon \xff", "x");
    const QString path = fromBytes(tree / "semi;colon \xff");
    results::ResultsServices s = services();
    s.actions = WindowActions::factory();
    auto* w = fw::Create<WindowResults>(results_test::hitsOf({path}), s);
    ASSERT_TRUE(finish(w));
    w->List()->selectionModel()->select(w->List()->model()->index(0, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->actions().launchReveal();
    w->actions().launchGetInfo();
    // The URI is built from the same path the window was given, so a byte lost inside the window
    // would show as a difference.
    const QString uri = QString::fromLatin1(desktop::fileUri(path));
    EXPECT_EQ(service.calls(),
              (QStringList{"ShowItems " + uri + " ", "ShowItemProperties " + uri + " "}));
}

} // namespace

namespace {

TEST(ActionsWiring, EveryResultsWindowGetsTheRealActions) {
    // Must come before defaultServices(), which is then expected to hold the actions that this
    // puts in place.
    startup::wireResults();
    const results::ResultsServices services = results::defaultServices();
    ASSERT_TRUE(services.actions);
    // No hits are needed: the window gets its actions when it is made.
    WindowResults* w = fw::Create<WindowResults>(GlobalProperties::HitArrays{}, services);
    EXPECT_NE(dynamic_cast<WindowActions*>(&w->actions()), nullptr);
    w->close();
}

} // namespace
