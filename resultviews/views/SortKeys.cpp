/*
 * Sorts row numbers instead of rows: the keys of one column are first copied out of the model,
 * then compared without asking the model again. Reading fills either the number array or the text
 * array, depending on the column, and row i of the set owns slot i. Ordering returns a list of
 * those slots. Rows appended later can be read on their own and merged into an order made earlier.
 * Large sets are read and sorted on up to four threads, each working on its own range.
 */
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

void SortKeys::readKey(const QAbstractItemModel& model, const QModelIndex& index, size_t slot,
                       FoldedTexts& folded) {
    const QVariant v = model.data(index, roleOf(m_column));
    if (m_numeric) {
        // Rows without the value (folders on the way, unknown sizes) come before every value.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        // The smallest qint64 stands for a missing value, so such rows lead an ascending order and
        // end a descending one.
        m_numbers[slot] = ok && v.isValid() ? n : std::numeric_limits<qint64>::min();
    } else {
        const QString text = v.toString();
        // A small cache with one possible slot per address; a clash just overwrites the slot. The
        // shift drops low address bits, which vary little between allocations: address 0x1040
        // becomes 260, and 260 % 64 picks slot 4.
        Folded& f = folded[(quintptr(text.constData()) >> 4) % folded.size()];
        if (f.source.constData() != text.constData() || f.source.size() != text.size())
            f = {text, text.toCaseFolded()};
        m_texts[slot] = f.folded;
    }
}

int SortKeys::readThreads(int rows) {
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into one
    // thread, and 8 cores into 4.
    return rows < 100'000 ? 1 : std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
}

// The column and its kind stay set, so a readMore after this starts again at row 0 of the same
// column.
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
    // The direction applies to the keys alone. Rows 3 and 7 with equal keys come out as 3, 7 both
    // ascending and descending.
    if (c != 0) return up ? c < 0 : c > 0;
    return a < b;
}

namespace {

// Sorts `items` with `less`, in parts on a few threads and merged after, for large sets.
template <class T, class Less> void sortInParts(std::vector<T>& items, Less less) {
    // std::sort is not stable, so `less` must never call two different items equal; the callers
    // break ties by row number. A million items on four threads get the bounds 0, 250000, 500000,
    // 750000 and 1000000.
    const size_t n = items.size();
    const size_t parts =
        n < 200'000 ? 1 : std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<size_t> bounds;
    for (size_t p = 0; p <= parts; ++p)
        bounds.push_back(n * p / parts);
    {
        std::vector<std::thread> threads;
        // p is captured by value because the loop goes on changing it while the thread runs.
        for (size_t p = 1; p < parts; ++p)
            threads.emplace_back([&, p] {
                std::sort(items.begin() + ptrdiff_t(bounds[p]),
                          items.begin() + ptrdiff_t(bounds[p + 1]), less);
            });
        std::sort(items.begin(), items.begin() + ptrdiff_t(bounds[1]), less);
        for (std::thread& t : threads)
            t.join();
    }
    // The merges of one level touch disjoint parts: all but the last run beside it.
    for (size_t width = 1; width < parts; width *= 2) {
        std::vector<std::thread> threads;
        auto mergeAt = [&](size_t p) {
            std::inplace_merge(
                items.begin() + ptrdiff_t(bounds[p]), items.begin() + ptrdiff_t(bounds[p + width]),
                items.begin() + ptrdiff_t(bounds[std::min(p + 2 * width, parts)]), less);
        };
        size_t p = 0;
        // A thread is started just when another pair follows for this thread to merge. With four
        // parts, width 1 merges parts 0 and 1 on a thread and 2 and 3 here, then width 2 joins the
        // halves. With three, part 2 waits out the first level, and the min() caps the end of the
        // second.
        for (; p + 2 * width + width < parts; p += 2 * width)
            threads.emplace_back(mergeAt, p);
        if (p + width < parts) mergeAt(p);
        for (std::thread& t : threads)
            t.join();
    }
}

// The first sixteen letters of a text, in an order that agrees with comparing the whole texts.
// Names often share their first twelve ("holiday-paper-…").
struct TextKey {
    std::array<quint64, 4> prefix{};
    qint32 row = 0;
};

// Four UTF-16 units fill each number, the earliest in the highest bits, so comparing numbers
// compares letters from the left. Missing letters count as 0: "ab" gives 0x0061006200000000 and
// sorts before "abc". Equal prefixes do not prove equal texts, so the comparison then has to go on
// to the texts themselves.
TextKey textKey(const QString& text, qint32 row) {
    TextKey k;
    k.row = row;
    const QChar* c = text.constData();
    const qsizetype n = text.size();
    for (qsizetype w = 0; w < 4; ++w)
        for (qsizetype i = w * 4; i < w * 4 + 4; ++i)
            k.prefix[size_t(w)] = k.prefix[size_t(w)] << 16 | (i < n ? c[i].unicode() : 0u);
    return k;
}

} // namespace

std::vector<qint32> SortKeys::order(Qt::SortOrder order) const {
    return orderFrom(0, order);
}

std::vector<qint32> SortKeys::orderFrom(qint32 from, Qt::SortOrder order) const {
    // Equal keys keep their rows' order in either direction.
    const bool up = order == Qt::AscendingOrder;
    // A negative start counts as 0, and a start at or past the end yields an empty order.
    const size_t first = size_t(std::max<qint32>(from, 0));
    const size_t n = size_t(count()) > first ? size_t(count()) - first : 0;
    std::vector<qint32> out;
    out.reserve(n);
    if (m_numeric) {
        std::vector<std::pair<qint64, qint32>> items(n);
        for (size_t i = 0; i < n; ++i)
            items[i] = {m_numbers[first + i], qint32(first + i)};
        sortInParts(items, [up](const auto& a, const auto& b) {
            if (a.first != b.first) return up ? a.first < b.first : b.first < a.first;
            return a.second < b.second;
        });
        for (const auto& item : items)
            out.push_back(item.second);
        return out;
    }
    std::vector<TextKey> items(n);
    for (size_t i = 0; i < n; ++i)
        items[i] = textKey(m_texts[first + i], qint32(first + i));
    // The row numbers in the items count from the first row held, not from `first`, so they index
    // the whole array.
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
    for (const TextKey& item : items)
        out.push_back(item.row);
    return out;
}

std::vector<qint32> SortKeys::merged(const std::vector<qint32>& sorted, qint32 from,
                                     Qt::SortOrder order) const {
    // The new rows are ordered as a sort would order them, then met once with the old.
    const bool up = order == Qt::AscendingOrder;
    const std::vector<qint32> added = orderFrom(from, order);
    std::vector<qint32> out(sorted.size() + added.size());
    // `sorted` must have been made from these keys in the same direction, or the merge result is
    // meaningless. With keys 5, 9, 7, 5, `sorted` {0, 1} and from 2, the added rows are {3, 2} and
    // the result is {0, 3, 2, 1}.
    std::merge(sorted.begin(), sorted.end(), added.begin(), added.end(), out.begin(),
               [this, up](qint32 a, qint32 b) { return before(a, b, up); });
    return out;
}

} // namespace resultviews
