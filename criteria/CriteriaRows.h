// What the search criteria read of the main window's five criteria rows, behind one interface:
// the window implements it over its controls, and a snapshot of it crosses to the search thread.
#pragma once

#include "platform/datetime/DateValue.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

// The selected row of a criteria row's kind popup.
namespace CriterionKind {
constexpr qint32 Name = 0;
constexpr qint32 ModificationData = 1;
constexpr qint32 CreationDate = 2;
constexpr qint32 Size = 3;
constexpr qint32 Alias = 4;
constexpr qint32 Folder = 5;
} // namespace CriterionKind

// The selected row of the operator popup of a Name row.
namespace NameOperator {
constexpr qint32 Contains = 0;
constexpr qint32 Is = 1;
constexpr qint32 DoesNotContain = 2;
} // namespace NameOperator

// The selected row of the operator popup of a Size row.
namespace SizeOperator {
constexpr qint32 IsLessThan = 0;
constexpr qint32 IsGreaterThan = 1;
} // namespace SizeOperator

// The selected row of the operator popup of a date row.
namespace DateOperator {
constexpr qint32 Isexactly = 0;
constexpr qint32 Onorafter = 1;
constexpr qint32 Onorbefore = 2;
constexpr qint32 Withinlast = 3;
} // namespace DateOperator

// The selected row of the unit popup of a size row: "K", "KB", "MB", "GB".
namespace SizeUnit {
constexpr qint32 K = 0;
constexpr qint32 KB = 1;
constexpr qint32 MB = 2;
constexpr qint32 GB = 3;
} // namespace SizeUnit

// The selected row of the unit popup of a "Within last" row.
namespace PeriodUnit {
constexpr qint32 Minutes = 0;
constexpr qint32 Hours = 1;
constexpr qint32 Day = 2;
constexpr qint32 Week = 3;
constexpr qint32 Month = 4;
constexpr qint32 Year = 5;
} // namespace PeriodUnit

// Rows are numbered 1 to 5. Every popup index is returned exactly as stored, unchecked.
// The main window implements this over its controls, for use on the event loop only.
class CriteriaRows {
public:
    static constexpr int RowCount = 5;

    virtual ~CriteriaRows() = default;

    virtual qint32 kind(int row) const = 0;          // Filter1_N.ListIndex
    virtual qint32 operatorIndex(int row) const = 0; // Filter2_N.ListIndex
    virtual QString nameText(int row) const = 0;     // ToSearchTextN.Text
    virtual QString sizeText(int row) const = 0;     // ToSearchFileSizeN.Text
    virtual qint32 sizeUnit(int row) const = 0;      // ToSearchSizeSettingN.ListIndex
    virtual QString periodText(int row) const = 0;   // ToSearchPeriodN.Text
    virtual qint32 periodUnit(int row) const = 0;    // ToSearchPeriodSettingN.ListIndex
    // GlobalProperties::ToSearchDateSeconds(N-1); nothing when that entry does not exist.
    virtual std::optional<DateValue> rowDate(int row) const = 0;
    // The number of rows shown (GlobalMethods::CountRows).
    virtual qint32 visibleRows() const = 0;

    // A row the user removed counts for nothing; row 1 is always there.
    bool isShown(int row) const { return row == 1 || (row >= 1 && row <= visibleRows()); }
};

// An immutable copy of the rows: taken on the event loop when a search starts and handed to
// the search thread, which then never touches a widget.
class CriteriaSnapshot final : public CriteriaRows {
public:
    struct Row {
        qint32 kind = CriterionKind::Name;
        qint32 operatorIndex = 0;
        QString nameText;
        QString sizeText;
        qint32 sizeUnit = 0;
        QString periodText;
        qint32 periodUnit = 0;
        std::optional<DateValue> date;
    };

    CriteriaSnapshot() = default;
    // rows[0] is row 1.
    CriteriaSnapshot(const std::array<Row, RowCount>& rows, qint32 visibleRows);

    // Copies every value the criteria read from any implementation, the window's included.
    static CriteriaSnapshot take(const CriteriaRows& rows);

    qint32 kind(int row) const override { return at(row).kind; }
    qint32 operatorIndex(int row) const override { return at(row).operatorIndex; }
    QString nameText(int row) const override { return at(row).nameText; }
    QString sizeText(int row) const override { return at(row).sizeText; }
    qint32 sizeUnit(int row) const override { return at(row).sizeUnit; }
    QString periodText(int row) const override { return at(row).periodText; }
    qint32 periodUnit(int row) const override { return at(row).periodUnit; }
    std::optional<DateValue> rowDate(int row) const override { return at(row).date; }
    qint32 visibleRows() const override { return m_visibleRows; }

private:
    const Row& at(int row) const;

    std::array<Row, RowCount> m_rows{};
    qint32 m_visibleRows = 1;
};
