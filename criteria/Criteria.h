// The search criteria: name slots and size limits built at launch, the date ranges a search
// asks for, and the match test every candidate item passes through.
#pragma once

#include "criteria/CriteriaRows.h"
#include "criteria/FileCandidate.h"
#include "platform/datetime/DateValue.h"

#include <QString>

#include <array>
#include <atomic>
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

// What one run's match test reads: name slots 2 to 5 and the size limits as the launch set them,
// one immutable value per run, so a later launch cannot change what a running search tests.
struct MatchCriteria {
    std::array<QString, 4> names{}; // searchstring2..5
    std::array<qint32, 4> operators{};
    qint64 FileSize1 = 0, Filesize2 = 0;
    bool SizeOperator1 = false, SizeOperator2 = false;
    // Read for each folder while the run goes on (the preference applies from the next folder);
    // null: folders are sized by their direct content.
    const std::atomic<bool>* scanBigFolders = nullptr;
    // A folder's own walk ends early once it holds; null: never.
    const std::atomic<bool>* stop = nullptr;

    // The slots as the launch has just set them, with the preference's mirror and quitThread.
    // On the event loop.
    static MatchCriteria fromSlots();
};

// What the match test found of an item it accepted: the hit's size and kind.
struct MatchFound {
    qint64 FinalFileSize = 0;
    bool isFolderBundle = false;
    bool isBundle = false;
};

// The item's size and kind when it passes name slots 2 to 5 and both size limits of criteria;
// none when it fails a test or vanishes before it can be sized. A folder is sized by the size
// its walk summed where it carries one, else by its direct content, or by every level while
// *scanBigFolders holds. Slot 1, the dates and the alias and folder rows belong to the search
// and are not tested here. Reads no shared state; safe on any thread. Never throws.
std::optional<MatchFound> Filter(const FileCandidate& item, const MatchCriteria& criteria);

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
