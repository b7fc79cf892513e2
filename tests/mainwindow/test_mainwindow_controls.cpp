// The main window's 77 controls as it creates them, before it opens: their classes and names,
// the rows' columns and lines, stacking, first values, tab order, and that no handler runs while
// they are made.
#include "MainWindowTestSupport.h"

#include "platform/fw/Text.h"

#include <QLabel>
#include <QSet>

#include <array>
#include <cstdlib>
#include <map>

#include <memory>

namespace {

// Examines a main window that has been constructed but not opened, comparing its controls with
// fixed tables of classes, names, positions, texts and states. The fixture builds a new window for
// each test on top of the shared set-up, and the tests reach the controls through the members, the
// row accessors or Qt's object tree. Since nothing is shown, visibility is read from each
// control's own hidden flag. The last test then writes a popup index to prove that the handlers
// are connected.
QStringList rowsOf(const HUDPopupCore* p) {
    // Splitting an empty string would give a list with one empty entry, so a popup without rows is
    // handled first.
    return p->InitialValue.isEmpty() ? QStringList() : p->InitialValue.split(QChar('\r'));
}

// Owns the window itself. It is made after the base SetUp, which prepares the folders it may read,
// and destroyed before the base TearDown takes them away.
class MainWindowControls : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Made, not opened: the values as the window creates them.
        window.reset(new mainwindow);
    }
    void TearDown() override {
        window.reset();
        MainWindowTest::TearDown();
    }

    std::unique_ptr<mainwindow> window;
};

} // namespace

TEST_F(MainWindowControls, ControlsAreOfTheirClassesAndUniquelyNamed) {
    std::map<std::string, int> classes;
    QSet<QString> names;
    int made = 0;
    // The visual controls lie in the content; the timers and threads belong to the window.
    QObjectList controls = window->content()->children();
    for (QObject* o : window->children())
        if (qobject_cast<fw::Timer*>(o) || qobject_cast<fw::Thread*>(o)) controls << o;
    for (QObject* o : controls) {
        // Objects without a name are not among the counted controls.
        if (o->objectName().isEmpty()) continue;
        ++made;
        EXPECT_FALSE(names.contains(o->objectName())) << o->objectName().toStdString();
        names << o->objectName();
        // Gives the object's own class as Qt's meta-object knows it, with its namespace. This is
        // why the table has entries such as fw::Timer and lists the three search threads
        // separately.
        ++classes[o->metaObject()->className()];
    }
    EXPECT_EQ(made, 77);
    // The counts add up to the 77 above. The 20 HUDTextFields are four per row, and the 6
    // HUDButtons are the four row buttons plus Search and Stop.
    const std::map<std::string, int> expected = {
        {"HUDBackground", 5},   {"ProgressWheel", 2}, {"QLabel", 1},
        {"HUDButton", 6},       {"HUDTextField", 20}, {"HUDPopupMenu", 21},
        {"HUDPopupMenuNew", 1}, {"fw::TextField", 1}, {"fw::Timer", 17},
        {"ThreadSearch", 1},    {"ThreadSearch1", 1}, {"ThreadSearchVolumes", 1},
    };
    EXPECT_EQ(classes, expected);
}

// The row and button arrays are indexed from 1, to match the numbers in the control names.
TEST_F(MainWindowControls, RowAccessorsAreTheRowsNamedControls) {
    const Rows::RowControls c = window->rowControls();
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Rows::CriteriaRow& r = c.row[n];
        // A missing control fails the check instead of crashing it, and %1 is replaced by the row
        // number.
        const auto named = [n](const QWidget* w, const char* pattern) {
            return w && w->objectName() == QString::fromLatin1(pattern).arg(n);
        };
        EXPECT_TRUE(named(r.Filter1, "Filter1_%1"));
        EXPECT_TRUE(named(r.Filter2, "Filter2_%1"));
        EXPECT_TRUE(named(r.ToSearchText, "ToSearchText%1"));
        EXPECT_TRUE(named(r.ToSearchDate, "ToSearchDate%1"));
        EXPECT_TRUE(named(r.ToSearchFileSize, "ToSearchFileSize%1"));
        EXPECT_TRUE(named(r.ToSearchSizeSetting, "ToSearchSizeSetting%1"));
        EXPECT_TRUE(named(r.ToSearchPeriod, "ToSearchPeriod%1"));
        EXPECT_TRUE(named(r.ToSearchPeriodSetting, "ToSearchPeriodSetting%1"));
        EXPECT_TRUE(named(r.Background, "HUDBackground%1"));
    }
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c.button[k]->objectName(), QString("HUDButton%1").arg(k));
        EXPECT_EQ(c.up[k]->objectName(), QString("faderRow%1Up").arg(k));
        EXPECT_EQ(c.down[k]->objectName(), QString("faderRow%1Down").arg(k));
        // The second downward fader is looked up only from 2 on, so entry 1 of down1 is not relied
        // on here.
        if (k >= 2) {
            EXPECT_EQ(c.down1[k]->objectName(), QString("faderRow%1Down1").arg(k));
        }
    }
}

TEST_F(MainWindowControls, RowsLineUpInColumnsAndOnlyTheFirstShows) {
    const Rows::RowControls c = window->rowControls();
    // Lists a row's controls in a fixed order, so the same index means the same role in every row
    // and each control can be compared with its counterpart in row 1.
    const auto roles = [](const Rows::CriteriaRow& r) {
        return std::array<QWidget*, 9>{r.Filter1,          r.Filter2,
                                       r.ToSearchText,     r.ToSearchDate,
                                       r.ToSearchFileSize, r.ToSearchSizeSetting,
                                       r.ToSearchPeriod,   r.ToSearchPeriodSetting,
                                       r.Background};
    };
    for (int n = 1; n <= 5; ++n) {
        SCOPED_TRACE(n);
        // The background strip gives the row's reference height. The other controls may be one
        // pixel off it.
        const int line = c.row[n].Background->y();
        if (n > 1) {
            // Each strip starts at least 21 pixels below the one before, so 20-pixel rows don't
            // overlap.
            EXPECT_GT(line, c.row[n - 1].Background->y() + 20);
        }
        for (int role = 0; role < 9; ++role) {
            const QWidget* w = roles(c.row[n])[role];
            const QWidget* first = roles(c.row[1])[role];
            SCOPED_TRACE(w->objectName().toStdString());
            // One column per role; the popups of row 2 sit a pixel lower than its fields.
            EXPECT_EQ(w->x(), first->x());
            EXPECT_EQ(w->size(), first->size());
            EXPECT_LE(std::abs(w->y() - line), 1);
            EXPECT_TRUE(w->isEnabled());
            if (n > 1) {
                // Asks for the control's own hidden state. isVisible would be false for everything
                // here, because the window is never shown.
                EXPECT_TRUE(w->isHidden());
            }
        }
    }
    // Row 1 shows its date field beside its text field although its kind is still Name, because no
    // handler has laid the row out yet.
    for (QWidget* w :
         {static_cast<QWidget*>(c.row[1].Filter1), static_cast<QWidget*>(c.row[1].Filter2),
          static_cast<QWidget*>(c.row[1].ToSearchText),
          static_cast<QWidget*>(c.row[1].ToSearchDate), static_cast<QWidget*>(c.row[1].Background)})
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
    // Row button k stands on the line of row k+1; only the first shows.
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(c.button[k]->x(), c.button[1]->x());
        EXPECT_LE(std::abs(c.button[k]->y() - c.row[k + 1].Background->y()), 1);
        // The button for row 2 is the only one offered at first; the other three start hidden.
        EXPECT_EQ(c.button[k]->isHidden(), k > 1);
    }
}

// Qt paints sibling widgets in the order of the child list, so a later index means nearer to the
// front.
TEST_F(MainWindowControls, LaterControlsLieAboveEarlierOnes) {
    QStringList stacked;
    for (QObject* o : window->content()->children())
        if (!o->objectName().isEmpty()) stacked << o->objectName();
    // The row strips lie under every other control, the volume checklist over every other.
    const QStringList strips = {"HUDBackground5", "HUDBackground4", "HUDBackground3",
                                "HUDBackground2", "HUDBackground1"};
    // The strip of row 5 is the lowest of all and that of row 1 the highest of the five.
    EXPECT_EQ(stacked.mid(0, 5), strips);
    EXPECT_EQ(stacked.last(), "Volumesselector2");
    // The scope popup and the buttons above the rows they could overlap.
    EXPECT_GT(stacked.indexOf("Volumeselector"), stacked.indexOf("Filter1_5"));
    EXPECT_GT(stacked.indexOf("stopButton"), stacked.indexOf("runButton"));
}

TEST_F(MainWindowControls, TimersAreOffAndThreadsIdle) {
    // Only the timers with a period of their own are listed. A name that isn't found here is
    // expected to run at the fade period of 35.
    const std::map<QString, int> periods = {{"DisplayTimer", 250},
                                            {"DisplayTimerSlow", 250},
                                            {"DisplayTimerVolumes", 250},
                                            {"StopDelayTimer", 1000}};
    // Looks at the window's direct children only, so a timer inside one of the controls would not
    // be held to these periods.
    for (fw::Timer* t : window->findChildren<fw::Timer*>(Qt::FindDirectChildrenOnly)) {
        SCOPED_TRACE(t->objectName().toStdString());
        EXPECT_EQ(t->Mode(), fw::Timer::ModeOff);
        EXPECT_FALSE(t->isActive());
        // Every fade steps every 35 ms.
        const auto known = periods.find(t->objectName());
        EXPECT_EQ(t->Period(), known != periods.end() ? known->second : 35);
    }
    // The three runners have different classes, so they are cast to their common base to fit one
    // list.
    for (fw::Thread* t :
         {static_cast<fw::Thread*>(window->Runner), static_cast<fw::Thread*>(window->RunnerSlow),
          static_cast<fw::Thread*>(window->RunnerVolumes)}) {
        EXPECT_EQ(t->parent(), window.get());
        EXPECT_FALSE(t->isRunning());
        EXPECT_FALSE(t->RunFinished());
        // For a QThread, 0 means the operating system's default stack size.
        EXPECT_EQ(t->stackSize(), 0u);
    }
    // No search is running yet, so Stop is both hidden and disabled.
    EXPECT_TRUE(window->stopButton->isHidden());
    EXPECT_FALSE(window->stopButton->isEnabled());
    EXPECT_TRUE(window->ProgressWheel2->isHidden());
}

// findChild matches the class as well as the name, so a member pointing to a control of the wrong
// type or name fails here. One or two members of each kind are sampled.
TEST_F(MainWindowControls, MembersAreTheNamedControls) {
    EXPECT_EQ(window->Filter1_3, window->findChild<HUDPopupMenu*>("Filter1_3"));
    EXPECT_EQ(window->runButton, window->findChild<HUDButton*>("runButton"));
    EXPECT_EQ(window->DisplayTimerSlow, window->findChild<fw::Timer*>("DisplayTimerSlow"));
    EXPECT_EQ(window->RunnerVolumes, window->findChild<ThreadSearchVolumes*>("RunnerVolumes"));
    EXPECT_EQ(window->Volumesselector2, window->findChild<HUDPopupMenuNew*>("Volumesselector2"));
    EXPECT_FALSE(window->StopDelay);
    EXPECT_FALSE(window->SetPartial);
    EXPECT_EQ(window->HUDTransparency, 0);
}

// The popup rows are compared in order, because handlers work with the row's index: Size, for
// instance, has to stay at index 3.
TEST_F(MainWindowControls, PopupRowsAndCaptionsAreTheLookedUpTexts) {
    const QStringList kinds = {"Name", "Modification Date", "Creation Date",
                               "Size", "Is Alias",          "Is Folders"};
    const QStringList operators = {"Contains", "Is", "Does not contain"};
    const QStringList periods = {"Minutes", "Hours", "Day", "Week", "Month", "Year"};
    const QStringList sizes = {"K", "KB", "MB", "GB"};
    for (int n = 0; n < 5; ++n) {
        // These accessors start at index 0 for row 1, unlike rowControls, so the trace adds 1 to
        // show the row number.
        SCOPED_TRACE(n + 1);
        EXPECT_EQ(rowsOf(window->kindPopups()[n]), kinds);
        EXPECT_EQ(rowsOf(window->operatorPopups()[n]), operators);
        EXPECT_EQ(rowsOf(window->periodUnitPopups()[n]), periods);
        EXPECT_EQ(rowsOf(window->sizeUnitPopups()[n]), sizes);
    }
    EXPECT_EQ(rowsOf(window->Volumesselector2), QStringList{"Volumes"});
    EXPECT_EQ(window->Volumeselector->InitialValue, QString());

    for (HUDPopupCore* p : window->findChildren<HUDPopupCore*>()) {
        SCOPED_TRACE(p->objectName().toStdString());
        // Holds for the scope popup too, which has no rows yet.
        EXPECT_EQ(p->ListIndex(), 0);
        EXPECT_FALSE(p->IsActionEvent);
        EXPECT_FALSE(p->Pushed);
        // Popups take no focus, so Tab and clicks leave it in the value fields. The buttons are
        // held to the same rule below.
        EXPECT_EQ(p->focusPolicy(), Qt::NoFocus);
    }
    for (HUDPopupMenu* p : window->findChildren<HUDPopupMenu*>())
        EXPECT_EQ(p->Transparency, 0);
    EXPECT_EQ(window->Volumesselector2->Transparency, 0);

    EXPECT_EQ(window->runButton->Caption(), "Search");
    EXPECT_EQ(window->stopButton->Caption(), "Stop");
    for (HUDButton* b :
         {window->HUDButton1, window->HUDButton2, window->HUDButton3, window->HUDButton4})
        EXPECT_EQ(b->Caption(), "+");
    for (HUDButton* b : window->findChildren<HUDButton*>()) {
        EXPECT_EQ(b->transparency, 0);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
}

// The four groups of value fields share one look and differ only in their first text and in
// whether they can be typed in.
TEST_F(MainWindowControls, ValueFieldsStartWithTheirTextsAndLook) {
    struct Family {
        std::array<HUDTextField*, 5> fields;
        QString text;
        bool readOnly;
    };
    // Only the date fields are read-only.
    const Family families[] = {
        {window->nameFields(), "", false},
        {window->dateFields(), "01/01/2011", true},
        {window->periodFields(), "1", false},
        {window->sizeFields(), "1", false},
    };
    for (const Family& f : families) {
        for (HUDTextField* field : f.fields) {
            SCOPED_TRACE(field->objectName().toStdString());
            EXPECT_EQ(field->Text(), f.text);
            EXPECT_EQ(field->isReadOnly(), f.readOnly);
            // Points of 72 dpi, so pixels: the text fits the 20-pixel row.
            EXPECT_EQ(field->font().pixelSize(), 12);
            // The mask drops the vertical flags, which are stored in the same value.
            EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
            // A test of the Tab bit alone, so policies that also accept clicks pass.
            EXPECT_NE(field->focusPolicy() & Qt::TabFocus, 0);
        }
    }
    EXPECT_EQ(window->BugFixField->Text(), "");
    EXPECT_EQ(window->BugFixField->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(window->CountLabel->text(), "");
    EXPECT_EQ(window->CountLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
}

// The order runs by group, not by row: all five name fields, then the dates, sizes and periods,
// and BugFixField last. That makes 21 stops.
TEST_F(MainWindowControls, TabGoesThroughTheValueFieldsThenTheFocusSink) {
    QList<QWidget*> expected;
    for (const auto& family :
         {window->nameFields(), window->dateFields(), window->sizeFields(), window->periodFields()})
        for (HUDTextField* f : family)
            expected << f;
    expected << window->BugFixField;
    // The focus chain also runs through widgets that aren't value fields, so the walk below keeps
    // only those in this set.
    const QSet<QWidget*> focusable(expected.begin(), expected.end());

    QList<QWidget*> chain;
    QWidget* w = expected.front();
    // The chain is a ring. The walk ends when it is back at the first field or has found as many
    // as expected, so a missing field can't make it loop for ever.
    do {
        if (focusable.contains(w)) chain << w;
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

// Tests both sides: the untouched window shows no trace of a handler, and one index write is then
// enough to change row 1.
TEST_F(MainWindowControls, HandlersAreBoundButNoneRanWhileTheControlsWereMade) {
    // A kind switch run at creation would have hidden row 1's date field.
    EXPECT_FALSE(window->ToSearchDate1->isHidden());
    // Bound now: a kind write lays the row out.
    window->Filter1_1->setListIndex(3);
    // Index 3 is Size, counted from 0. The row trades its text field for the size field.
    EXPECT_TRUE(window->ToSearchText1->isHidden());
    EXPECT_FALSE(window->ToSearchFileSize1->isHidden());
    // The operator popup gets new rows as well: the three text operators give way to the two for
    // sizes.
    EXPECT_EQ(rowsOf(window->Filter2_1), (QStringList{"Is less than", "Is greater than"}));
}
