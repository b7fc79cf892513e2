// The column chooser and the width texts: the menu's ticks, the texts after each choice, and
// the widths applied to both lists, again on every resize.
#include "ViewsTestSupport.h"

#include "resultviews/views/ColumnChooser.h"
#include "resultviews/views/ColumnWidths.h"

using namespace views_test;

TEST(ColumnWidths, PixelsOfAWidthText) {
    struct Case {
        QString text;
        int width;
        QList<int> pixels;
    };
    for (const Case& c : QList<Case>{
             {"*,70,130,120,120,0%,0", 800, {360, 70, 130, 120, 120, 0, 0}},
             {"*,70,130,120,120,20%,0", 800, {200, 70, 130, 120, 120, 160, 0}},
             {"250,0,130,0,0,50%,0", 600, {250, 0, 130, 0, 0, 300, 0}},
             {"*,70,130,120,120,20%,0", 300, {0, 70, 130, 120, 120, 60, 0}},
             {"*,x,-5", 100, {100, 0, 0, 0, 0, 0, 0}},
         }) {
        EXPECT_EQ(resultviews::columnPixels(c.text, 7, c.width), c.pixels) << c.text.toStdString();
    }
}

namespace {

class ColumnChooserTest : public ViewsTest {
protected:
    // The menu's entries, "*" after the ticked ones; chooses `text` when given.
    QStringList choose(resultviews::ColumnChooser& chooser, const QString& text) {
        fw::MenuItem root;
        resultviews::ColumnChooser::headerCanvas_ConstructContextualMenu(root);
        QStringList shown;
        const fw::MenuItem* chosen = nullptr;
        for (int i = 0; i < root.Count(); ++i) {
            shown << root.Item(i)->Text + (root.Item(i)->Checked ? " *" : "");
            if (root.Item(i)->Text == text) chosen = root.Item(i);
        }
        chooser.headerCanvas_ContextualMenuAction(chosen);
        return shown;
    }
};

} // namespace

TEST_F(ColumnChooserTest, WidthTextsAfterEachChoice) {
    WindowResults* w = openViews({file("a.txt")});
    ResultListView* l = list(w);
    ResultTreeView* t = tree(w);
    EXPECT_EQ(l->columnWidthText(), "*,70,130,120,120,0%,0,0,0,0");
    EXPECT_EQ(t->columnWidthText(), "*,70,130,120,120,0%,0");
    resultviews::ColumnChooser chooser(l, t);

    struct Step {
        QString choice;
        QStringList menu; // as shown before the choice
        QString list, tree;
    };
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
        if (!s.menu.isEmpty()) {
            EXPECT_EQ(menu, s.menu);
        }
        EXPECT_EQ(l->columnWidthText(), s.list);
        EXPECT_EQ(t->columnWidthText(), s.tree);
    }
    // A name width read from the preferences stands in the first field.
    GlobalProperties::showColumn[0] = 250;
    choose(chooser, "Show Path");
    EXPECT_EQ(l->columnWidthText(), "250,60,0,0,0,20%,0,0,0,0");
}

// The widths apply to the sections at once and again when the list is resized.
TEST_F(ColumnChooserTest, WidthsAppliedAndReappliedOnResize) {
    WindowResults* w = openViews({file("a.txt")});
    ResultListView* l = list(w);
    resultviews::ColumnChooser chooser(l, tree(w));
    choose(chooser, "Show Path");
    QHeaderView* h = l->header();
    for (int width : {l->viewport()->width(), 700}) {
        if (width == 700) {
            w->resize(w->width() + 200, w->height());
            QApplication::processEvents();
            width = l->viewport()->width();
        }
        EXPECT_EQ(h->sectionSize(5), width * 20 / 100);
        EXPECT_EQ(h->sectionSize(0), width - 440 - width * 20 / 100);
        EXPECT_EQ(h->sectionSize(1), 70);
        for (int c = 6; c < 10; ++c)
            EXPECT_TRUE(h->isSectionHidden(c));
    }
    choose(chooser, "Show Kind");
    EXPECT_TRUE(h->isSectionHidden(2));
    EXPECT_TRUE(tree(w)->header()->isSectionHidden(2));
}
