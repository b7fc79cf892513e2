// The main window's opening step, its panel, its place on the screen and its close.
#include "MainWindowTestSupport.h"

#include "mainwindow/LiveCriteriaRows.h"
#include "platform/datetime/DateValue.h"
#include "preferences/PreferencesFile.h"
#include "rows/ShortDate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

namespace {

class MainWindowOpen : public MainWindowTest {
protected:
    void writePreferences(const PreferencesFile::Values& v) const {
        QFile f(preferencesFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string text = PreferencesFile::compose(v);
        f.write(text.data(), qint64(text.size()));
    }

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

} // namespace

TEST_F(MainWindowOpen, FirstStartGivesTheDefaults) {
    const DateValue before = DateValue::now();
    mainwindow* w = win::mainwindow();
    const DateValue after = DateValue::now();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(win::mainwindow(), w);

    using namespace GlobalProperties;
    EXPECT_EQ(showColumn, (QList<qint32>{-1, 70, 130, 120, 120, 0, 9}));
    EXPECT_EQ(setposTop, 60);
    EXPECT_EQ(setposLeft, 30);
    EXPECT_EQ(setWindowWidth, 840);
    EXPECT_EQ(setWindowHeight, 366);
    EXPECT_TRUE(win::PrefWindow()->PrefShowWarning->isChecked());

    // One moment, taken while the window opened, in all five rows.
    ASSERT_EQ(ToSearchDateSeconds.size(), 5);
    for (int n = 0; n < 5; ++n) {
        ASSERT_TRUE(ToSearchDateSeconds[n]);
        EXPECT_EQ(*ToSearchDateSeconds[n], *ToSearchDateSeconds[0]);
        EXPECT_EQ(w->dateFields()[n]->Text(), shortDateText(*ToSearchDateSeconds[0]));
    }
    EXPECT_GE(*ToSearchDateSeconds[0], before);
    EXPECT_LE(*ToSearchDateSeconds[0], after);
    EXPECT_NE(w->ToSearchDate1->Text(), "01/01/2011");

    EXPECT_TRUE(updateChecks.empty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Trovala");
    EXPECT_EQ(QSize(w->Width(), w->Height()), QSize(460, 364));
    // Centred on the main screen (give or take the frame).
    EXPECT_LE((w->frameGeometry().center() - available().center()).manhattanLength(), 4);
}

TEST_F(MainWindowOpen, OnlyRowOneShowsLaidOutForNames) {
    mainwindow* w = win::mainwindow();
    const qint32 kinds[5] = {0, 1, 1, 2, 2};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(w->kindPopups()[n]->ListIndex(), kinds[n]);
        EXPECT_EQ(w->operatorPopups()[n]->ListIndex(), 0);
        EXPECT_EQ(w->operatorPopups()[n]->Text(), n == 0 ? "Contains" : "Is exactly");
        // Value fields on one left edge, units beside them, strips behind them.
        EXPECT_EQ(w->nameFields()[n]->x(), 300);
        EXPECT_EQ(w->dateFields()[n]->x(), 300);
        EXPECT_EQ(w->sizeFields()[n]->x(), 300);
        EXPECT_EQ(w->periodFields()[n]->x(), 300);
        EXPECT_EQ(w->sizeUnitPopups()[n]->x(), 390);
        EXPECT_EQ(w->periodUnitPopups()[n]->x(), 360);
        EXPECT_EQ(w->backgroundStrips()[n]->geometry(),
                  QRect(300, (const int[]){42, 70, 101, 130, 159}[n], 140, 20));
        // Nothing of rows 2 to 5 is on screen, and row 1 shows only its name field.
        const bool shown = n == 0;
        EXPECT_EQ(!w->kindPopups()[n]->isHidden(), shown);
        EXPECT_EQ(!w->operatorPopups()[n]->isHidden(), shown);
        EXPECT_EQ(!w->nameFields()[n]->isHidden(), shown);
        EXPECT_EQ(!w->backgroundStrips()[n]->isHidden(), shown);
        EXPECT_TRUE(w->dateFields()[n]->isHidden());
        EXPECT_TRUE(w->sizeFields()[n]->isHidden());
        EXPECT_TRUE(w->sizeUnitPopups()[n]->isHidden());
        EXPECT_TRUE(w->periodFields()[n]->isHidden());
        EXPECT_TRUE(w->periodUnitPopups()[n]->isHidden());
        EXPECT_EQ(w->kindPopups()[n]->Transparency, 0);
        EXPECT_DOUBLE_EQ(w->nameFields()[n]->alphaValue(), 1.0);
    }
    // Search stands where Stop shows during a search.
    EXPECT_EQ(w->runButton->pos(), QPoint(355, 11));
    EXPECT_EQ(w->runButton->pos(), w->stopButton->pos());
    EXPECT_TRUE(w->stopButton->isHidden());
    EXPECT_FALSE(w->HUDButton1->isHidden());
    EXPECT_TRUE(w->Volumesselector2->isHidden());
    EXPECT_EQ(w->Volumesselector2->Transparency, 0);
    // The checklist's menu exists once the window has opened.
    ASSERT_TRUE(w->Volumesselector2->MyMenu);
    EXPECT_EQ(w->Volumesselector2->MyMenu->Count(), 1);
}

TEST_F(MainWindowOpen, SavedPreferencesReplaceTheDefaults) {
    PreferencesFile::Values v;
    v.resWindowTop = 111;
    v.resWindowWidth = 700;
    v.columns = {-1, 80, 140, 130, 130, 5};
    v.showDeleteWarning = false;
    v.windowLeft = 40;
    v.windowTop = 50;
    writePreferences(v);

    mainwindow* w = win::mainwindow();
    using namespace GlobalProperties;
    EXPECT_EQ(setposTop, 111);
    EXPECT_EQ(setWindowWidth, 700);
    EXPECT_EQ(setposLeft, 30);
    EXPECT_EQ(showColumn.mid(0, 6), (QList<qint32>{-1, 80, 140, 130, 130, 5}));
    EXPECT_FALSE(win::PrefWindow()->PrefShowWarning->isChecked());
    EXPECT_EQ(w->geometry().topLeft(), QPoint(40, 50));
}

TEST_F(MainWindowOpen, UpdateCheckRunsSilentlyOnlyWhenAsked) {
    win::PrefWindow()->PrefUpdate->setChecked(true);
    win::mainwindow();
    EXPECT_EQ(updateChecks, std::vector<bool>{false});
}

TEST_F(MainWindowOpen, PanelIsATitledMinimizableWindowOnTopWhenTheSavedChoiceSaysSo) {
    for (bool onTop : {true, false}) {
        SCOPED_TRACE(onTop);
        PreferencesFile::Values v;
        v.globalFloating = onTop;
        writePreferences(v);
        mainwindow* w = win::mainwindow();
        const Qt::WindowFlags f = w->windowFlags();
        EXPECT_EQ(f.testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
        EXPECT_TRUE(f.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
        // Not resizable, also after the code changes its height.
        w->setHeight(100);
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        EXPECT_EQ(w->Height(), 100);
        dropWindows();
    }
}

TEST_F(MainWindowOpen, NeverOpensOffScreen) {
    const QRect area = available();
    const QPoint asked[] = {{-3000, -3000},
                            {area.right() + 500, 100},
                            {100, area.bottom() + 900},
                            {area.right() - 10, area.bottom() - 10}};
    // The main window opened with `at` as its stored place.
    auto openAt = [this](QPoint at) {
        PreferencesFile::Values v;
        v.windowLeft = at.x();
        v.windowTop = at.y();
        writePreferences(v);
        return win::mainwindow();
    };
    for (const QPoint& at : asked) {
        SCOPED_TRACE(testing::PrintToString(std::make_pair(at.x(), at.y())));
        mainwindow* w = openAt(at);
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(w->frameGeometry()));
        dropWindows();
    }
    // A place on the screen is kept as it is, also one low on the screen where the panel
    // fits only once the start-up has shrunk it to its one row.
    for (const QPoint at :
         {area.topLeft() + QPoint(20, 30), area.bottomLeft() + QPoint(20, -200)}) {
        SCOPED_TRACE(testing::PrintToString(std::make_pair(at.x(), at.y())));
        mainwindow* w = openAt(at);
        w->setHeight(100);
        QCoreApplication::processEvents();
        EXPECT_EQ(w->geometry().topLeft(), at);
        EXPECT_TRUE(area.contains(w->frameGeometry()));
        dropWindows();
    }
}

TEST_F(MainWindowOpen, CloseSavesThePreferencesAndQuits) {
    mainwindow* w = win::mainwindow();
    w->setGeometry(QRect(QPoint(70, 80), w->size()));
    ASSERT_FALSE(QFile::exists(preferencesFile()));
    EXPECT_TRUE(w->close());
    ASSERT_TRUE(QFile::exists(preferencesFile()));
    QFile f(preferencesFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const PreferencesFile::Changes c =
        PreferencesFile::read(std::string_view(text.constData(), std::size_t(text.size())));
    EXPECT_EQ(c.windowLeft, 70);
    EXPECT_EQ(c.windowTop, 80);
    // Quitting: no accessor builds a main window any more.
    EXPECT_TRUE(fw::ShuttingDown());
    EXPECT_EQ(win::mainwindow(), nullptr);
    // Drop the queued quit request, so that later tests keep their event loops, and let the
    // closed window go.
    QCoreApplication::removePostedEvents(qApp, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fw::setShuttingDown(false);
}

TEST_F(MainWindowOpen, OverlayFollowsTheTransparencyLevel) {
    mainwindow* w = win::mainwindow();
    QComboBox* level = win::PrefWindow()->PrefTransparacyLevel;
    // A spot of the panel with no control on it; the panel lets the desktop show through.
    const QPoint spot(100, 300);
    auto alphaAt = [&] { return w->grab().toImage().pixelColor(spot).alpha(); };
    level->setCurrentIndex(0);
    const int plain = alphaAt();
    level->setCurrentIndex(3); // little transparency: the overlay is 25 % see-through
    EXPECT_EQ(w->HUDTransparency, 25);
    const int dense = alphaAt();
    level->setCurrentIndex(1); // medium: 80 %
    const int light = alphaAt();
    EXPECT_GT(dense, light);
    EXPECT_GT(light, plain);
    level->setCurrentIndex(0);
    EXPECT_EQ(alphaAt(), plain);
}

TEST_F(MainWindowOpen, LiveRowsReadTheControls) {
    mainwindow* w = win::mainwindow();
    w->ToSearchText1->setText("report");
    w->Filter2_1->setListIndex(2);
    w->Filter1_4->setListIndex(3);
    w->ToSearchFileSize4->setText("12");
    w->ToSearchSizeSetting4->setListIndex(2);
    w->ToSearchPeriodSetting2->setListIndex(5);

    const LiveCriteriaRows live(*w);
    EXPECT_EQ(live.kind(1), CriterionKind::Name);
    EXPECT_EQ(live.operatorIndex(1), 2);
    EXPECT_EQ(live.nameText(1), "report");
    EXPECT_EQ(live.kind(4), CriterionKind::Size);
    EXPECT_EQ(live.sizeText(4), "12");
    EXPECT_EQ(live.sizeUnit(4), SizeUnit::MB);
    EXPECT_EQ(live.periodText(2), "1");
    EXPECT_EQ(live.periodUnit(2), PeriodUnit::Year);
    EXPECT_EQ(live.rowDate(5), *GlobalProperties::ToSearchDateSeconds[4]);
    EXPECT_EQ(live.kind(0), 0);
    EXPECT_EQ(live.nameText(6), "");
    EXPECT_EQ(live.visibleRows(), 1);
    w->Filter1_3->setVisible(true);
    EXPECT_EQ(live.visibleRows(), 3);

    // The copy a search thread gets holds the same values and no longer follows the window.
    const CriteriaSnapshot snapshot = CriteriaSnapshot::take(live);
    w->ToSearchText1->setText("other");
    EXPECT_EQ(snapshot.nameText(1), "report");
    EXPECT_EQ(snapshot.sizeUnit(4), SizeUnit::MB);
    EXPECT_EQ(snapshot.visibleRows(), 3);
}
