#include "resultviews/views/ColumnWidths.h"

#include <QHeaderView>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace resultviews {

QList<int> columnPixels(const QString& widths, int columns, int width) {
    const QStringList fields = widths.split(u',');
    QList<int> out(columns, 0);
    int used = 0;
    int star = -1;
    for (int c = 0; c < columns && c < fields.size(); ++c) {
        const QString f = fields.at(c).trimmed();
        bool ok = false;
        int px = 0;
        if (f == QLatin1String("*")) {
            if (star < 0) star = c;
            continue;
        }
        if (f.endsWith(u'%'))
            px = qint64(width) * f.chopped(1).toInt(&ok) / 100;
        else
            px = f.toInt(&ok);
        out[c] = ok ? std::max(px, 0) : 0;
        used += out[c];
    }
    if (star >= 0) out[star] = std::max(width - used, 0);
    return out;
}

QString columnWidthText(const QList<qint32>& showColumn, int columns) {
    auto at = [&](int k) { return QString::number(showColumn.value(k)); };
    QString text = showColumn.value(0) == -1 ? QStringLiteral("*") : at(0);
    for (int k = 1; k <= 4; ++k)
        text += u',' + at(k);
    text += u',' + at(5) + u'%';
    for (int c = 6; c < columns; ++c)
        text += QStringLiteral(",0");
    return text;
}

void applyColumnWidths(QTreeView* view, const QString& widths) {
    if (!view->model()) return;
    QHeaderView* header = view->header();
    const int columns = view->model()->columnCount();
    const QList<int> px = columnPixels(widths, columns, view->viewport()->width());
    const QStringList fields = widths.split(u',');
    header->setStretchLastSection(false);
    for (int c = 0; c < columns; ++c) {
        // The column that takes the rest stays, however narrow the list.
        const bool hide = px.at(c) <= 0 && fields.value(c).trimmed() != QLatin1String("*");
        if (header->isSectionHidden(c) != hide) header->setSectionHidden(c, hide);
        if (!hide && header->sectionSize(c) != px.at(c)) header->resizeSection(c, px.at(c));
    }
}

} // namespace resultviews
