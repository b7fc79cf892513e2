// The criteria rows as the main window's controls hold them right now: what the criteria read
// when a search starts, on the event loop. A search thread gets a snapshot of it instead.
#pragma once

#include "criteria/CriteriaRows.h"

class mainwindow;

class LiveCriteriaRows final : public CriteriaRows {
public:
    // Reads `window`'s controls at every call; event loop only. The window must outlive it.
    explicit LiveCriteriaRows(const mainwindow& window) : m_window(window) {}

    // Rows outside 1 to 5 read as empty: index 0 and the empty text.
    qint32 kind(int row) const override;
    qint32 operatorIndex(int row) const override;
    QString nameText(int row) const override;
    QString sizeText(int row) const override;
    qint32 sizeUnit(int row) const override;
    QString periodText(int row) const override;
    qint32 periodUnit(int row) const override;
    std::optional<DateValue> rowDate(int row) const override;
    // The last row whose kind pop-up is shown (5 down to 1), or 0 when none is.
    qint32 visibleRows() const override;

private:
    const mainwindow& m_window;
};
