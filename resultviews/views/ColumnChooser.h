// The column chooser: the context menu of the lists' headings, which shows or hides the size,
// kind, creation, modification and path columns. A choice changes the remembered widths that
// every later results window opens with, and rewrites both lists of this window at once.
#pragma once

namespace fw {
class MenuItem;
}

namespace resultviews {

class ResultView;

class ColumnChooser {
public:
    ColumnChooser(ResultView* list, ResultView* tree);

    // Five entries, ticked where the column shows; each carries its column as its tag.
    static void headerCanvas_ConstructContextualMenu(fw::MenuItem& root);
    // Flips the chosen column between hidden and its width, then rewrites both width texts
    // from the remembered widths. Nothing chosen: nothing happens.
    void headerCanvas_ContextualMenuAction(const fw::MenuItem* item);

private:
    ResultView* m_list;
    ResultView* m_tree;
};

} // namespace resultviews
