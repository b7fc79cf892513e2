// The two views of a results window, made by a factory handed to the window: the program's
// top hands it the real views, the default makes plain Qt views of the same models.
#pragma once

#include <QString>

class QAbstractItemView;
class QWidget;
class WindowResults;

namespace results {

class ResultListModel;
class ResultTreeModel;

class ResultViewFactory {
public:
    virtual ~ResultViewFactory() = default;

    // The flat list (object name "List") and the tree (object name "lb") of `window`, showing
    // `model`, as children of `parent`.
    virtual QAbstractItemView* makeList(WindowResults& window, ResultListModel* model,
                                        QWidget* parent) = 0;
    virtual QAbstractItemView* makeTree(WindowResults& window, ResultTreeModel* model,
                                        QWidget* parent) = 0;
    // Runs once the window's controls exist: binds the handlers of the toolbar's view and
    // Delete buttons and of the header's column menu.
    virtual void attach(WindowResults& window) = 0;
    // Expands every row of the tree (the unfold at the end of a listing).
    virtual void unfold(QAbstractItemView* tree) = 0;
    // Applies a column-width text ("*" the rest, "n%" a share of the width, 0 hidden).
    virtual void setColumnWidths(QAbstractItemView* view, const QString& widths) = 0;
};

// Plain Qt views: a flat QTreeView and a QTreeView; the view buttons switch the page, the
// Delete button asks the actions.
class PlainResultViews : public ResultViewFactory {
public:
    QAbstractItemView* makeList(WindowResults& window, ResultListModel* model,
                                QWidget* parent) override;
    QAbstractItemView* makeTree(WindowResults& window, ResultTreeModel* model,
                                QWidget* parent) override;
    void attach(WindowResults& window) override;
    void unfold(QAbstractItemView* tree) override;
    void setColumnWidths(QAbstractItemView* view, const QString& widths) override;
};

// Widths in pixels of each column of a width text for a view `width` pixels wide.
QList<int> columnWidths(const QString& widths, int columns, int width);

} // namespace results
