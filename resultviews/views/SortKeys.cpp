#include "resultviews/views/SortKeys.h"

#include "results/ResultModels.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <limits>
#include <numeric>

namespace resultviews {

namespace {

// The role holding a column's raw value.
int roleOf(int column) {
    switch (column) {
    case results::ColSize:
        return results::SizeRole;
    case results::ColKind:
        return results::KindRole;
    case results::ColCreation:
        return results::CreationRole;
    case results::ColModification:
        return results::ModificationRole;
    case results::ColPath:
        return results::PathRole;
    case results::ColName:
    case results::ColHiddenName:
        return results::NameRole;
    default:
        return Qt::DisplayRole;
    }
}

} // namespace

bool SortKeys::numeric(int column) {
    return column == results::ColSize || column == results::ColCreation ||
           column == results::ColModification;
}

void SortKeys::add(const QAbstractItemModel& model, const QModelIndex& index, int column) {
    const QVariant v = model.data(index, roleOf(column));
    if (m_numeric) {
        // Rows without the value (folders on the way, unknown sizes) come before every value.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        m_numbers.push_back(ok && v.isValid() ? n : std::numeric_limits<qint64>::min());
    } else {
        m_texts.push_back(v.toString().toCaseFolded());
    }
}

std::vector<qint32> SortKeys::order(Qt::SortOrder order) const {
    const size_t n = m_numeric ? m_numbers.size() : m_texts.size();
    std::vector<qint32> out(n);
    std::iota(out.begin(), out.end(), 0);
    const bool up = order == Qt::AscendingOrder;
    if (m_numeric) {
        const qint64* k = m_numbers.data();
        std::stable_sort(out.begin(), out.end(),
                         [k, up](qint32 a, qint32 b) { return up ? k[a] < k[b] : k[b] < k[a]; });
    } else {
        const QString* k = m_texts.data();
        std::stable_sort(out.begin(), out.end(), [k, up](qint32 a, qint32 b) {
            return up ? QStringView(k[a]) < QStringView(k[b])
                      : QStringView(k[b]) < QStringView(k[a]);
        });
    }
    return out;
}

} // namespace resultviews
