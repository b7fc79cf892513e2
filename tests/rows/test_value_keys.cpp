// Return and Enter in the name, count and size fields start a search; nothing else does.
#include "RowsTestSupport.h"

#include "controls/hud/HUDPopupMenu.h"
#include "rows/ValueKeys.h"

#include <QKeyEvent>
#include <QTest>

namespace {

class RowsKeys : public RowsTest {
protected:
    void SetUp() override {
        RowsTest::SetUp();
        Rows::setSearchStarter([this] { ++starts; });
        showRows(2);
    }
    void TearDown() override {
        Rows::setSearchStarter({});
        RowsTest::TearDown();
    }
    int starts = 0;
};

void sendKey(QWidget* to, int key, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

struct FieldCase {
    const char* what;
    int row;
    qint32 kind, op;
    HUDTextField* Rows::CriteriaRow::*field;
};

const FieldCase kFields[] = {
    {"name field", 1, 0, 0, &Rows::CriteriaRow::ToSearchText},
    {"size field", 2, 3, 1, &Rows::CriteriaRow::ToSearchFileSize},
    {"count field", 2, 1, 3, &Rows::CriteriaRow::ToSearchPeriod},
};

} // namespace

TEST_F(RowsKeys, ReturnAndKeypadEnterStartASearchFromEveryEditableField) {
    for (const FieldCase& c : kFields) {
        SCOPED_TRACE(c.what);
        const Rows::CriteriaRow& r = row(c.row);
        r.Filter1->setListIndex(c.kind);
        r.Filter2->setListIndex(c.op);
        HUDTextField* f = r.*c.field;
        ASSERT_TRUE(shown(f));
        f->setText("");
        starts = 0;
        QTest::keyClick(f, Qt::Key_Return);
        EXPECT_EQ(starts, 1);
        QTest::keyClick(f, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(starts, 2);
        // On X11 Ctrl+C types the character keypad Enter stands for, and Ctrl+M a carriage
        // return; they are a copy and a letter, not a search.
        sendKey(f, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
        sendKey(f, Qt::Key_M, Qt::ControlModifier, QStringLiteral("\r"));
        EXPECT_EQ(starts, 2);
        // Everything else goes into the field as typed, with no check.
        QTest::keyClicks(f, "x 1,-");
        EXPECT_EQ(f->text(), "x 1,-");
        EXPECT_EQ(starts, 2);
    }
}

TEST_F(RowsKeys, DateFieldStartsNothing) {
    row(2).Filter1->setListIndex(1);
    HUDTextField* date = row(2).ToSearchDate;
    ASSERT_TRUE(shown(date));
    QTest::keyClick(date, Qt::Key_Return);
    QTest::keyClick(date, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(starts, 0);
}
