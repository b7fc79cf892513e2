/*
 * Copies the criteria rows once into plain values, so that later reads touch no control. The
 * getters of the copy all go through at(), which holds the range check.
 */
#include "criteria/CriteriaRows.h"

CriteriaSnapshot::CriteriaSnapshot(const std::array<Row, RowCount>& rows, qint32 visibleRows)
    : m_rows(rows), m_visibleRows(visibleRows) {}

CriteriaSnapshot CriteriaSnapshot::take(const CriteriaRows& rows) {
    std::array<Row, RowCount> copy;
    for (int n = 1; n <= RowCount; ++n) {
        Row& row = copy[n - 1];
        row.kind = rows.kind(n);
        row.operatorIndex = rows.operatorIndex(n);
        row.nameText = rows.nameText(n);
        row.sizeText = rows.sizeText(n);
        row.sizeUnit = rows.sizeUnit(n);
        row.periodText = rows.periodText(n);
        row.periodUnit = rows.periodUnit(n);
        row.date = rows.rowDate(n);
    }
    return CriteriaSnapshot(copy, rows.visibleRows());
}

// A number outside 1 to 5 reads as a default row (kind Name, index 0, empty texts, no date)
// instead of reaching past the array.
const CriteriaSnapshot::Row& CriteriaSnapshot::at(int row) const {
    static const Row none;
    if (row < 1 || row > RowCount) return none;
    return m_rows[row - 1];
}
