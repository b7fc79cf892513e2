// Pictures of a results window with a few hundred real hits: as listed, filtered by a word in
// the filter field, and in duplicates mode. Run under a display (xvfb-run) to see what a
// person sees.
//
// usage: trovala_results_shots TREE_ROOT HITS OUT_DIR
#include "app/BusySpinner.h"
#include "app/GlobalProperties.h"
#include "controls/scopebar/RvScopeBar.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Timer.h"
#include "platform/paths/PathBytes.h"
#include "results/WindowResults.h"
#include "startup/Trovala.h"

#include <QFile>
#include <QTest>

#include <cstdio>

namespace {

// Takes hits in manifest order until `limit` are accepted; lines with fewer than four fields are
// skipped without counting towards it. Each accepted line adds one entry to all five arrays, which
// keeps them parallel. A manifest that cannot be opened gives an empty list.
GlobalProperties::HitArrays readHits(const QString& root, qsizetype limit) {
    GlobalProperties::HitArrays hits;
    QFile manifest(root + "/.tree-manifest.tsv");
    if (!manifest.open(QIODevice::ReadOnly)) return hits;
    while (!manifest.atEnd() && hits.count() < limit) {
        const QList<QByteArray> f = manifest.readLine().trimmed().split('\t');
        if (f.size() < 4) continue;
        // Joined as bytes and converted once, so the manifest's name reaches fromBytes undecoded.
        hits.FFiles << platform::paths::fromBytes(QFile::encodeName(root) + '/' + f[0]);
        hits.FFilesSize << f[2].toLongLong();
        hits.FFilesisFolder << (f[1] == "d");
        hits.FFilesIsBundle << false;
        hits.FFilesIsAlias << (f[1] == "l");
    }
    return hits;
}

// Returns at once from the first wait if nothing is running yet, so a relisting that starts after
// a delay needs a wait before this call. After 20 seconds it goes on regardless.
void settle(WindowResults* w) {
    QTest::qWaitFor([w] { return !w->isImporting() && !w->isListing(); }, 20000);
    QTest::qWait(200);
}

// Renders the widget itself, in the format the file's suffix names; the folder must already exist.
void shoot(WindowResults* w, const QString& file) {
    w->grab().save(file);
    std::printf("%s: %s\n", qPrintable(file), qPrintable(w->windowTitle()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s TREE_ROOT HITS OUT_DIR\n", argv[0]);
        return 2;
    }
    Trovala app(argc, argv);
    GlobalProperties::iSpinner = new BusySpinner;
    const QString out = QString::fromLocal8Bit(argv[3]);
    const GlobalProperties::HitArrays hits =
        readHits(QString::fromLocal8Bit(argv[1]), QByteArray(argv[2]).toLongLong());
    GlobalProperties::setposFirstTime = false;
    GlobalProperties::setposLeft = 30;
    GlobalProperties::setposTop = 60;
    GlobalProperties::setWindowWidth = 900;
    GlobalProperties::setWindowHeight = 420;
    GlobalProperties::showColumn = {-1, 70, 130, 120, 120, 0};

    WindowResults* w = fw::Create<WindowResults>(hits);
    w->activateWindow();
    settle(w);
    shoot(w, out + "/results-listed.png");

    w->GoogleText()->setFocus();
    QTest::keyClicks(w->GoogleText(), "report");
    settle(w);
    // The filter relists only after its delay, so the first settle can end too early; this pause
    // lets the relisting begin and the next settle waits for it.
    QTest::qWait(700);
    settle(w);
    shoot(w, out + "/results-filtered.png");

    // Cleared first, so the duplicates are not narrowed by "report".
    w->GoogleText()->setText("");
    QTest::qWait(700);
    settle(w);
    const RvScopeBarItemPtr duplicates = w->scopeBarItems().value(4);
    duplicates->Selected = true;
    w->ScopeBar()->update();
    emit w->ScopeBar()->SelectedItem(duplicates, "hide");
    settle(w);
    shoot(w, out + "/results-duplicates.png");

    // Page 1 is the tree; the duplicates item is still selected here.
    w->setPagesValue(1);
    QTest::qWait(300);
    shoot(w, out + "/results-tree.png");
    return 0;
}
