// Under a dark desktop palette every window stays readable: the light results list paints dark
// text on its white rows and stripes, and no window shows text the colour of its background.
// With TROVALA_SHOTS_DIR set, each window is also saved as a picture for a person to look at.
#include "app/AboutPanel.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Colours.h"
#include "platform/paths/AppPaths.h"
#include "preferences/PrefWindow.h"
#include "resultviews/actions/InfoWindow.h"
#include "resultviews/actions/MyPathControlMBS.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PreviewWindow.h"
#include "resultviews/actions/WarningSheet.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultViewsFactory.h"
#include "rows/Calendar.h"
#include "tests/results/ResultsTestSupport.h"
#include "updater/UpvaneDialog.h"
#include "updater/UpvaneProgress.h"

#include <QAbstractButton>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QTreeView>

namespace {

// The contrast between the commonest colour of `area` (its background) and the colour that
// stands out most against it (its ink); 1 for an area of one colour.
double inkContrast(const QImage& image, const QRect& area) {
    const QRect r = area.intersected(image.rect());
    QHash<QRgb, int> count;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++count[image.pixel(x, y) | 0xff000000u];
    if (count.isEmpty()) return 1;
    QRgb background = count.begin().key();
    for (auto it = count.begin(); it != count.end(); ++it)
        if (it.value() > count.value(background)) background = it.key();
    double best = 1;
    for (auto it = count.begin(); it != count.end(); ++it)
        best = std::max(best, fw::contrastRatio(QColor(background), QColor(it.key())));
    return best;
}

// A dark desktop theme: light text on dark windows, fields and buttons.
QPalette darkPalette() {
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(235, 235, 235);
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, window);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, window);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, QColor(42, 130, 218));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::PlaceholderText, QColor(150, 150, 150));
        p.setColor(group, QPalette::Light, QColor(80, 80, 84));
        p.setColor(group, QPalette::Midlight, QColor(64, 64, 68));
        p.setColor(group, QPalette::Mid, QColor(40, 40, 42));
        p.setColor(group, QPalette::Dark, QColor(25, 25, 27));
        p.setColor(group, QPalette::Shadow, Qt::black);
        p.setColor(group, QPalette::ToolTipBase, window);
        p.setColor(group, QPalette::ToolTipText, text);
    }
    p.setColor(QPalette::Disabled, QPalette::Window, window);
    p.setColor(QPalette::Disabled, QPalette::Base, base);
    p.setColor(QPalette::Disabled, QPalette::Button, window);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(120, 120, 120));
    return p;
}

QString shotsDir() {
    return qEnvironmentVariable("TROVALA_SHOTS_DIR");
}

// A window as it is on screen, saved for a person when pictures are asked for.
QImage picture(QWidget* window, const QString& name) {
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (!shotsDir().isEmpty()) {
        EXPECT_TRUE(image.save(QDir(shotsDir()).filePath(QStringLiteral("dark-%1.png").arg(name))));
    }
    return image;
}

// The text-bearing controls of `window` whose text does not stand out from what lies behind
// them on screen, one line each.
std::string unreadable(QWidget* window, const QString& name) {
    const QImage image = picture(window, name);
    QStringList bad;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || !w->isEnabled() || w->window() != window) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w); l && l->pixmap().isNull()) text = l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) text = e->text();
        if (auto* t = qobject_cast<QPlainTextEdit*>(w)) text = t->toPlainText();
        if (auto* t = qobject_cast<QTextEdit*>(w)) text = t->toPlainText();
        if (text.trimmed().isEmpty()) continue;
        QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        // A button's picture stands out on its own: only its text counts.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->icon().isNull())
            r.setLeft(r.left() + b->iconSize().width() + 4);
        const double c = inkContrast(image, r);
        if (c < 3.0)
            bad << QStringLiteral("%1 %2 \"%3\" (%4)")
                       .arg(w->metaObject()->className(), w->objectName(), text.left(30))
                       .arg(c, 0, 'f', 2);
    }
    return bad.join(u'\n').toStdString();
}

class DarkPalette : public results_test::ResultsWindowTest {
protected:
    QPalette saved;
    void SetUp() override {
        results_test::ResultsWindowTest::SetUp();
        platform::paths::setResourcesFolderForTesting(TROVALA_RESOURCES_DIR);
        saved = QApplication::palette();
        QApplication::setPalette(darkPalette());
    }
    void TearDown() override {
        QApplication::setPalette(saved);
        platform::paths::setResourcesFolderForTesting(QString());
        results_test::ResultsWindowTest::TearDown();
    }

    WindowResults* openReal(const QStringList& paths) {
        results::ResultsServices s = services();
        s.actions = WindowActions::factory();
        s.views = std::make_shared<resultviews::ResultViewsFactory>();
        auto* w = fw::Create<WindowResults>(results_test::hitsOf(paths), s);
        EXPECT_TRUE(finish(w));
        return w;
    }
    QStringList someFiles() {
        QStringList paths;
        for (const char* name : {"Budget 2026.ods", "notes.txt", "photo.jpg", "report.pdf"})
            paths << file(QStringLiteral("Documents/Projects/") + name, 2048);
        return paths;
    }
};

// The light list keeps dark text on its white rows, its stripes and its selection, in the
// painted name column as in the text columns, in the flat list and in the tree.
TEST_F(DarkPalette, ResultRowsKeepTheirTextReadable) {
    WindowResults* w = openReal(someFiles());
    w->resize(940, 366);
    auto* list = qobject_cast<QTreeView*>(w->List());
    ASSERT_NE(list, nullptr);
    list->selectionModel()->select(list->model()->index(2, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QImage image = picture(w, QStringLiteral("results-list"));
    // The selection keeps the theme's own colours, which desktops hold to a lower contrast.
    const struct {
        int row;
        const char* what;
        double least;
    } rows[] = {{0, "white row", 4.5}, {1, "striped row", 4.5}, {2, "selected row", 3.0}};
    for (const auto& r : rows)
        for (int column : {0, 1, 2}) {
            const QModelIndex index = list->model()->index(r.row, column);
            QRect cell = list->visualRect(index);
            if (column == 0) cell.setLeft(cell.left() + 24); // past the icon
            cell.moveTopLeft(list->viewport()->mapTo(w, cell.topLeft()));
            EXPECT_GE(inkContrast(image, cell), r.least) << r.what << ", column " << column;
        }
}

// Every window of the program, one by one: no text the colour of what lies behind it.
TEST_F(DarkPalette, NoWindowShowsTextTheColourOfItsBackground) {
    const QStringList paths = someFiles();
    WindowResults* results = openReal(paths);
    results->actions().setSelectedFolder(QFileInfo(paths.first()).path());
    results->actions().ShowPermissions(260, 200, paths.at(1));
    EXPECT_EQ(unreadable(results, QStringLiteral("results")), std::string());
    results->Pages()->setCurrentIndex(1);
    EXPECT_EQ(unreadable(results, QStringLiteral("results-tree")), std::string());

    const QString text = file(QStringLiteral("readme.txt"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("First line of the notes\nSecond line\n");
    }
    MyPreviewPanel panel;
    panel.files = {text, paths.at(3)};
    panel.Show();
    PreviewWindow* preview = PreviewWindow::shared();
    EXPECT_EQ(unreadable(preview, QStringLiteral("preview-text")), std::string());
    preview->showItem(1);
    EXPECT_EQ(unreadable(preview, QStringLiteral("preview-facts")), std::string());
    preview->close();

    InfoWindow* info = InfoWindow::showFor(paths.at(0));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(unreadable(info, QStringLiteral("info")), std::string());
    info->close();

    WarningSheet sheet(results);
    EXPECT_EQ(unreadable(&sheet, QStringLiteral("warning-sheet")), std::string());
    sheet.hide();

    const struct {
        const char* name;
        QWidget* (*make)();
    } windows[] = {
        {"main", [] { return static_cast<QWidget*>(win::mainwindow()); }},
        {"preferences", [] { return static_cast<QWidget*>(win::PrefWindow()); }},
        {"calendar", [] { return static_cast<QWidget*>(win::Calendar()); }},
        {"about", [] { return static_cast<QWidget*>(AboutPanel::showAbout()); }},
        {"update-dialog",
         [] {
             ::UpvaneDialog* d = win::UpvaneDialog();
             // Notes written for a white page.
             d->hvReleasenotes->setHtml(
                 QStringLiteral("<h3 style='color:#222'>What is new</h3><p>Faster.</p>"));
             return static_cast<QWidget*>(d);
         }},
        {"update-progress", [] { return static_cast<QWidget*>(win::UpvaneProgress()); }},
    };
    for (const auto& w : windows) {
        QWidget* window = w.make();
        ASSERT_NE(window, nullptr) << w.name;
        EXPECT_EQ(unreadable(window, QString::fromLatin1(w.name)), std::string()) << w.name;
        window->hide();
    }
}

} // namespace
