// Pictures of the actions' windows for a person to look at: run with TROVALA_SHOTS_DIR set
// (under xvfb-run with QT_QPA_PLATFORM=xcb for the real window system); skipped otherwise.
#include "platform/desktop/ItemFacts.h"
#include "platform/paths/AppPaths.h"
#include "platform/paths/PathBytes.h"
#include "resultviews/actions/MyPathControlMBS.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PermissionsPopup.h"
#include "resultviews/actions/PreviewWindow.h"
#include "resultviews/actions/WarningSheet.h"
#include "tests/platform/desktop/DesktopTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace desktoptest;
using platform::paths::fromBytes;

namespace {

QString shotsDir() {
    return qEnvironmentVariable("TROVALA_SHOTS_DIR");
}

// Pending events run first, so that posted layout and paint work is done before the widget is
// grabbed.
void save(QWidget* w, const QString& name) {
    QApplication::processEvents();
    const QString file = QDir(shotsDir()).filePath(name);
    EXPECT_TRUE(w->grab().save(file)) << file.toStdString();
}

// A list standing in for a results window's flat list, with the path bar below it.
struct FakeResults {
    QWidget window;
    QTreeWidget* list;
    MyPathControlMBS* bar;
    // The list and the bar are children of `window`, which deletes them; the two raw pointers own
    // nothing.
    FakeResults() {
        window.resize(940, 366);
        list = new QTreeWidget(&window);
        list->setGeometry(0, 30, 940, 300);
        list->setHeaderLabels({"Name", "Size", "Kind", "Created", "Modified", "Path"});
        for (int i = 0; i < 12; ++i)
            list->addTopLevelItem(new QTreeWidgetItem(
                {QStringLiteral("report %1.txt").arg(i), "12 KB", "Plain text", "12/17/26",
                 "12/17/26", QStringLiteral("/home/ana/Documents/report %1.txt").arg(i)}));
        bar = new MyPathControlMBS(880, 18, &window);
        bar->move(20, 342);
        bar->setFile(QStringLiteral("/home/ana/Documents/Projects"));
        window.show();
    }
};

TEST(Screenshots, ActionsWindows) {
    // Skips before the resources folder is set, so that there is nothing to undo.
    if (shotsDir().isEmpty()) GTEST_SKIP() << "set TROVALA_SHOTS_DIR to take the pictures";
    QDir().mkpath(shotsDir());
    platform::paths::setResourcesFolderForTesting(TROVALA_RESOURCES_DIR);
    TempTree tree;
    writeBytes(tree / "caf\xe9 notes.txt",
               "Shopping list\n- coffee\n- bread\n\nCall the plumber on Monday.\n");

    FakeResults results;
    save(&results.window, QStringLiteral("path-bar-window.png"));
    save(results.bar, QStringLiteral("path-bar.png"));

    const auto facts = platform::desktop::itemFacts(fromBytes(tree / "caf\xe9 notes.txt"));
    ASSERT_TRUE(facts);
    auto* popup = new PermissionsPopup(permissionsText(*facts), QPoint(300, 120), QSize(230, 160),
                                       &results.window);
    save(&results.window, QStringLiteral("permissions-popup.png"));
    // Deleted here and not left to its parent, so that the popup is gone before the sheet comes
    // up.
    delete popup;

    // Queued before ask(), which returns only once the sheet is answered: the timer fires in the
    // sheet's event loop, takes the picture and presses the second button to let ask() return.
    QTimer::singleShot(0, [&] {
        for (auto* s : results.window.findChildren<WarningSheet*>()) {
            save(s, QStringLiteral("warning-sheet.png"));
            s->PushButton2()->click();
        }
    });
    WarningSheet::ask(&results.window);
    platform::paths::setResourcesFolderForTesting(QString());

    MyPreviewPanel panel;
    QImage picture(QSize(640, 400), QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 140));
    // The painter is a temporary and ends with this statement, so painting is finished before the
    // image is saved.
    QPainter(&picture).fillRect(QRect(200, 120, 240, 160), QColor(240, 200, 60));
    picture.save(QString::fromUtf8(tree / "picture.png"));
    // The order sets the indexes used below: 0 is the text file, 1 the tree's root folder, 2 the
    // picture.
    panel.files = {fromBytes(tree / "caf\xe9 notes.txt"), fromBytes(tree.root()),
                   fromBytes(tree / "picture.png")};
    panel.Show();
    save(PreviewWindow::shared(), QStringLiteral("preview-text.png"));
    PreviewWindow::shared()->showItem(1);
    save(PreviewWindow::shared(), QStringLiteral("preview-folder.png"));
    PreviewWindow::shared()->showItem(2);
    save(PreviewWindow::shared(), QStringLiteral("preview-image.png"));
    PreviewWindow::shared()->close();
}

} // namespace
