// Criteria rows for tests: compact row builders, and the slot reset a search launch does.
#pragma once

#include "app/GlobalProperties.h"
#include "criteria/CriteriaRows.h"
#include "search/Launch.h"

#include <QStringList>

#include <initializer_list>
#include <ostream>

inline void PrintTo(const DateValue& d, std::ostream* os) {
    *os << d.toString().toStdString();
}

namespace criteria_test {

using Row = CriteriaSnapshot::Row;

inline Row nameRow(const QString& text, qint32 op = NameOperator::Contains) {
    Row row;
    row.kind = CriterionKind::Name;
    row.operatorIndex = op;
    row.nameText = text;
    return row;
}

inline Row sizeRow(const QString& value, qint32 unit, qint32 op) {
    Row row;
    row.kind = CriterionKind::Size;
    row.operatorIndex = op;
    row.sizeText = value;
    row.sizeUnit = unit;
    return row;
}

inline Row dateRow(qint32 kind, qint32 op, std::optional<DateValue> date = std::nullopt,
                   const QString& period = "1", qint32 unit = PeriodUnit::Minutes) {
    Row row;
    row.kind = kind;
    row.operatorIndex = op;
    row.date = date;
    row.periodText = period;
    row.periodUnit = unit;
    return row;
}

// A row that none of the criteria builders reads.
inline Row otherRow() {
    Row row;
    row.kind = CriterionKind::Alias;
    return row;
}

// Rows 1.. as given, the rest of another kind; all given rows shown unless told otherwise.
inline CriteriaSnapshot makeRows(std::initializer_list<Row> given, int visible = -1) {
    std::array<Row, CriteriaRows::RowCount> rows;
    rows.fill(otherRow());
    int n = 0;
    for (const Row& row : given)
        rows[n++] = row;
    return CriteriaSnapshot(rows, visible < 0 ? CriteriaRows::RowCount : visible);
}

// What the search launch does before it builds the criteria.
inline void resetSlots() {
    search::resetCriteriaSlots();
}

} // namespace criteria_test
