// The main window's 77 controls as it creates them, before it opens: names, kinds, places,
// first values, creation order, tab order, and that no handler runs while they are made.
#include "MainWindowTestSupport.h"

#include "platform/fw/Text.h"

#include <QLabel>
#include <QSet>

#include <memory>

namespace {

enum class Kind { Visual, Timer, Thread };

struct Control {
    const char* name;
    const char* cls;
    Kind kind;
    int left, top, width, height;
    bool visible, enabled;
    int period; // timers
};

constexpr Control V(const char* n, const char* c, int l, int t, int w, int h, bool vis, bool en) {
    return {n, c, Kind::Visual, l, t, w, h, vis, en, 0};
}
constexpr Control T(const char* n, int period) {
    return {n, "fw::Timer", Kind::Timer, 0, 0, 0, 0, false, false, period};
}
constexpr Control R(const char* n, const char* c) {
    return {n, c, Kind::Thread, 0, 0, 0, 0, false, false, 0};
}

constexpr const char* BG = "HUDBackground";
constexpr const char* BT = "HUDButton";
constexpr const char* TF = "HUDTextField";
constexpr const char* PM = "HUDPopupMenu";

// In the order of creation.
const Control kControls[] = {
    V("HUDBackground5", BG, 845, 159, 33, 20, false, true),
    V("HUDBackground4", BG, 845, 130, 33, 20, false, true),
    V("HUDBackground3", BG, 845, 101, 33, 20, false, true),
    V("HUDBackground2", BG, 845, 70, 33, 20, false, true),
    V("HUDBackground1", BG, 845, 42, 33, 20, true, true),
    V("ProgressWheel1", "ProgressWheel", -168, 473, 32, 32, false, false),
    V("CountLabel", "QLabel", 182, 233, 115, 20, true, true),
    V("runButton", BT, 256, 11, 85, 19, true, true),
    V("ToSearchText1", TF, 298, 42, 140, 20, true, true),
    V("Filter2_1", PM, 172, 42, 114, 20, true, true),
    V("Filter1_1", PM, 46, 42, 114, 20, true, true),
    V("Filter2_2", PM, 172, 71, 114, 20, false, true),
    V("Filter1_2", PM, 46, 71, 114, 20, false, true),
    T("DisplayTimer", 250),
    V("ToSearchText3", TF, 298, 101, 140, 20, false, true),
    V("Filter2_3", PM, 172, 101, 114, 20, false, true),
    V("Filter1_3", PM, 46, 101, 114, 20, false, true),
    V("ToSearchText4", TF, 298, 130, 140, 20, false, true),
    V("Filter2_4", PM, 172, 130, 114, 20, false, true),
    V("Filter1_4", PM, 46, 130, 114, 20, false, true),
    V("ToSearchText5", TF, 298, 160, 140, 20, false, true),
    V("Filter2_5", PM, 172, 160, 114, 20, false, true),
    V("Filter1_5", PM, 46, 160, 114, 20, false, true),
    V("ToSearchText2", TF, 298, 70, 140, 20, false, true),
    V("ToSearchDate5", TF, 454, 160, 140, 20, false, true),
    V("ToSearchDate4", TF, 454, 130, 140, 20, false, true),
    V("ToSearchDate3", TF, 454, 101, 140, 20, false, true),
    V("ToSearchDate2", TF, 454, 70, 140, 20, false, true),
    V("ToSearchDate1", TF, 454, 42, 140, 20, true, true),
    V("ToSearchPeriod5", TF, 693, 160, 48, 20, false, true),
    V("ToSearchPeriod4", TF, 693, 130, 48, 20, false, true),
    V("ToSearchPeriod3", TF, 693, 101, 48, 20, false, true),
    V("ToSearchPeriod2", TF, 693, 70, 48, 20, false, true),
    V("ToSearchPeriod1", TF, 693, 42, 48, 20, true, true),
    V("ToSearchFileSize1", TF, 606, 42, 80, 20, true, true),
    V("ToSearchFileSize2", TF, 606, 70, 80, 20, false, true),
    V("ToSearchFileSize5", TF, 606, 160, 80, 20, false, true),
    V("ToSearchFileSize3", TF, 606, 101, 80, 20, false, true),
    V("ToSearchFileSize4", TF, 606, 130, 80, 20, false, true),
    V("ToSearchPeriodSetting1", PM, 753, 42, 80, 20, true, true),
    V("ToSearchPeriodSetting2", PM, 753, 70, 80, 20, false, true),
    V("ToSearchPeriodSetting3", PM, 753, 101, 80, 20, false, true),
    V("ToSearchPeriodSetting4", PM, 753, 130, 80, 20, false, true),
    V("ToSearchPeriodSetting5", PM, 753, 160, 80, 20, false, true),
    V("HUDButton1", BT, 16, 71, 24, 21, true, true),
    V("HUDButton2", BT, 16, 101, 24, 21, false, true),
    V("HUDButton3", BT, 16, 130, 24, 21, false, true),
    V("HUDButton4", BT, 16, 160, 24, 21, false, true),
    V("Volumeselector", PM, 47, 11, 113, 20, true, true),
    R("Runner", "ThreadSearch"),
    V("stopButton", BT, 355, 11, 85, 19, false, false),
    T("faderRow1Up", 35),
    T("faderRow1Down", 35),
    T("faderRow2Up", 35),
    T("faderRow2Down", 35),
    T("faderRow3Up", 35),
    T("faderRow3Down", 35),
    T("faderRow4Up", 35),
    T("faderRow4Down", 35),
    T("faderRow2Down1", 35),
    T("faderRow3Down1", 35),
    T("faderRow4Down1", 35),
    R("RunnerSlow", "ThreadSearch1"),
    T("DisplayTimerSlow", 250),
    T("StopDelayTimer", 1000),
    V("ProgressWheel2", "ProgressWheel", 319, 7, 28, 28, false, false),
    V("ToSearchSizeSetting1", PM, 901, 42, 50, 20, false, true),
    V("ToSearchSizeSetting2", PM, 901, 70, 50, 20, false, true),
    V("ToSearchSizeSetting3", PM, 901, 101, 50, 20, false, true),
    V("ToSearchSizeSetting4", PM, 901, 130, 50, 20, false, true),
    V("ToSearchSizeSetting5", PM, 901, 160, 50, 20, false, true),
    V("BugFixField", "fw::TextField", 554, 325, 87, 19, true, true),
    R("RunnerVolumes", "ThreadSearchVolumes"),
    T("DisplayTimerVolumes", 250),
    V("Volumesselector2", "HUDPopupMenuNew", 172, 11, 114, 20, false, true),
    T("faderVolumesSelectorUp", 35),
    T("faderVolumesSelectorDown", 35),
};

QStringList rowsOf(const HUDPopupCore* p) {
    return p->InitialValue.isEmpty() ? QStringList() : p->InitialValue.split(QChar('\r'));
}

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

TEST_F(MainWindowControls, EveryControlHasItsNameKindPlaceAndStateInCreationOrder) {
    ASSERT_EQ(std::size(kControls), 77u);
    QStringList widgetOrder, objectOrder;
    for (const Control& c : kControls) {
        SCOPED_TRACE(c.name);
        const QList<QObject*> found = window->findChildren<QObject*>(QLatin1String(c.name));
        ASSERT_EQ(found.size(), 1);
        QObject* o = found.front();
        EXPECT_STREQ(o->metaObject()->className(), c.cls);
        switch (c.kind) {
        case Kind::Visual: {
            auto* w = qobject_cast<QWidget*>(o);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->parentWidget(), window->content());
            EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
            EXPECT_EQ(!w->isHidden(), c.visible);
            EXPECT_EQ(w->isEnabled(), c.enabled);
            widgetOrder << c.name;
            break;
        }
        case Kind::Timer: {
            auto* t = qobject_cast<fw::Timer*>(o);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->Mode(), fw::Timer::ModeOff);
            EXPECT_EQ(t->Period(), c.period);
            EXPECT_FALSE(t->isActive());
            objectOrder << c.name;
            break;
        }
        case Kind::Thread: {
            auto* t = qobject_cast<fw::Thread*>(o);
            ASSERT_NE(t, nullptr);
            EXPECT_FALSE(t->isRunning());
            EXPECT_FALSE(t->RunFinished());
            EXPECT_EQ(t->stackSize(), 0u);
            objectOrder << c.name;
            break;
        }
        }
    }
    // Made in the table's order: later controls lie above earlier ones.
    QStringList madeWidgets, madeObjects;
    for (QObject* o : window->content()->children())
        if (widgetOrder.contains(o->objectName())) madeWidgets << o->objectName();
    for (QObject* o : window->children())
        if (objectOrder.contains(o->objectName())) madeObjects << o->objectName();
    EXPECT_EQ(madeWidgets, widgetOrder);
    EXPECT_EQ(madeObjects, objectOrder);
}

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

TEST_F(MainWindowControls, PopupRowsAndCaptionsAreTheLookedUpTexts) {
    const QStringList kinds = {"Name",     "Modification Date", "Creation Date",
                               "Size",     "Is Alias",          "Is Folders"};
    const QStringList operators = {"Contains", "Is", "Does not contain"};
    const QStringList periods = {"Minutes", "Hours", "Day", "Week", "Month", "Year"};
    const QStringList sizes = {"K", "KB", "MB", "GB"};
    for (int n = 0; n < 5; ++n) {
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
        EXPECT_EQ(p->ListIndex(), 0);
        EXPECT_FALSE(p->IsActionEvent);
        EXPECT_FALSE(p->Pushed);
        EXPECT_EQ(p->focusPolicy(), Qt::NoFocus);
    }
    for (HUDPopupMenu* p : window->findChildren<HUDPopupMenu*>())
        EXPECT_EQ(p->Transparency, 0);
    EXPECT_EQ(window->Volumesselector2->Transparency, 0);

    EXPECT_EQ(window->runButton->Caption(), "Search");
    EXPECT_EQ(window->stopButton->Caption(), "Stop");
    for (HUDButton* b : {window->HUDButton1, window->HUDButton2, window->HUDButton3,
                         window->HUDButton4})
        EXPECT_EQ(b->Caption(), "+");
    for (HUDButton* b : window->findChildren<HUDButton*>()) {
        EXPECT_EQ(b->transparency, 0);
        EXPECT_EQ(b->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(MainWindowControls, ValueFieldsStartWithTheirTextsAndLook) {
    struct Family {
        std::array<HUDTextField*, 5> fields;
        QString text;
        bool readOnly;
    };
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
            EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            EXPECT_EQ(field->palette().color(QPalette::Text), QColor(Qt::white));
            EXPECT_NE(field->focusPolicy() & Qt::TabFocus, 0);
        }
    }
    EXPECT_EQ(window->BugFixField->Text(), "");
    EXPECT_EQ(window->BugFixField->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(window->CountLabel->text(), "");
    EXPECT_EQ(window->CountLabel->palette().color(QPalette::WindowText), QColor(Qt::white));
}

TEST_F(MainWindowControls, TabGoesThroughTheValueFieldsThenTheFocusSink) {
    QList<QWidget*> expected;
    for (const auto& family : {window->nameFields(), window->dateFields(), window->sizeFields(),
                               window->periodFields()})
        for (HUDTextField* f : family)
            expected << f;
    expected << window->BugFixField;
    const QSet<QWidget*> focusable(expected.begin(), expected.end());

    QList<QWidget*> chain;
    QWidget* w = expected.front();
    do {
        if (focusable.contains(w)) chain << w;
        w = w->nextInFocusChain();
    } while (w != expected.front() && chain.size() < expected.size());
    EXPECT_EQ(chain, expected);
}

TEST_F(MainWindowControls, HandlersAreBoundButNoneRanWhileTheControlsWereMade) {
    // A kind switch run at creation would have hidden row 1's date field.
    EXPECT_FALSE(window->ToSearchDate1->isHidden());
    // Bound now: a kind write lays the row out.
    window->Filter1_1->setListIndex(3);
    EXPECT_TRUE(window->ToSearchText1->isHidden());
    EXPECT_FALSE(window->ToSearchFileSize1->isHidden());
    EXPECT_EQ(rowsOf(window->Filter2_1), (QStringList{"Is less than", "Is greater than"}));
}
