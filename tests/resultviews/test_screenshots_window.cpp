// Pictures of a real results window with its actions: the permissions popup over the list and
// the path bar in the bottom bar. Run with TROVALA_SHOTS_DIR set; skipped otherwise.
#include "platform/paths/AppPaths.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultViewsFactory.h"
#include "tests/results/ResultsTestSupport.h"

#include <QItemSelectionModel>

namespace {

class WindowShots : public results_test::ResultsWindowTest {};

TEST_F(WindowShots, PopupAndPathBar) {
    const QString dir = qEnvironmentVariable("TROVALA_SHOTS_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "set TROVALA_SHOTS_DIR to take the pictures";
    platform::paths::setResourcesFolderForTesting(TROVALA_RESOURCES_DIR);
    QStringList paths;
    for (const char* name : {"Budget 2026.ods", "notes.txt", "photo.jpg", "report.pdf"})
        paths << file(QStringLiteral("Documents/Projects/") + name, 2048);
    results::ResultsServices s = services();
    s.actions = WindowActions::factory();
    s.views = std::make_shared<resultviews::ResultViewsFactory>();
    auto* w = fw::Create<WindowResults>(results_test::hitsOf(paths), s);
    ASSERT_TRUE(finish(w));
    w->List()->selectionModel()->select(w->List()->model()->index(1, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->actions().setSelectedFolder(QFileInfo(paths.first()).path());
    w->actions().ShowPermissions(260, 200, paths.at(1));
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QDir(dir).filePath(QStringLiteral("results-window.png"))));
    platform::paths::setResourcesFolderForTesting(QString());
}

} // namespace
