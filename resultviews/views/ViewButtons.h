// The toolbar's two view buttons, which switch a results window between its flat list and its
// tree and carry the selected hit across, and its Delete button.
#pragma once

class WindowResults;

namespace resultviews {

class ResultListView;
class ResultTreeView;

class ViewButtons {
public:
    ViewButtons(WindowResults& window, ResultListView* list, ResultTreeView* tree);

    // Show the tree: pictures, page, the remembered page, then the selected hit carried over.
    bool ToolButtonMerge_MouseDown(int x, int y);
    // Show the flat list, the mirror image.
    bool ToolButtonMerge1_MouseDown(int x, int y);
    // A short press look, then the selected hits of the page shown go to the Trash.
    bool ToolButtonDelete_MouseDown(int x, int y);

private:
    WindowResults& m_window;
    ResultListView* m_list;
    ResultTreeView* m_tree;
};

} // namespace resultviews
