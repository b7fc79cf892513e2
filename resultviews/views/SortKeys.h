// What a result column sorts by: sizes and dates by their values, texts by their letters with
// letter case aside; rows of equal keys keep their order.
#pragma once

#include <QModelIndex>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <thread>
#include <vector>

class QAbstractItemModel;

namespace resultviews {

// The sort keys of a set of rows for one column.
class SortKeys {
public:
    // The column a header sorts by: the name heading sorts the hidden name column.
    static int keyColumn(int column) { return column == 0 ? 6 : column; }
    // True when `column` sorts by a number (size, creation and modification dates).
    static bool numeric(int column);

    // Reads the keys of `column` for `count` rows, row i being `at(i)`.
    template <class At> void read(const QAbstractItemModel& model, int column, int count, At&& at);
    // Reads the keys of rows count() .. `count` - 1 of the same column after those read.
    template <class At> void readMore(const QAbstractItemModel& model, int count, At&& at);
    // The number of rows whose keys are held.
    qsizetype count() const { return qsizetype(m_numeric ? m_numbers.size() : m_texts.size()); }
    // Lets go of the keys held.
    void clear();

    // Row positions 0 .. count - 1 in sorted order (stable).
    std::vector<qint32> order(Qt::SortOrder order) const;
    // `sorted` (rows 0 .. from - 1 in sorted order) with rows from .. count - 1 sorted in among
    // them, as order() would have placed them.
    std::vector<qint32> merged(const std::vector<qint32>& sorted, qint32 from,
                               Qt::SortOrder order) const;

private:
    // Texts the model hands out shared (kinds) are folded once and stay shared, so equal keys
    // compare by their address. Each slot holds its source, so its address is not reused.
    struct Folded {
        QString source, folded;
    };
    using FoldedTexts = std::array<Folded, 64>;

    // Row positions from .. count - 1 in sorted order (stable).
    std::vector<qint32> orderFrom(qint32 from, Qt::SortOrder order) const;
    // True when row a comes before row b: by key, equal keys by row.
    bool before(qint32 a, qint32 b, bool up) const;
    // Reads the key of `index` into row `slot`, folding texts through `folded`.
    void readKey(const QAbstractItemModel& model, const QModelIndex& index, size_t slot,
                 FoldedTexts& folded);
    // How many threads read the keys of `rows` rows.
    static int readThreads(int rows);
    int m_column = -1;
    bool m_numeric = false;
    std::vector<qint64> m_numbers;
    std::vector<QString> m_texts;
    FoldedTexts m_folded;
};

template <class At>
void SortKeys::read(const QAbstractItemModel& model, int column, int count, At&& at) {
    m_column = column;
    m_numeric = numeric(column);
    m_numbers.clear();
    m_texts.clear();
    m_folded = {};
    readMore(model, count, std::forward<At>(at));
}

template <class At> void SortKeys::readMore(const QAbstractItemModel& model, int count, At&& at) {
    const int first = int(this->count());
    if (count <= first) return;
    if (m_numeric)
        m_numbers.resize(size_t(count));
    else
        m_texts.resize(size_t(count));
    // Reading the keys is most of a large sort: a million rows are read on a few threads, each
    // into rows of its own, while this one waits; the model is only read meanwhile.
    const int parts = readThreads(count - first);
    auto readPart = [&](int p, FoldedTexts& folded) {
        const int from = first + int(qint64(count - first) * p / parts);
        const int to = first + int(qint64(count - first) * (p + 1) / parts);
        for (int i = from; i < to; ++i)
            readKey(model, at(i), size_t(i), folded);
    };
    std::vector<FoldedTexts> folded(size_t(parts - 1));
    std::vector<std::thread> threads;
    for (int p = 1; p < parts; ++p)
        threads.emplace_back([&, p] { readPart(p, folded[size_t(p - 1)]); });
    readPart(0, m_folded);
    for (std::thread& t : threads)
        t.join();
}

} // namespace resultviews
