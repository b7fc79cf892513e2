// Every window shows its whole texts at the user's font, from 9 to 14 points: each window is
// opened at that application font and every visible label, button, field and popup is measured.
#include "app/AboutPanel.h"
#include "platform/desktop/ItemFacts.h"
#include "preferences/PrefWindow.h"
#include "results/WindowResults.h"
#include "resultviews/actions/InfoWindow.h"
#include "resultviews/actions/PermissionsPopup.h"
#include "resultviews/actions/WarningSheet.h"
#include "resultviews/actions/WindowActions.h"
#include "resultviews/views/ResultViewsFactory.h"
#include "rows/Calendar.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/results/ResultsTestSupport.h"
#include "tests/support/TextFitCheck.h"
#include "updater/Upvane.h"
#include "updater/UpvaneDialog.h"
#include "updater/UpvaneProgress.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>

#include <functional>

namespace {

class TextFit : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(files.isValid());
        savedFont = QApplication::font();
        for (const char* name : {"Budget 2026.ods", "notes.txt"}) {
            QFile f(files.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            paths << f.fileName();
        }
    }
    void TearDown() override {
        QApplication::setFont(savedFont);
        MainWindowTest::TearDown();
    }

    // Takes a window the test opened away, with the shared windows.
    void drop(QWidget* w) {
        if (w && w != fw::sharedSlot<::mainwindow>().data() &&
            w != fw::sharedSlot<::PrefWindow>().data())
            delete w;
        dropWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The main window with all five rows in use, one of each kind and the date row counting
    // back, as the "+" buttons and the kind popups leave it.
    ::mainwindow* mainWindowWithRows() {
        ::mainwindow* w = win::mainwindow();
        const Rows::RowControls rows = Rows::controls();
        for (int k = 1; k <= 4; ++k) {
            emit rows.button[k]->Action();
            for (int round = 0; round < 50; ++round)
                for (fw::Timer* t : {rows.up[k], rows.down[k], rows.down1[k]})
                    if (t && t->Enabled() && t->Mode() != fw::Timer::ModeOff) emit t->Action();
        }
        for (int n = 1; n <= 5; ++n)
            rows.row[n].Filter1->setListIndex(n - 1);
        rows.row[2].Filter2->setListIndex(3);
        return w;
    }

    WindowResults* resultsWindow(int width) {
        results::ResultsServices s;
        static results_test::FakeMain main;
        s.mainWindow = [] { return &main; };
        s.actions = WindowActions::factory();
        s.views = std::make_shared<resultviews::ResultViewsFactory>();
        auto* w = fw::Create<WindowResults>(results_test::hitsOf(paths), s);
        // The first listing, its timer stepped until it has finished.
        EXPECT_TRUE(QTest::qWaitFor(
            [w] {
                if (w->isImporting()) return false;
                emit w->addListBoxTimer()->Action();
                return !w->isListing();
            },
            10000));
        w->setWidth(width);
        w->actions().setSelectedFolder(files.path());
        QApplication::processEvents();
        return w;
    }

    QWidget* permissionsPopup() {
        // As over the list of the narrowest results window, from its first row.
        auto* host = new QWidget;
        host->resize(640, 330);
        const auto facts = platform::desktop::itemFacts(paths.first());
        if (!facts) return host;
        new PermissionsPopup(permissionsText(*facts), QPoint(150, 60), QSize(230, 160), host);
        host->show();
        return host;
    }

    UpvaneDialog* updateDialog() {
        const QSharedPointer<Upvane> updater = Upvane::create();
        updater->ApplicationInfo.set(QStringLiteral("Name"), QStringLiteral("Trovala"));
        updater->ApplicationInfo.set(QStringLiteral("NewestVersion"), QStringLiteral("2.0"));
        updater->ApplicationInfo.set(QStringLiteral("CurrentVersion"), QStringLiteral("1.0"));
        UpvaneDialog* d = win::UpvaneDialog();
        d->ShowFromObject(updater);
        return d;
    }

    QTemporaryDir files;
    QStringList paths;
    QFont savedFont;
};

TEST_F(TextFit, EveryWindowShowsItsWholeTextsFromNineToFourteenPoints) {
    const struct {
        const char* name;
        std::function<QWidget*()> open;
    } windows[] = {
        {"main window", [] { return win::mainwindow(); }},
        {"main window, five rows", [this] { return mainWindowWithRows(); }},
        {"preferences, General",
         [] {
             ::PrefWindow* p = win::PrefWindow();
             p->show();
             return p;
         }},
        {"preferences, Check for updates",
         [] {
             ::PrefWindow* p = win::PrefWindow();
             p->PagePanel1->setCurrentIndex(::PrefWindow::CheckUpdatePage);
             p->show();
             return p;
         }},
        {"calendar, September",
         [] {
             ::Calendar* c = win::Calendar();
             c->GetDate(DateValue(2024, 9, 1), 0);
             return c;
         }},
        {"about", [] { return AboutPanel::showAbout(); }},
        {"results window", [this] { return resultsWindow(940); }},
        {"results window, narrowest", [this] { return resultsWindow(640); }},
        {"information window", [this] { return InfoWindow::showFor(paths.first()); }},
        {"permissions popup", [this] { return permissionsPopup(); }},
        {"warning sheet",
         [] {
             auto* sheet = new WarningSheet(nullptr);
             sheet->show();
             return sheet;
         }},
        {"update dialog", [this] { return updateDialog(); }},
        {"update progress, ready to install",
         [] {
             ::UpvaneProgress* p = win::UpvaneProgress();
             p->ShowWithMode(::UpvaneProgress::ModeReadyToInstall, nullptr);
             return p;
         }},
    };
    for (int points : {9, 12, 14}) {
        for (const auto& window : windows) {
            SCOPED_TRACE(testing::Message() << window.name << " at " << points << " pt");
            QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), points));
            QPointer<QWidget> w = window.open();
            ASSERT_TRUE(w);
            QApplication::processEvents();
            EXPECT_EQ(testsupport::cutTexts(w).join(QStringLiteral("; ")).toStdString(), "");
            drop(w);
        }
    }
}

// At a large font the search field grows taller than the search box's white inside; the box's
// rim still shows above and below it.
TEST_F(TextFit, GrownSearchFieldLeavesTheSearchBoxRimShowing) {
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 14));
    WindowResults* w = resultsWindow(940);
    w->show();
    // Unfocused, so both pictures show the same box.
    w->GoogleText()->clearFocus();
    QApplication::processEvents();
    const QRect field = w->GoogleText()->geometry();
    const QImage shot = w->GoogleCanvas()->grab().toImage();
    // The box as it shows without the field.
    w->GoogleText()->hide();
    const QImage box = w->GoogleCanvas()->grab().toImage();
    ASSERT_EQ(shot.size(), box.size());
    // A column of the field its text does not reach, over every row the field covers.
    const int x = field.right() - 4;
    int rimRows = 0;
    for (int y = field.top(); y <= field.bottom(); ++y) {
        const QRgb rim = box.pixel(x, y);
        if (qGray(rim) > 200) continue;
        ++rimRows;
        EXPECT_EQ(shot.pixel(x, y), rim) << "row " << y;
    }
    EXPECT_GT(rimRows, 0); // the field does reach over the rim at this size
    drop(w);
}

} // namespace
