// The column chooser and the width texts: the menu's ticks, the texts after each choice, and
// the widths applied to both lists, again on every resize.
#include "ViewsTestSupport.h"

#include "resultviews/views/ColumnChooser.h"
#include "resultviews/views/ColumnWidths.h"

using namespace views_test;

// Checks how column width texts become pixels, and how the chooser's menu rewrites those texts for
// the list and the tree together. The first test needs no window; the others open one through the
// fixture and compare the texts, the header sections or both. The chosen widths live in
// GlobalProperties::showColumn, outside the chooser and the views, so a later choice builds on
// what earlier ones left there. Menu entries are handed straight to the chooser's action, with no
// popup involved.
TEST(ColumnWidths, PixelsOfAWidthText) {
    struct Case {
        QString text;
        int width;
        QList<int> pixels;
    };
    // "*" takes what the others leave: 800 - 70 - 130 - 120 - 120 = 360, or 200 once 20% claims
    // 160. At width 300 the others need 500, so it stops at 0 instead of going negative. Without a
    // "*" nothing is shrunk to fit: 250 + 130 + 300 is 680 in a width of 600. Unreadable and
    // negative fields count as 0.
    for (const Case& c : QList<Case>{
             {"*,70,130,120,120,0%,0", 800, {360, 70, 130, 120, 120, 0, 0}},
             {"*,70,130,120,120,20%,0", 800, {200, 70, 130, 120, 120, 160, 0}},
             {"250,0,130,0,0,50%,0", 600, {250, 0, 130, 0, 0, 300, 0}},
             {"*,70,130,120,120,20%,0", 300, {0, 70, 130, 120, 120, 60, 0}},
             {"*,x,-5", 100, {100, 0, 0, 0, 0, 0, 0}},
         }) {
        // The result has 7 entries even for a text of three fields; the absent ones are 0.
        EXPECT_EQ(resultviews::columnPixels(c.text, 7, c.width), c.pixels) << c.text.toStdString();
    }
}

namespace {

class ColumnChooserTest : public ViewsTest {
protected:
    // The menu's entries, "*" after the ticked ones; chooses `text` when given.
    QStringList choose(resultviews::ColumnChooser& chooser, const QString& text) {
        // The menu is built anew on each call, so the ticks returned are those from before the
        // choice.
        fw::MenuItem root;
        resultviews::ColumnChooser::headerCanvas_ConstructContextualMenu(root);
        QStringList shown;
        // Stays null when no caption matches, which is how the "" step passes a dismissed menu to
        // the action.
        const fw::MenuItem* chosen = nullptr;
        for (int i = 0; i < root.Count(); ++i) {
            shown << root.Item(i)->Text + (root.Item(i)->Checked ? " *" : "");
            if (root.Item(i)->Text == text) chosen = root.Item(i);
        }
        // Must run while root is alive, since the chosen entry belongs to it.
        chooser.headerCanvas_ContextualMenuAction(chosen);
        return shown;
    }
};

} // namespace

TEST_F(ColumnChooserTest, WidthTextsAfterEachChoice) {
    WindowResults* w = openViews({file("a.txt")});
    ResultListView* l = list(w);
    ResultTreeView* t = tree(w);
    // The list has ten fields and the tree seven; the first seven agree.
    EXPECT_EQ(l->columnWidthText(), "*,70,130,120,120,0%,0,0,0,0");
    EXPECT_EQ(t->columnWidthText(), "*,70,130,120,120,0%,0");
    resultviews::ColumnChooser chooser(l, t);

    struct Step {
        QString choice;
        QStringList menu; // as shown before the choice
        QString list, tree;
    };
    // The steps build on each other and cannot be reordered. Size is hidden from 70 but comes back
    // as 60, so hiding and showing a column does not restore its opening width; Path switches
    // between 0% and 20%.
    const QList<Step> steps = {
        {"Show Path",
         {"Show Size *", "Show Kind *", "Show Creation *", "Show Modification *", "Show Path"},
         "*,70,130,120,120,20%,0,0,0,0",
         "*,70,130,120,120,20%,0"},
        {"Show Size",
         {"Show Size *", "Show Kind *", "Show Creation *", "Show Modification *", "Show Path *"},
         "*,0,130,120,120,20%,0,0,0,0",
         "*,0,130,120,120,20%,0"},
        {"Show Size",
         {"Show Size", "Show Kind *", "Show Creation *", "Show Modification *", "Show Path *"},
         "*,60,130,120,120,20%,0,0,0,0",
         "*,60,130,120,120,20%,0"},
        {"Show Kind", {}, "*,60,0,120,120,20%,0,0,0,0", "*,60,0,120,120,20%,0"},
        {"Show Creation", {}, "*,60,0,0,120,20%,0,0,0,0", "*,60,0,0,120,20%,0"},
        {"Show Modification", {}, "*,60,0,0,0,20%,0,0,0,0", "*,60,0,0,0,20%,0"},
        {"Show Path", {}, "*,60,0,0,0,0%,0,0,0,0", "*,60,0,0,0,0%,0"},
        {"", {}, "*,60,0,0,0,0%,0,0,0,0", "*,60,0,0,0,0%,0"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.choice.toStdString());
        const QStringList menu = choose(chooser, s.choice);
        // An empty menu means the entries are not compared for that step, not that none are
        // expected.
        if (!s.menu.isEmpty()) {
            EXPECT_EQ(menu, s.menu);
        }
        EXPECT_EQ(l->columnWidthText(), s.list);
        EXPECT_EQ(t->columnWidthText(), s.tree);
    }
    // A name width read from the preferences stands in the first field.
    GlobalProperties::showColumn[0] = 250;
    // Writing showColumn alone is not what is checked: the choice rebuilds the text from it, so
    // 250 replaces "*" while Path goes from 0% back to 20%.
    choose(chooser, "Show Path");
    EXPECT_EQ(l->columnWidthText(), "250,60,0,0,0,20%,0,0,0,0");
}

// A choice is known by the column its entry carries, not by the entry's caption.
TEST_F(ColumnChooserTest, ChoicesGoByColumnNotByCaption) {
    WindowResults* w = openViews({file("a.txt")});
    resultviews::ColumnChooser chooser(list(w), tree(w));
    fw::MenuItem root;
    resultviews::ColumnChooser::headerCanvas_ConstructContextualMenu(root);
    for (int i = 0; i < root.Count(); ++i)
        root.Item(i)->Text = "Show";
    // Entry 1 is Kind, column 2, so the third field drops from 130 to 0 although all captions are
    // now equal.
    chooser.headerCanvas_ContextualMenuAction(root.Item(1));
    EXPECT_EQ(list(w)->columnWidthText(), "*,70,0,120,120,0%,0,0,0,0");
    EXPECT_EQ(tree(w)->columnWidthText(), "*,70,0,120,120,0%,0");
}

// The widths apply to the sections at once and again when the list is resized.
TEST_F(ColumnChooserTest, WidthsAppliedAndReappliedOnResize) {
    WindowResults* w = openViews({file("a.txt")});
    ResultListView* l = list(w);
    resultviews::ColumnChooser chooser(l, tree(w));
    choose(chooser, "Show Path");
    QHeaderView* h = l->header();
    // 700 only marks the second pass; it is replaced by the viewport's real width after the window
    // has grown.
    for (int width : {l->viewport()->width(), 700}) {
        if (width == 700) {
            w->resize(w->width() + 200, w->height());
            // Lets the pending resize and layout events run before the viewport is measured.
            QApplication::processEvents();
            width = l->viewport()->width();
        }
        // Each at least the room its texts need at the list's font; the name takes the rest.
        const QList<int> least = resultviews::textColumnMinimums(l);
        // Entry 0 is a filler, as the loop below starts at column 1. Path's share is a whole
        // number of pixels, rounded down: a width of 801 gives 160.
        const QList<int> stored = {0, 70, 130, 120, 120, width * 20 / 100};
        int used = 0;
        for (int c = 1; c <= 5; ++c) {
            EXPECT_EQ(h->sectionSize(c), std::max(stored[c], least[c])) << c;
            used += h->sectionSize(c);
        }
        // Together the visible sections fill the viewport exactly.
        EXPECT_EQ(h->sectionSize(0), width - used);
        for (int c = 6; c < 10; ++c)
            EXPECT_TRUE(h->isSectionHidden(c));
    }
    // Kind was visible, so this choice hides it; a width of 0 must hide the section in both views.
    choose(chooser, "Show Kind");
    EXPECT_TRUE(h->isSectionHidden(2));
    EXPECT_TRUE(tree(w)->header()->isSectionHidden(2));
}

// At opening, at every text size and in the common locales, any size or date text and the
// headings fit their default columns whole (the style cuts a cell's text at its margins), in
// both lists; the width texts stay as the chooser keeps them.
TEST_F(ColumnChooserTest, SizesDatesAndHeadingsFitTheirColumns) {
    QStringList sizes;
    // Takes values just under each power of two, where the number before a unit is longest: shift
    // 10 gives 1023 and 1022. At shift 50 the product with 999 still fits in 64 bits.
    for (int shift = 1; shift <= 50; ++shift)
        for (qint64 v : {(qint64(1) << shift) - 1, (qint64(1) << shift) * 999 / 1000})
            sizes << GlobalMethods::ConvertToMB(v);
    const QString a = file("a.txt");
    for (int size = 0; size < 7; ++size) {
        // Set before the window opens, because the views take their text size at opening.
        win::PrefWindow()->PrefFontSize->setCurrentIndex(size);
        WindowResults* w = openViews({a});
        for (const char* name : {"C", "en_US", "en_GB", "de_DE"}) {
            const QLocale locale(QString::fromLatin1(name));
            QStringList dates;
            // Mixes one-digit and two-digit days with every hour, so both halves of a 12-hour
            // clock occur. The validity check drops only 30 February.
            for (int month = 1; month <= 12; ++month)
                for (int day : {1, 9, 10, 11, 19, 20, 22, 28, 30})
                    for (int hour = 0; hour < 24; ++hour)
                        if (QDate(2026, month, day).isValid())
                            dates << GlobalMethods::shortDateTime(
                                QDateTime(QDate(2026, month, day), QTime(hour, 58))
                                    .toMSecsSinceEpoch(),
                                locale);
            for (ResultView* v :
                 {static_cast<ResultView*>(list(w)), static_cast<ResultView*>(tree(w))}) {
                SCOPED_TRACE(QString("size %1 %2 %3")
                                 .arg(size)
                                 .arg(name)
                                 .arg(v->objectName())
                                 .toStdString());
                v->setLocale(locale);
                const QFontMetrics fm(v->font());
                // Both sides of a cell: a style margin of 2 gives 2 * (2 + 1) = 6 pixels.
                const int margins =
                    2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
                QHeaderView* h = v->header();
                auto widest = [&](const QStringList& texts) {
                    int most = 0;
                    for (const QString& t : texts)
                        most = std::max(most, fm.horizontalAdvance(t));
                    return most;
                };
                EXPECT_LE(widest(sizes) + margins, h->sectionSize(1));
                EXPECT_LE(widest(dates) + margins, h->sectionSize(3));
                EXPECT_LE(widest(dates) + margins, h->sectionSize(4));
                // With the indicator shown, the size hint includes room for the sort arrow, the
                // widest case for a heading.
                h->setSortIndicatorShown(true);
                for (int c = 1; c <= 4; ++c)
                    EXPECT_LE(h->sectionSizeHint(c), h->sectionSize(c)) << c;
                EXPECT_GE(h->sectionSize(0), 120) << "the names keep their room";
            }
        }
        // Sections widened to fit their texts must not leak into the stored widths; -1 there is
        // the "*" of the text.
        EXPECT_EQ(list(w)->columnWidthText(), "*,70,130,120,120,0%,0,0,0,0");
        EXPECT_EQ(GlobalProperties::showColumn, QList<qint32>({-1, 70, 130, 120, 120, 0}));
        w->close();
    }
}
