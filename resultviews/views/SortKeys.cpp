#include "resultviews/views/SortKeys.h"

#include "results/ResultModels.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <limits>
#include <numeric>
#include <thread>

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
        const QString text = v.toString();
        Folded& slot = m_folded[(quintptr(text.constData()) >> 4) % m_folded.size()];
        if (slot.source.constData() != text.constData() || slot.source.size() != text.size())
            slot = {text, text.toCaseFolded()};
        m_texts.push_back(slot.folded);
    }
}

void SortKeys::clear() {
    m_numbers = {};
    m_texts = {};
    m_folded = {};
}

bool SortKeys::before(qint32 a, qint32 b, bool up) const {
    int c = 0;
    if (m_numeric) {
        const qint64 x = m_numbers[size_t(a)], y = m_numbers[size_t(b)];
        c = x < y ? -1 : x > y ? 1 : 0;
    } else {
        const QString& x = m_texts[size_t(a)];
        const QString& y = m_texts[size_t(b)];
        if (x.constData() != y.constData()) c = QStringView(x).compare(QStringView(y));
    }
    if (c != 0) return up ? c < 0 : c > 0;
    return a < b;
}

std::vector<qint32> SortKeys::merged(const std::vector<qint32>& sorted, qint32 from,
                                     Qt::SortOrder order) const {
    const bool up = order == Qt::AscendingOrder;
    auto less = [this, up](qint32 a, qint32 b) { return before(a, b, up); };
    std::vector<qint32> added;
    for (qint32 r = from; r < qint32(count()); ++r)
        added.push_back(r);
    std::sort(added.begin(), added.end(), less);
    std::vector<qint32> out(sorted.size() + added.size());
    std::merge(sorted.begin(), sorted.end(), added.begin(), added.end(), out.begin(), less);
    return out;
}

namespace {

// Sorts `items` with `less`, in parts on a few threads and merged after, for large sets.
template <class T, class Less> void sortInParts(std::vector<T>& items, Less less) {
    const size_t n = items.size();
    const size_t parts =
        n < 200'000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<size_t> bounds;
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(n * p / parts);
    {
        std::vector<std::thread> threads;
        for (size_t p = 1; p < parts; ++p)
            threads.emplace_back([&, p] {
                std::sort(items.begin() + ptrdiff_t(bounds[p]),
                          items.begin() + ptrdiff_t(bounds[p + 1]), less);
            });
        std::sort(items.begin(), items.begin() + ptrdiff_t(bounds[1]), less);
        for (std::thread& t : threads)
            t.join();
    }
    for (size_t width = 1; width < parts; width *= 2)
        for (size_t p = 0; p + width < parts; p += 2 * width)
            std::inplace_merge(
                items.begin() + ptrdiff_t(bounds[p]), items.begin() + ptrdiff_t(bounds[p + width]),
                items.begin() + ptrdiff_t(bounds[std::min(p + 2 * width, parts)]), less);
}

// The first twelve letters of a text, in an order that agrees with comparing the whole texts.
struct TextKey {
    std::array<quint64, 3> prefix{};
    qint32 row = 0;
};

TextKey textKey(const QString& text, qint32 row) {
    TextKey k;
    k.row = row;
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    for (qsizetype w = 0; w < 3; ++w)
        for (qsizetype i = w * 4; i < w * 4 + 4; ++i)
            k.prefix[size_t(w)] = k.prefix[size_t(w)] << 16 | (i < n ? c[i].unicode() : 0u);
    return k;
}

} // namespace

std::vector<qint32> SortKeys::order(Qt::SortOrder order) const {
    // Equal keys keep their rows' order in either direction.
    const bool up = order == Qt::AscendingOrder;
    std::vector<qint32> out;
    if (m_numeric) {
        std::vector<std::pair<qint64, qint32>> items(m_numbers.size());
        for (size_t i = 0; i < items.size(); ++i)
            items[i] = {m_numbers[i], qint32(i)};
        sortInParts(items, [up](const auto& a, const auto& b) {
            if (a.first != b.first) return up ? a.first < b.first : b.first < a.first;
            return a.second < b.second;
        });
        out.reserve(items.size());
        for (const auto& item : items)
            out.push_back(item.second);
        return out;
    }
    std::vector<TextKey> items(m_texts.size());
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = textKey(m_texts[i], qint32(i));
    const QString* texts = m_texts.data();
    sortInParts(items, [up, texts](const TextKey& a, const TextKey& b) {
        int c = 0;
        if (a.prefix != b.prefix)
            c = a.prefix < b.prefix ? -1 : 1;
        else if (texts[a.row].constData() != texts[b.row].constData())
            c = QStringView(texts[a.row]).compare(QStringView(texts[b.row]));
        if (c != 0) return up ? c < 0 : c > 0;
        return a.row < b.row;
    });
    out.reserve(items.size());
    for (const TextKey& item : items)
        out.push_back(item.row);
    return out;
}

} // namespace resultviews
