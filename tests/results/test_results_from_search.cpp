// A real search over a real folder ends in a results window that lists its hits.
#include "../search/SearchTestSupport.h"

#include "platform/fw/Timer.h"
#include "results/WindowResults.h"

#include <QAbstractItemView>

#include <unistd.h>

using namespace search_test;

namespace {

// Runs a search end to end: a temporary folder is filled, the main window searches it for a name,
// and the results window that opens is driven until its listing is done, then compared by names,
// titles and tree root.
class ResultsFromSearch : public SearchHarness {};

QStringList listedNames(WindowResults* w) {
    QStringList out;
    const QAbstractItemModel* m = w->List()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->index(r, 0).data(results::NameRole).toString();
    out.sort();
    return out;
}

} // namespace

TEST_F(ResultsFromSearch, TheWindowListsTheHitsOfTheSearch) {
    const QString root = tmp.filePath("tree");
    writeFile(root + "/report-1.txt", 10);
    writeFile(root + "/sub/Report-2.md", 2048);
    writeFile(root + "/sub/other.txt", 1);
    ASSERT_EQ(::symlink("nowhere", QFile::encodeName(root + "/sub/report-link").constData()), 0);
    chosenFolder = root;
    window.rows = rowsOf({nameRow("report")});
    window.scope = kFolder;
    runSearch();

    const QList<WindowResults*> shown = resultsWindows();
    ASSERT_EQ(shown.size(), 1);
    WindowResults* w = shown.first();
    ASSERT_TRUE(QTest::qWaitFor(
        [w] {
            if (w->isImporting()) return false;
            emit w->addListBoxTimer()->Action();
            // Nothing may be listing yet when the import has just ended, so a quiet window is not
            // enough: one listing must also have been counted as finished.
            return !w->isListing() && w->listingsFinished() > 0;
        },
        10000));
    // The link is a hit though its target does not exist. The sort goes by character code, which
    // puts the capital R first.
    EXPECT_EQ(listedNames(w), QStringList({"Report-2.md", "report-1.txt", "report-link"}));
    EXPECT_EQ(w->windowTitle(), "3 items found.");
    EXPECT_TRUE(window.runOn && !window.stopOn);
    EXPECT_EQ(window.title, "Trovala");
    ASSERT_EQ(w->treeModel()->rowCount(), 1);
    EXPECT_EQ(w->treeModel()->index(0, 0).data().toString(), "Root");
}
