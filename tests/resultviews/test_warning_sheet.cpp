// The delete warning sheet: OK goes ahead; Cancel, the close box and Escape cancel; the box
// turns the warning off at once; each request gets its own answer, also from two windows.
#include "app/GlobalProperties.h"
#include "preferences/PrefWindow.h"
#include "resultviews/actions/WarningSheet.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The visible sheet of `window` (the newest one when there are several).
WarningSheet* sheetOf(QWidget& window) {
    // The loop runs on after a match, so a later child wins over an earlier one. Null means that
    // no sheet is visible, which the tests also use to see that a sheet has gone.
    WarningSheet* found = nullptr;
    for (auto* s : window.findChildren<WarningSheet*>())
        if (s->isVisible()) found = s;
    return found;
}

// Answers the next sheet of `window` once it is up, from the event loop.
void answerSheet(QWidget& window, std::function<void(WarningSheet&)> answer) {
    // The timer can only fire once an event loop runs, which is the one inside ask(), so this has
    // to be called before ask(). `answer` is copied because this function has returned by then;
    // `window` is the timer's context and is held by reference, so it must still exist.
    QTimer::singleShot(0, &window, [&window, answer] {
        WarningSheet* sheet = sheetOf(window);
        ASSERT_NE(sheet, nullptr);
        answer(*sheet);
    });
}

class WarningSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(400, 300);
        window.show();
        // The preference belongs to the whole program, so it is ticked before a test and ticked
        // again after it, whatever the test did to it.
        win::PrefWindow()->PrefShowWarning->setChecked(true);
    }
    void TearDown() override { win::PrefWindow()->PrefShowWarning->setChecked(true); }
    QWidget window;
};

TEST_F(WarningSheetTest, OnlyOkGoesAhead) {
    const struct {
        const char* how;
        std::function<void(WarningSheet&)> answer;
        bool cancelled;
    } cases[] = {
        {"OK", [](WarningSheet& s) { QTest::mouseClick(s.PushButton1(), Qt::LeftButton); }, false},
        {"Return", [](WarningSheet& s) { QTest::keyClick(&s, Qt::Key_Return); }, false},
        {"Cancel", [](WarningSheet& s) { QTest::mouseClick(s.PushButton2(), Qt::LeftButton); },
         true},
        {"Escape", [](WarningSheet& s) { QTest::keyClick(&s, Qt::Key_Escape); }, true},
        {"close box", [](WarningSheet& s) { s.close(); }, true},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of what is expected, so that the check below passes only if ask()
        // wrote it: for OK it starts true and must end false.
        GlobalProperties::canceling = !c.cancelled;
        answerSheet(window, c.answer);
        EXPECT_EQ(WarningSheet::ask(&window), c.cancelled) << c.how;
        EXPECT_EQ(GlobalProperties::canceling, c.cancelled) << c.how;
        EXPECT_EQ(sheetOf(window), nullptr) << c.how << ": the sheet has gone";
        // Hidden children are found too, so this asks for more than the line above: the sheet must
        // be deleted, not only hidden.
        EXPECT_TRUE(window.findChildren<WarningSheet*>().isEmpty()) << c.how;
    }
}

TEST_F(WarningSheetTest, TheBoxTurnsTheWarningOffWhateverIsPressed) {
    QCheckBox* pref = win::PrefWindow()->PrefShowWarning;
    answerSheet(window, [pref](WarningSheet& s) {
        // Ticking the box must untick the preference while the sheet is still up, so the check
        // sits between the two clicks.
        QTest::mouseClick(s.WarningDisplayAgain(), Qt::LeftButton);
        EXPECT_FALSE(pref->isChecked()) << "at once, before a button";
        QTest::mouseClick(s.PushButton2(), Qt::LeftButton);
    });
    EXPECT_TRUE(WarningSheet::ask(&window));
    EXPECT_FALSE(pref->isChecked());

    // The first round left the preference off. This one ticks the box twice, off and on again, and
    // goes ahead with OK, so the preference must end as it began.
    pref->setChecked(true);
    answerSheet(window, [](WarningSheet& s) {
        EXPECT_FALSE(s.WarningDisplayAgain()->isChecked()) << "a new sheet starts unticked";
        s.WarningDisplayAgain()->click();
        s.WarningDisplayAgain()->click();
        s.PushButton1()->click();
    });
    EXPECT_FALSE(WarningSheet::ask(&window));
    EXPECT_TRUE(pref->isChecked()) << "ticked and unticked again";
}

TEST_F(WarningSheetTest, TwoWindowsAskingAtOnceGetTheirOwnAnswers) {
    QWidget other;
    other.show();
    bool otherCancelled = true;
    // While this window's sheet is up, the other window asks too; this window's sheet is
    // answered Cancel first, the other's OK after, while both are up.
    QTimer::singleShot(0, &window, [&] {
        // This runs inside the first ask(), and the ask() below nests a second event loop in it.
        // Both answers are queued beforehand and fire in that inner loop, so the outer sheet gets
        // its Cancel while the inner one still waits for its OK.
        answerSheet(window, [](WarningSheet& s) { s.PushButton2()->click(); });
        answerSheet(other, [](WarningSheet& s) { s.PushButton1()->click(); });
        otherCancelled = WarningSheet::ask(&other);
    });
    // `otherCancelled` started true, so it is false only if the other window's own OK reached it
    // and not this window's Cancel.
    EXPECT_TRUE(WarningSheet::ask(&window));
    EXPECT_FALSE(otherCancelled);
}

TEST_F(WarningSheetTest, LaidOutAsItsTableSays) {
    // Built directly and not through ask(), so the layout can be read without an event loop or an
    // answer.
    WarningSheet sheet(&window);
    EXPECT_EQ(sheet.size(), QSize(408, 145));
    EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Untitled"));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    EXPECT_EQ(sheet.Canvas1()->geometry(), QRect(20, 20, 68, 70));
    EXPECT_EQ(sheet.WarningTop()->geometry(), QRect(100, 18, 308, 17));
    EXPECT_EQ(sheet.WarningTop()->text(), QStringLiteral("You are going to delete files!"));
    EXPECT_TRUE(sheet.WarningTop()->font().bold());
    EXPECT_EQ(sheet.WarningDisplayAgain()->geometry(), QRect(20, 112, 358, 20));
    EXPECT_EQ(sheet.PushButton1()->geometry(), QRect(283, 82, 95, 20));
    EXPECT_EQ(sheet.PushButton2()->geometry(), QRect(170, 82, 95, 20));
    EXPECT_TRUE(sheet.PushButton1()->isDefault());
    EXPECT_FALSE(sheet.PushButton2()->isDefault());
}

} // namespace
