// The folder tree of a results window ("lb"): the hits under their folders, from the one row
// "Root". A folder's rows show once it is expanded, and expanding it opens the chain of first
// children; collapsing it folds everything below, so it opens afresh. Its clicks, double
// clicks, keys and context menu start the window's file actions on hits' rows.
#pragma once

#include "resultviews/views/ResultView.h"

class node;

namespace results {
class ResultTreeModel;
}

namespace resultviews {

class TreeSortProxy;

class ResultTreeView : public ResultView {
    Q_OBJECT
public:
    ResultTreeView(WindowResults& window, results::ResultTreeModel* model, QWidget* parent);

    TreeSortProxy* proxy() const { return m_proxy; }
    // The shown row of the hit of display row `displayRow`: invalid when the tree does not
    // hold it or a folder above it is collapsed.
    QModelIndex shownRowOfDisplayRow(qint32 displayRow) const;
    // Expands every folder row at once (one layout for the whole tree). A hidden tree waits
    // until it is shown: unfolding a large tree nobody sees would only hold up the window.
    void unfold();
    // Runs an unfold that waits for the tree to be shown; the view buttons call it before they
    // look for the carried row.
    void unfoldIfPending();
    bool isUnfoldPending() const { return m_unfoldPending; }

    // Handlers, named after the tree and its events.
    void lb_Open();
    void lb_ExpandRow(const QModelIndex& row);
    void lb_CollapseRow(const QModelIndex& row);
    void lb_CellClick(const QModelIndex& index, int column, int x, int y);
    void lb_DoubleClick();
    void lb_ConstructContextualMenu(fw::MenuItem& root);
    void lb_ContextualMenuAction(const fw::MenuItem* item);
    void lb_KeyUp();

    QPixmap picture(const QModelIndex& index) const override;
    bool hasArrow(const QModelIndex& index) const override;
    bool isBold(const QModelIndex& index) const override;

protected:
    void CellClick(const QModelIndex& index, int column, int x, int y) override {
        lb_CellClick(index, column, x, y);
    }
    void DoubleClick() override { lb_DoubleClick(); }
    void ConstructContextualMenu(fw::MenuItem& root) override { lb_ConstructContextualMenu(root); }
    void ContextualMenuAction(const fw::MenuItem* item) override { lb_ContextualMenuAction(item); }
    void KeyUp() override { lb_KeyUp(); }
    void namePainted(int areaWidth, int columnWidth) const override;
    void sortRows(int column, Qt::SortOrder order) override;
    void showEvent(QShowEvent* event) override;

private:
    // The path bar for a row: emptied, then a package hit shows itself, a file hit its folder;
    // `folderHitsToo`: a folder hit that is no package shows its parent (a click does, a key
    // does not).
    void showFolderOfNode(const QModelIndex& row, bool folderHitsToo);

    results::ResultTreeModel* m_model;
    TreeSortProxy* m_proxy;
    // Hits' names are bold as the preference stood when the tree was handed to the view.
    bool m_bold = true;
    bool m_collapsing = false;
    // An unfold asked for while the tree was hidden; a new tree drops it.
    bool m_unfoldPending = false;
    bool m_unfolding = false;
    void unfoldNow();
    // Nodes by display row, made for each tree handed to the view.
    void indexHits() const;
    mutable std::vector<node*> m_byDisplayRow;
};

} // namespace resultviews
