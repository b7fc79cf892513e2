/*
 * Reads the criteria rows straight from the window's controls. Each getter checks the row number,
 * then picks the control from the window's array of five. Dates are the exception: they come from
 * the shared list in GlobalProperties, not from the text of the date field.
 */
#include "mainwindow/LiveCriteriaRows.h"

#include "app/GlobalProperties.h"
#include "controls/hud/HUDPopupMenu.h"
#include "controls/hud/HUDTextField.h"
#include "mainwindow/mainwindow.h"

namespace {

bool inRange(int row) {
    return row >= 1 && row <= CriteriaRows::RowCount;
}

// Has no range check of its own, so callers test inRange() first. The pointer is returned by value
// because the array is usually a temporary.
template <class Array> auto control(const Array& controls, int row) {
    return controls[row - 1];
}

} // namespace

qint32 LiveCriteriaRows::kind(int row) const {
    return inRange(row) ? control(m_window.kindPopups(), row)->ListIndex() : 0;
}

qint32 LiveCriteriaRows::operatorIndex(int row) const {
    return inRange(row) ? control(m_window.operatorPopups(), row)->ListIndex() : 0;
}

QString LiveCriteriaRows::nameText(int row) const {
    return inRange(row) ? control(m_window.nameFields(), row)->Text() : QString();
}

QString LiveCriteriaRows::sizeText(int row) const {
    return inRange(row) ? control(m_window.sizeFields(), row)->Text() : QString();
}

qint32 LiveCriteriaRows::sizeUnit(int row) const {
    return inRange(row) ? control(m_window.sizeUnitPopups(), row)->ListIndex() : 0;
}

QString LiveCriteriaRows::periodText(int row) const {
    return inRange(row) ? control(m_window.periodFields(), row)->Text() : QString();
}

qint32 LiveCriteriaRows::periodUnit(int row) const {
    return inRange(row) ? control(m_window.periodUnitPopups(), row)->ListIndex() : 0;
}

std::optional<DateValue> LiveCriteriaRows::rowDate(int row) const {
    const auto& dates = GlobalProperties::ToSearchDateSeconds;
    // The order matters: the number and the list's length are tested before the entry is touched,
    // as the list may be shorter than five.
    if (!inRange(row) || row > dates.size() || !dates[row - 1]) return std::nullopt;
    return *dates[row - 1];
}

qint32 LiveCriteriaRows::visibleRows() const {
    const auto kinds = m_window.kindPopups();
    // isHidden() tells the popup's own state, so the count holds even while the window itself is
    // not on screen.
    for (int n = RowCount; n >= 1; --n)
        if (!kinds[n - 1]->isHidden()) return n;
    return 0;
}
