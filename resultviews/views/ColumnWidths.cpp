/*
 * Turns a comma-separated width text into column widths and applies them to a tree view.
 * applyColumnWidths gets plain pixels from columnPixels, raises the shown columns to the minimums
 * that textColumnMinimums measures from the view's font, style and locale, then works out the "*"
 * column again, since the raised columns leave it less. columnWidthText goes the other way and
 * builds such a text from stored numbers.
 */
#include "resultviews/views/ColumnWidths.h"

#include "results/ResultModels.h"
#include "results/ResultRows.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace resultviews {

// Sums the pixel and percent columns first and gives the rest to the first "*", wherever it
// stands: "*,60,20%" at width 500 gives 340, 60 and 100.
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
            // Only the first "*" takes the rest; a later one keeps 0.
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

// The list -1, 60, 0, 120, 120, 20 with 7 columns gives "*,60,0,120,120,20%,0". Entries missing
// from a short list read as 0, and six fields are written even for fewer columns.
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

namespace {

// The room a name column keeps, however narrow the list.
constexpr int kNameRoom = 120;

// The widest of `texts` at `metrics`.
int widest(const QFontMetrics& metrics, const QStringList& texts) {
    int most = 0;
    for (const QString& t : texts)
        most = std::max(most, metrics.horizontalAdvance(t));
    return most;
}

} // namespace

QList<int> textColumnMinimums(const QTreeView* view) {
    const int columns = view->model() ? view->model()->columnCount() : 0;
    QList<int> out(columns, 0);
    // The code below writes up to ColModification, so a missing or narrower model gets zeros only.
    if (columns <= results::ColModification) return out;
    const QFontMetrics metrics(view->font());
    // Cells lose a margin on each side before their text is cut (the style's item text margin).
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;

    QStringList sizes;
    // The largest byte count below each power of 1024: 1023, 1048575 and so on up to 2^50 - 1.
    for (int shift = 10; shift <= 50; shift += 10)
        sizes << GlobalMethods::ConvertToMB((qint64(1) << shift) - 1);
    // Every month, days and hours of either width, morning and evening.
    QStringList dates;
    const QLocale locale = view->locale();
    for (int month = 1; month <= 12; ++month)
        for (int day : {18, 28})
            for (const QTime time : {QTime(10, 48), QTime(23, 58)})
                dates << GlobalMethods::shortDateTime(
                    QDateTime(QDate(2026, month, day), time).toMSecsSinceEpoch(), locale);
    out[results::ColSize] = widest(metrics, sizes) + margins;
    out[results::ColCreation] = out[results::ColModification] = widest(metrics, dates) + margins;

    // The headings, with room for the sort mark that any of them may carry.
    const QHeaderView* header = view->header();
    // A header that shows its sort indicator already counts the mark in sectionSizeHint, so it is
    // added only for one that does not.
    const int mark = header->isSortIndicatorShown()
                         ? 0
                         : view->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) +
                               view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int c = results::ColSize; c <= results::ColModification; ++c) {
        const QString heading = view->model()->headerData(c, Qt::Horizontal).toString();
        const int need = QFontMetrics(header->font()).horizontalAdvance(heading) + mark +
                         2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        out[c] = std::max(out[c], std::max(need, header->sectionSizeHint(c) + mark));
    }
    return out;
}

void applyColumnWidths(QTreeView* view, const QString& widths) {
    if (!view->model()) return;
    QHeaderView* header = view->header();
    const int columns = view->model()->columnCount();
    const int width = view->viewport()->width();
    QList<int> px = columnPixels(widths, columns, width);
    const QStringList fields = widths.split(u',');
    // Shown columns widen to their texts; the column that takes the rest gives up the room.
    const QList<int> least = textColumnMinimums(view);
    int star = -1, used = 0;
    for (int c = 0; c < columns; ++c) {
        if (fields.value(c).trimmed() == QLatin1String("*")) {
            if (star < 0) star = c;
            continue;
        }
        // A width of 0 means hidden, so no minimum is applied to it, or the column would reappear.
        if (px.at(c) > 0) px[c] = std::max(px.at(c), least.value(c));
        used += px.at(c);
    }
    // With 500 pixels and 450 used, the rest would be 50; the column still gets 120, and the
    // sections run wider than the viewport.
    if (star >= 0) px[star] = std::max(width - used, kNameRoom);
    // Otherwise the last section would be stretched and lose its computed width.
    header->setStretchLastSection(false);
    for (int c = 0; c < columns; ++c) {
        // The column that takes the rest stays, however narrow the list.
        const bool hide = px.at(c) <= 0 && fields.value(c).trimmed() != QLatin1String("*");
        // Unhiding comes before the size check because a hidden section reports size 0.
        if (header->isSectionHidden(c) != hide) header->setSectionHidden(c, hide);
        if (!hide && header->sectionSize(c) != px.at(c)) header->resizeSection(c, px.at(c));
    }
}

} // namespace resultviews
