// The scope pop-up fades the volume checklist in for "All Volumes" and out for any other row;
// the fade timers are stepped by hand, one tick per Action.
#include "MainWindowTestSupport.h"

#include "platform/fw/Menu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class ScopePopup : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        w = win::mainwindow();
        // The rows the application lists at start-up.
        for (const char* row : {"All Volumes", "Folder", "-", "/  (FS)", "Data  (SS)"})
            w->Volumeselector->AddRow(QLatin1String(row));
        w->Volumesselector2->AddRow(QStringLiteral("/  (FS)"));
        w->Volumesselector2->AddRow(QStringLiteral("Data  (SS)"));
    }

    HUDPopupMenuNew* checklist() const { return w->Volumesselector2; }
    fw::Timer* up() const { return w->faderVolumesSelectorUp; }
    fw::Timer* down() const { return w->faderVolumesSelectorDown; }
    static bool running(const fw::Timer* t) { return t->Mode() != fw::Timer::ModeOff; }

    // One tick of every fade that is running.
    void tick() {
        if (running(up())) emit up()->Action();
        if (running(down())) emit down()->Action();
    }
    // Ticks until no fade runs; the number of ticks, or -1 when they never end.
    int settle() {
        for (int n = 1; n <= 50; ++n) {
            tick();
            if (!running(up()) && !running(down())) return n;
        }
        return -1;
    }

    mainwindow* w = nullptr;
};

} // namespace

TEST_F(ScopePopup, AllVolumesFadesTheChecklistInAndAnotherRowFadesItOut) {
    // The start-up choice of the first volume fades out a list nobody sees.
    w->Volumeselector->setListIndex(3);
    EXPECT_TRUE(running(down()));
    EXPECT_EQ(settle(), 7);
    EXPECT_TRUE(checklist()->isHidden());
    EXPECT_EQ(checklist()->Transparency, 1);

    w->Volumeselector->setListIndex(0);
    EXPECT_EQ(checklist()->Transparency, 100);
    EXPECT_TRUE(checklist()->isHidden());
    std::vector<int> steps;
    while (running(up())) {
        tick();
        EXPECT_FALSE(checklist()->isHidden());
        steps.push_back(checklist()->Transparency);
    }
    EXPECT_EQ(steps, (std::vector<int>{80, 60, 40, 20, 0, 0}));
    EXPECT_FALSE(running(down()));

    // Chosen again while shown: nothing happens.
    w->Volumeselector->setListIndex(0);
    EXPECT_FALSE(running(up()));
    EXPECT_FALSE(running(down()));

    w->Volumeselector->setListIndex(1);
    steps.clear();
    while (running(down())) {
        tick();
        steps.push_back(checklist()->isHidden() ? -1 : checklist()->Transparency);
    }
    // Visible throughout, hidden at the seventh tick.
    EXPECT_EQ(steps, (std::vector<int>{20, 40, 60, 80, 100, 120, -1}));
    EXPECT_EQ(checklist()->Transparency, 1);
}

TEST_F(ScopePopup, AChoiceDuringAFadeTakesOverAndEveryFadeEnds) {
    struct Case {
        const char* name;
        bool startShown;
        int first;      // the row that starts the first fade
        int ticksFirst; // its ticks before the second choice
        int second;
        bool shownAtEnd;
    };
    const Case cases[] = {
        {"another row while fading in", false, 0, 2, 1, false},
        {"a volume while fading in", false, 0, 4, 4, false},
        {"all volumes while fading out", true, 1, 3, 0, true},
        {"all volumes at the very last fade-out step", true, 1, 6, 0, true},
        {"all volumes while a fade-out runs over the hidden list", false, 3, 2, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w->Volumeselector->setListIndex(c.startShown ? 0 : 1);
        ASSERT_GT(settle(), 0);
        ASSERT_EQ(!checklist()->isHidden(), c.startShown);
        w->Volumeselector->setListIndex(c.first);
        for (int n = 0; n < c.ticksFirst; ++n)
            tick();
        w->Volumeselector->setListIndex(c.second);
        // Never both at once: their steps would cancel out for ever.
        EXPECT_FALSE(running(up()) && running(down()));
        EXPECT_GT(settle(), 0);
        EXPECT_EQ(!checklist()->isHidden(), c.shownAtEnd);
        if (c.shownAtEnd) {
            EXPECT_EQ(checklist()->Transparency, 0);
        }
    }
}

TEST_F(ScopePopup, MenuOpensBesideThePopupInTheMainWindow) {
    QPoint at;
    fw::setMenuDriver([&](const fw::MenuItem&, QPoint p) -> const fw::MenuItem* {
        at = p;
        return nullptr;
    });
    w->setLeft(120);
    w->setTop(90);
    QTest::mouseClick(w->Volumeselector, Qt::LeftButton, {}, QPoint(20, 10));
    fw::setMenuDriver({});
    EXPECT_EQ(at, QPoint(120 + 47 + 2, 90 + 11 + 6));
}

TEST_F(ScopePopup, TheSeparatorRowCannotBeChosen) {
    w->Volumeselector->setListIndex(3);
    QSignalSpy changes(w->Volumeselector, &HUDPopupMenu::Change);
    bool separator = false;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        separator = menu->actions().value(2) && menu->actions().value(2)->isSeparator();
        // From "Folder", one step down passes over the separator.
        menu->setActiveAction(menu->actions().value(1));
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTest::mouseClick(w->Volumeselector, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(separator);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(w->Volumeselector->ListIndex(), 3);
}
