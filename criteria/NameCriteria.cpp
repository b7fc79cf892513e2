#include "criteria/Criteria.h"

#include "app/GlobalProperties.h"

namespace GlobalMethods {

bool SetString(const CriteriaRows& rows) {
    using namespace GlobalProperties;
    QString* const texts[] = {&searchstring1, &searchstring2, &searchstring3, &searchstring4,
                              &searchstring5};
    qint32* const operators[] = {&stringoperator1, &stringoperator2, &stringoperator3,
                                 &stringoperator4, &stringoperator5};
    auto isEmpty = [&](int slot) { return texts[slot - 1]->isEmpty(); };
    auto fill = [&](int slot, int row) {
        *texts[slot - 1] = rows.nameText(row);
        const qint32 op = rows.operatorIndex(row);
        if (op >= NameOperator::Contains && op <= NameOperator::DoesNotContain)
            *operators[slot - 1] = op;
    };

    // Row N fills every empty slot before slot N-1, then slot N-1 if it is empty, else slot N:
    // the conditions stand in row order with no empty slot between them.
    for (int row = 1; row <= CriteriaRows::RowCount; ++row) {
        if (!rows.isShown(row) || rows.kind(row) != CriterionKind::Name) continue;
        if (row == 1) {
            fill(1, row);
            continue;
        }
        for (int slot = 1; slot <= row - 2; ++slot)
            if (isEmpty(slot)) fill(slot, row);
        fill(isEmpty(row - 1) ? row - 1 : row, row);
    }

    // Slot 1 goes to the search's catalog request, which is fastest with a positive condition.
    if (!isEmpty(1) && stringoperator1 == NameOperator::DoesNotContain) {
        for (int slot = 2; slot <= CriteriaRows::RowCount; ++slot) {
            if (!isEmpty(slot) && *operators[slot - 1] < NameOperator::DoesNotContain) {
                std::swap(*texts[0], *texts[slot - 1]);
                std::swap(*operators[0], *operators[slot - 1]);
                break;
            }
        }
    }

    if (rows.kind(1) != CriterionKind::Name) return true;
    for (int slot = 1; slot <= CriteriaRows::RowCount; ++slot)
        if (!isEmpty(slot)) return true;
    return false;
}

} // namespace GlobalMethods
