// What a result column sorts by: sizes and dates by their values, texts by their letters with
// letter case aside; rows of equal keys keep their order.
#pragma once

#include <QModelIndex>
#include <QString>
#include <QtGlobal>

#include <array>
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

    // Row positions 0 .. count - 1 in sorted order (stable).
    std::vector<qint32> order(Qt::SortOrder order) const;

private:
    void add(const QAbstractItemModel& model, const QModelIndex& index, int column);
    bool m_numeric = false;
    std::vector<qint64> m_numbers;
    std::vector<QString> m_texts;
    // Texts the model hands out shared (kinds) are folded once and stay shared, so equal keys
    // compare by their address. Each slot holds its source, so its address is not reused.
    struct Folded {
        QString source, folded;
    };
    std::array<Folded, 64> m_folded;
};

template <class At>
void SortKeys::read(const QAbstractItemModel& model, int column, int count, At&& at) {
    m_numeric = numeric(column);
    m_numbers.clear();
    m_texts.clear();
    m_folded = {};
    if (m_numeric)
        m_numbers.reserve(size_t(count));
    else
        m_texts.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        add(model, at(i), column);
}

} // namespace resultviews
