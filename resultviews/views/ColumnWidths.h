// Column-width texts of the result lists: one field per column, separated by commas: a width
// in pixels, "n%" a share of the list's width, "*" the width the other columns leave, 0 a
// hidden column.
#pragma once

#include <QList>
#include <QString>

class QTreeView;

namespace resultviews {

// The width in pixels of each of `columns` columns of a list `width` pixels wide. Missing or
// unreadable fields give 0 (hidden); "*" never gets less than 0.
QList<int> columnPixels(const QString& widths, int columns, int width);

// The width texts of the flat list (`columns` 10) and the tree (7) from the remembered widths
// (name: -1 for "*", else pixels; path in percent).
QString columnWidthText(const QList<qint32>& showColumn, int columns);

// The least width of each of a list's columns that shows its texts whole at the list's font
// and locale: any size text, any date text, and the headings; 0 where nothing is needed.
QList<int> textColumnMinimums(const QTreeView* view);

// Applies a width text to a list now: hidden columns are hidden, the others shown at their
// widths for the list's present viewport width, each at least its text minimum; the column
// that takes the rest keeps room for names, and the list scrolls when that does not fit.
void applyColumnWidths(QTreeView* view, const QString& widths);

} // namespace resultviews
