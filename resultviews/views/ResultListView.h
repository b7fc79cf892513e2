// The flat list of a results window ("List"): one row per listed hit, sorted by a header
// press; its clicks, double clicks, keys and context menu start the window's file actions.
#pragma once

#include "resultviews/views/ResultView.h"

namespace results {
class ResultListModel;
}

namespace resultviews {

class ListSortProxy;

class ResultListView : public ResultView {
    Q_OBJECT
public:
    ResultListView(WindowResults& window, results::ResultListModel* model, QWidget* parent);

    ListSortProxy* proxy() const { return m_proxy; }
    // The row showing the hit of display row `displayRow`, or an invalid index.
    QModelIndex rowOfDisplayRow(qint32 displayRow) const;

    // Handlers, named after the list and its events.
    void List_Open();
    void List_CellClick(const QModelIndex& index, int column, int x, int y);
    void List_DoubleClick();
    void List_ConstructContextualMenu(fw::MenuItem& root);
    void List_ContextualMenuAction(const fw::MenuItem* item);
    void List_KeyUp();

    bool hasArrow(const QModelIndex&) const override { return true; }
    bool isBold(const QModelIndex&) const override { return false; }

protected:
    void CellClick(const QModelIndex& index, int column, int x, int y) override {
        List_CellClick(index, column, x, y);
    }
    void DoubleClick() override { List_DoubleClick(); }
    void ConstructContextualMenu(fw::MenuItem& root) override {
        List_ConstructContextualMenu(root);
    }
    void ContextualMenuAction(const fw::MenuItem* item) override {
        List_ContextualMenuAction(item);
    }
    void KeyUp() override { List_KeyUp(); }
    void namePainted(int areaWidth, int columnWidth) const override;
    void sortRows(int column, Qt::SortOrder order) override;

private:
    // Moves the path bar to the folder of a row's item (a folder shows itself).
    void showFolderOf(const QModelIndex& row);

    results::ResultListModel* m_model;
    ListSortProxy* m_proxy;
};

} // namespace resultviews
