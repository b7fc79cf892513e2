// The views every results window gets: the painted flat list and tree, their view and Delete
// buttons and the column chooser on their headings.
#pragma once

#include "results/ResultViews.h"

namespace resultviews {

class ResultViewsFactory : public results::ResultViewFactory {
public:
    QAbstractItemView* makeList(WindowResults& window, results::ResultListModel* model,
                                QWidget* parent) override;
    QAbstractItemView* makeTree(WindowResults& window, results::ResultTreeModel* model,
                                QWidget* parent) override;
    void attach(WindowResults& window) override;
    void unfold(QAbstractItemView* tree) override;
    void setColumnWidths(QAbstractItemView* view, const QString& widths) override;
};

} // namespace resultviews
