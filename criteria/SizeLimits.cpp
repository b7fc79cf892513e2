#include "criteria/Criteria.h"

#include "app/GlobalProperties.h"
#include "platform/datetime/TextNumber.h"

namespace GlobalMethods {

namespace {

// 1024-based, so that a limit agrees with the sizes the results show.
qint32 unitMultiplier(qint32 unit) {
    switch (unit) {
    case SizeUnit::KB:
        return 1024;
    case SizeUnit::MB:
        return 1024 * 1024;
    case SizeUnit::GB:
        return 1024 * 1024 * 1024;
    default: // "K" counts single bytes
        return 1;
    }
}

} // namespace

bool SetFileSize(const CriteriaRows& rows) {
    using namespace GlobalProperties;
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        if (!rows.isShown(row) || rows.kind(row) != CriterionKind::Size) continue;
        const double value = TextNumber::toDouble(rows.sizeText(row));
        const qint64 limit = TextNumber::toInt64(value * unitMultiplier(rows.sizeUnit(row)));
        const bool upper = rows.operatorIndex(row) == SizeOperator::IsLessThan;
        // A limit of 0 is no limit: it leaves its slot free for the next Size row.
        if (FileSize1 == 0) {
            FileSize1 = limit;
            SizeOperator1 = upper;
        } else if (Filesize2 == 0) {
            Filesize2 = limit;
            SizeOperator2 = upper;
        }
    }
    return false;
}

} // namespace GlobalMethods
