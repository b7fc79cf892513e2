// The search criteria: name slots and size limits built at launch, the date ranges a search
// asks for, and the match test every candidate item passes through.
#pragma once

#include "criteria/CriteriaRows.h"
#include "criteria/FileCandidate.h"
#include "platform/datetime/DateValue.h"

#include <optional>

namespace GlobalMethods {

// Fills the name slots searchstring1..5 / stringoperator1..5 from the shown Name rows; the
// caller empties them and sets the operators to 0 first. At most one exchange then moves a
// Contains or Is slot into slot 1 when slot 1 is Does not contain. False only when row 1 is a
// Name row and every slot is empty: there is nothing to search for.
bool SetString(const CriteriaRows& rows);

// Fills the size limits FileSize1/Filesize2 with SizeOperator1/SizeOperator2 from the first two
// shown Size rows whose limit is not 0; the caller sets them to 0 and false first. Units:
// "K" 1 byte, "KB" 1,024, "MB" 1,048,576, "GB" 1,073,741,824. Always returns false.
bool SetFileSize(const CriteriaRows& rows);

// True when the item passes name slots 2 to 5 and both size limits; it then sets
// FinalFileSize, isFolderBundle and isBundle for the calling thread. A folder is sized by its
// direct content, or by every level while PrefScanBigFoldersMirror is set; the walk stops
// early when quitThread is set. False, with nothing written, for an item that fails a test or
// vanishes before it can be sized. Slot 1, the dates and the alias and folder rows belong to
// the search and are not tested here. Never throws.
bool Filter(const FileCandidate& item);

// The start of the "Within last" period of the first shown row of the given date kind whose
// operator is "Within last": now with its count of units taken off. Now when there is none.
DateValue SetStartDate(const CriteriaRows& rows, qint32 kind);
// Now: the end of a "Within last" or "On or after" range.
DateValue SetEndDate();

// Whether a shown row has the creation-date (modification-date) kind; the first such row gives
// the range. Bounds are inclusive, to the second, in local time:
//   "Is exactly" D:   D 00:00:00 .. D 23:59:59
//   "On or after" D:  D 00:00:00 .. now
//   "On or before" D: 1 January 1904 00:00:00 .. D 23:59:59
//   "Within last":    SetStartDate(rows, kind) .. now
// A row with another operator is passed over; with no row left the builders give nothing.
// A file matches when the whole seconds of its time (tv_sec) lie between the bounds'
// toSecsSinceEpoch(), both included.
bool IsCreationDateAvailable(const CriteriaRows& rows);
std::optional<DateValue> SetCreationStartDate(const CriteriaRows& rows);
std::optional<DateValue> SetCreationEndDate(const CriteriaRows& rows);
bool IsModificationDateAvailable(const CriteriaRows& rows);
std::optional<DateValue> SetModificationStartDate(const CriteriaRows& rows);
std::optional<DateValue> SetModificationEndDate(const CriteriaRows& rows);

} // namespace GlobalMethods
