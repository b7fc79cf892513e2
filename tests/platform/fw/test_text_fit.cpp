// A table of controls placed in pixels grows where its texts need more room, and only there.
#include "platform/fw/TextFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A control just as wide as its text needs, `cut` pixels narrower, at (left, top).
void place(QWidget* w, int left, int top, int cut = 0) {
    const QSize need = fw::textRoomNeeded(w);
    w->setGeometry(left, top, need.width() - cut, std::max(need.height(), 20));
}

// One line of a table: a right-aligned label naming a combo box, a check box after them, a
// separator under the line across the pane, and a control parked outside the pane.
struct Line {
    QWidget pane;
    QLabel* label = new QLabel(QStringLiteral("Double-click:"), &pane);
    QComboBox* combo = new QComboBox(&pane);
    QCheckBox* box = new QCheckBox(QStringLiteral("Calculate folder sizes (slower)"), &pane);
    QFrame* line = new QFrame(&pane);
    QLabel* parked = new QLabel(QStringLiteral("Parked"), &pane);

    // The label starts at `labelLeft`; each control is `cut` pixels short of its text.
    Line(int labelLeft, int labelCut, int comboCut) {
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        combo->addItems({QStringLiteral("Open"), QStringLiteral("Show in File Manager")});
        place(label, labelLeft, 10, labelCut);
        place(combo, label->geometry().right() + 10, 10, comboCut);
        place(box, combo->geometry().right() + 10, 10);
        line->setGeometry(10, 40, box->geometry().right() - 10, 2);
        pane.resize(box->geometry().right() + 21, 60);
        parked->setGeometry(pane.width() + 50, 10, 5, 20); // cut, and outside on purpose
    }
    QList<QRect> places() const {
        return {label->geometry(), combo->geometry(), box->geometry(), line->geometry(),
                parked->geometry()};
    }
};

TEST(TextFit, TextsThatFitKeepTheTablesPlaces) {
    Line f(10, 0, 0);
    const QList<QRect> before = f.places();
    f.parked->resize(fw::textRoomNeeded(f.parked));
    EXPECT_EQ(fw::fitTexts(&f.pane), QSize(0, 0));
    EXPECT_EQ(f.places().mid(0, 4), before.mid(0, 4));
}

TEST(TextFit, AShortControlGrowsAndWhatLiesBeyondItsEdgeMoves) {
    Line f(10, 0, 25);
    const QList<QRect> before = f.places();
    const QSize growth = fw::fitTexts(&f.pane);
    EXPECT_EQ(fw::textShortfall(f.combo), QSize(0, 0));
    EXPECT_EQ(f.label->geometry(), before[0]);                       // left of it: stays
    EXPECT_EQ(f.combo->geometry(), before[1].adjusted(0, 0, 25, 0)); // grows right
    EXPECT_EQ(f.box->geometry(), before[2].translated(25, 0));       // beyond: moves
    EXPECT_EQ(f.line->geometry(), before[3].adjusted(0, 0, 25, 0));  // spans: stretches
    EXPECT_EQ(growth, QSize(25, 0)); // the pane grows by as much to keep its margin
    // A control parked outside grows for its own text but does not make the pane grow.
    EXPECT_EQ(fw::textShortfall(f.parked), QSize(0, 0));
}

TEST(TextFit, AControlGrowsIntoTheGapBesideItAndNothingElseMoves) {
    // 9 pixels between it and the check box, 6 of them kept: 3 free.
    Line f(10, 0, 3);
    auto* under = new QLabel(QStringLiteral("Under"), &f.pane); // a line below, past the edge
    place(under, f.combo->geometry().right() + 2, 50);
    f.pane.resize(f.pane.width(), 80);
    const QList<QRect> before = f.places();
    const QRect underBefore = under->geometry();
    EXPECT_EQ(fw::fitTexts(&f.pane), QSize(0, 0));
    EXPECT_EQ(f.combo->geometry(), before[1].adjusted(0, 0, 3, 0));
    EXPECT_EQ(f.places().mid(2, 2), before.mid(2, 2));
    EXPECT_EQ(under->geometry(), underBefore);

    // The last control of its line takes the room up to where the table reaches.
    Line last(10, 0, 0);
    last.line->setGeometry(10, 40, last.box->geometry().right() + 20 - 10, 2);
    last.pane.resize(last.line->geometry().right() + 11, 60);
    last.box->resize(last.box->width() - 20, last.box->height());
    const QList<QRect> lastBefore = last.places();
    EXPECT_EQ(fw::fitTexts(&last.pane), QSize(0, 0));
    EXPECT_EQ(last.box->geometry(), lastBefore[2].adjusted(0, 0, 20, 0));
    EXPECT_EQ(last.line->geometry(), lastBefore[3]);
}

TEST(TextFit, ARightAlignedLabelTakesTheRoomOnItsLeftFirst) {
    // 40 free pixels on its left (down to the separator's margin at 10): it grows left only.
    Line roomy(50, 30, 0);
    const QList<QRect> before = roomy.places();
    EXPECT_EQ(fw::fitTexts(&roomy.pane), QSize(0, 0));
    EXPECT_EQ(roomy.label->geometry(), before[0].adjusted(-30, 0, 0, 0));
    EXPECT_EQ(roomy.places().mid(1, 3), before.mid(1, 3));

    // A control on its line leaves it less: the rest pushes the line right.
    Line tight(60, 30, 0);
    auto* first = new QCheckBox(QStringLiteral("A"), &tight.pane);
    place(first, 10, 10);
    const int room = 60 - (first->geometry().right() + 1 + 6); // a gap of 6 kept
    ASSERT_GT(room, 0);
    ASSERT_LT(room, 30);
    const QList<QRect> tightBefore = tight.places();
    EXPECT_EQ(fw::fitTexts(&tight.pane), QSize(30 - room, 0));
    EXPECT_EQ(tight.label->geometry(), tightBefore[0].adjusted(-room, 0, 30 - room, 0));
    EXPECT_EQ(tight.combo->geometry(), tightBefore[1].translated(30 - room, 0));
    EXPECT_EQ(first->geometry().topLeft(), QPoint(10, 10));
}

TEST(TextFit, AWrappedTextGrowsDownAndWhatLiesBelowMoves) {
    QWidget pane;
    pane.resize(200, 100);
    auto* text =
        new QLabel(QStringLiteral("one two three four five six seven eight nine ten"), &pane);
    text->setWordWrap(true);
    text->setGeometry(10, 10, 120, 20);
    auto* below = new QCheckBox(QStringLiteral("Ok"), &pane);
    below->setGeometry(10, 40, 60, 20);
    const int lack = text->heightForWidth(120) - 20;
    ASSERT_GT(lack, 0);
    EXPECT_EQ(fw::fitTexts(&pane), QSize(0, lack));
    EXPECT_EQ(text->geometry(), QRect(10, 10, 120, 20 + lack));
    EXPECT_EQ(below->geometry(), QRect(10, 40 + lack, 60, 20));
    EXPECT_EQ(fw::textShortfall(text), QSize(0, 0));
}

} // namespace
