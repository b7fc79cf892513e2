/*
 * Turns the first usable date row of a kind into an inclusive start and end. The public functions
 * only choose the kind; the shared helpers scan rows 1 to 5 and read the operator. Start and end
 * come from separate scans, so both calls need the same unchanging rows, such as a snapshot, to
 * describe one range.
 */
#include "criteria/Criteria.h"

namespace GlobalMethods {

namespace {

// The earliest date the catalog dates hold: "On or before" reaches back to it.
const DateValue earliestDate(1904, 1, 1);

bool qualifies(const CriteriaRows& rows, int row, qint32 kind) {
    return rows.isShown(row) && rows.kind(row) == kind;
}

// Looks at the kind only. A row with an unknown operator counts here, while startDate() and
// endDate() pass it over, so true does not promise a range.
bool isAvailable(const CriteriaRows& rows, qint32 kind) {
    for (int row = 1; row <= CriteriaRows::RowCount; ++row)
        if (qualifies(rows, row, kind)) return true;
    return false;
}

// A row's date as a calendar day; an entry that was never set stands for today.
DateValue rowDay(const CriteriaRows& rows, int row, qint32 hour, qint32 minute, qint32 second) {
    // Taken once, so that year, month and day belong to the same moment even when now() stands in
    // around midnight.
    const DateValue date = rows.rowDate(row).value_or(DateValue::now());
    return DateValue(date.year(), date.month(), date.day(), hour, minute, second);
}

DateValue dayStart(const CriteriaRows& rows, int row) {
    return rowDay(rows, row, 0, 0, 0);
}
DateValue dayEnd(const CriteriaRows& rows, int row) {
    return rowDay(rows, row, 23, 59, 59);
}

std::optional<DateValue> startDate(const CriteriaRows& rows, qint32 kind) {
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        if (!qualifies(rows, row, kind)) continue;
        switch (rows.operatorIndex(row)) {
        case DateOperator::Isexactly:
        case DateOperator::Onorafter:
            return dayStart(rows, row);
        case DateOperator::Onorbefore:
            return earliestDate;
        case DateOperator::Withinlast:
            // Scans again for the first Withinlast row, which is this one: an earlier row of the
            // kind with a known operator would have returned already.
            return SetStartDate(rows, kind);
        default:
            break;
        }
    }
    return std::nullopt;
}

std::optional<DateValue> endDate(const CriteriaRows& rows, qint32 kind) {
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        if (!qualifies(rows, row, kind)) continue;
        switch (rows.operatorIndex(row)) {
        case DateOperator::Isexactly:
        case DateOperator::Onorbefore:
            return dayEnd(rows, row);
        case DateOperator::Onorafter:
        case DateOperator::Withinlast:
            return SetEndDate();
        default:
            // Leaves the switch only. The loop goes on to the next row, as in startDate(), so both
            // settle on the same row.
            break;
        }
    }
    return std::nullopt;
}

} // namespace

bool IsCreationDateAvailable(const CriteriaRows& rows) {
    return isAvailable(rows, CriterionKind::CreationDate);
}

std::optional<DateValue> SetCreationStartDate(const CriteriaRows& rows) {
    return startDate(rows, CriterionKind::CreationDate);
}

std::optional<DateValue> SetCreationEndDate(const CriteriaRows& rows) {
    return endDate(rows, CriterionKind::CreationDate);
}

bool IsModificationDateAvailable(const CriteriaRows& rows) {
    return isAvailable(rows, CriterionKind::ModificationData);
}

std::optional<DateValue> SetModificationStartDate(const CriteriaRows& rows) {
    return startDate(rows, CriterionKind::ModificationData);
}

std::optional<DateValue> SetModificationEndDate(const CriteriaRows& rows) {
    return endDate(rows, CriterionKind::ModificationData);
}

} // namespace GlobalMethods
