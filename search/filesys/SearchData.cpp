/*
 * Builds the parameter block of a catalog search, where each criterion is a bit in searchBits plus
 * values in buffers this object owns. The name lives in mNameBuf; dates, sizes, ids and flags live
 * in two records of equal layout, mInfo1 and mInfo2. For ranges the first record holds the lower
 * bound and the second the upper; for flags and type codes the first holds the wanted value and
 * the second a mask of the bits that count. Setters create the records through
 * requiresInfoBlocks() before writing, and getters look at the search bit before trusting a field.
 */
#include "search/filesys/SearchData.h"

#include "platform/catalog/CatalogLayout.h"
#include "search/filesys/Records.h"

namespace Filesys {

namespace pc = platform::catalog;

SearchData::SearchData() = default;
SearchData::~SearchData() = default;

// The argument may combine several bits; all of them are set or cleared together.
void SearchData::setBit(std::uint32_t bit, bool on) {
    if (on)
        mParams.searchBits |= bit;
    else
        mParams.searchBits &= ~bit;
}

void SearchData::SetName(const QString& name, bool partial) {
    if (name.isEmpty()) {
        mNameBuf.reset();
        mParams.searchNameLength = 0;
        // The pointer must go together with the buffer it pointed into. Name() and IsPartialName()
        // also take null to mean that there is no name criterion.
        mParams.searchName = nullptr;
        setBit(pc::kSearchPartialName | pc::kSearchFullName, false);
        return;
    }
    mNameBuf = toHfsName(name);
    // Two bytes make one unit, so a 10-byte buffer gives a length of 5.
    mParams.searchNameLength = static_cast<std::uint32_t>(mNameBuf->size() / 2);
    // Points into mNameBuf, so it has to be taken again whenever that buffer is replaced, as
    // happens here on each call.
    mParams.searchName = reinterpret_cast<const std::uint8_t*>(mNameBuf->constData());
    setBit(partial ? pc::kSearchPartialName : pc::kSearchFullName, true);
}

// Creates both records together, so a test of mInfo1 alone also vouches for mInfo2.
void SearchData::requiresInfoBlocks() {
    // Later calls must leave the records alone, because they already carry other criteria and
    // mParams points at them.
    if (mInfo1) return;
    mInfo1 = std::make_unique<InfoRecord>();
    mInfo2 = std::make_unique<InfoRecord>();
    mInfo1->fill(0);
    mInfo2->fill(0);
    mParams.searchInfo1 = mInfo1->data();
    mParams.searchInfo2 = mInfo2->data();
}

void SearchData::SetCreationDateRange(const QDateTime& lower, const QDateTime& upper) {
    setDateRange(pc::info::createDate, pc::kSearchCreateDate, lower, upper);
}

void SearchData::SetModificationDateRange(const QDateTime& lower, const QDateTime& upper) {
    setDateRange(pc::info::contentModDate, pc::kSearchContentModDate, lower, upper);
}

void SearchData::setDateRange(std::size_t offset, std::uint32_t bit, const QDateTime& lower,
                              const QDateTime& upper) {
    requiresInfoBlocks();
    if (!lower.isValid() && !upper.isValid()) {
        setBit(bit, false);
        // Eight bytes are one whole date: two of high seconds, four of low seconds and two of
        // fraction.
        std::fill_n(mInfo1->data() + offset, 8, 0);
        std::fill_n(mInfo2->data() + offset, 8, 0);
        return;
    }
    setBit(bit, true);
    // A bound that is missing on one side is still written, as the lowest or highest value, so the
    // search always has two ends to compare with.
    setDate(offset, *mInfo1, lower, true);
    setDate(offset, *mInfo2, upper, false);
}

// Writes one bound as a 48-bit count of seconds, split into 16 high and 32 low bits, plus a 16-bit
// fraction. An upper bound of 10:00:00 is stored as 09:59:59 with fraction 0xFFFF, so an item
// dated exactly 10:00:00 falls outside, while a lower bound of 10:00:00 is stored as it is.
void SearchData::setDate(std::size_t offset, InfoRecord& record, const QDateTime& date,
                         bool isLower) {
    // Whole GMT seconds since 1904; an upper bound is the last fraction of the second before.
    std::uint64_t s = isLower ? 0 : ~std::uint64_t(0);
    std::uint16_t fraction = isLower ? 0 : 0xFFFF;
    if (date.isValid()) {
        const qint64 ms = date.toMSecsSinceEpoch();
        // Rounds down before 1970 as well, where plain division would round towards zero: -1 ms
        // gives (-1 - 999) / 1000 = -1, and -1001 ms gives -2.
        const qint64 secs = (ms >= 0 ? ms : ms - 999) / 1000 + pc::kSecondsFrom1904To1970;
        if (secs > 0) {
            s = static_cast<std::uint64_t>(secs);
        } else {
            // A date before 1904 has no count: it is held at the epoch itself rather than
            // wrapping to a huge bound that nothing would match.
            s = isLower ? 0 : 1;
            if (!isLower) fraction = 0;
        }
    }
    // Cannot wrap below zero: at this point an upper bound is at least 1, which is why a date
    // before 1904 was given 1 and ends up as 0.
    if (!isLower) s -= 1;
    std::uint8_t* p = record.data() + offset;
    pc::storeLE<std::uint16_t>(p + pc::datetime::highSeconds, static_cast<std::uint16_t>(s >> 32));
    pc::storeLE<std::uint32_t>(p + pc::datetime::lowSeconds, static_cast<std::uint32_t>(s));
    pc::storeLE<std::uint16_t>(p + pc::datetime::fraction, fraction);
}

QDateTime SearchData::getDate(std::size_t offset, std::uint32_t bit, bool isLower) const {
    const auto& record = isLower ? mInfo1 : mInfo2;
    if (!hasBit(bit) || !record) return {};
    return getDate(offset, *record, isLower);
}

QDateTime SearchData::getDate(std::size_t offset, const InfoRecord& record, bool isLower) {
    const std::uint8_t* p = record.data() + offset;
    const std::uint64_t s =
        (std::uint64_t(pc::loadLE<std::uint16_t>(p + pc::datetime::highSeconds)) << 32) |
        pc::loadLE<std::uint32_t>(p + pc::datetime::lowSeconds);
    // Zero is what a missing lower bound is stored as, so it reads back as missing; a lower bound
    // at or before the 1904 epoch does too.
    if (isLower && s == 0) return {};
    // The stored seconds as they stand: no second is added back to an upper bound.
    return QDateTime::fromSecsSinceEpoch(static_cast<qint64>(s) - pc::kSecondsFrom1904To1970,
                                         Qt::UTC);
}

void SearchData::SetSizeRange(std::uint64_t lower, std::uint64_t upper) {
    setUInt64Range(pc::info::dataLogicalSize, pc::kSearchDataSize, lower, upper);
}

void SearchData::setUInt64Range(std::size_t offset, std::uint32_t bit, std::uint64_t lower,
                                std::uint64_t upper) {
    requiresInfoBlocks();
    // Equal bounds are a valid range: 0 to 0 looks for empty files, while 1 to 0 removes the
    // criterion.
    if (upper < lower) {
        setBit(bit, false);
        pc::storeLE<std::uint64_t>(mInfo1->data() + offset, 0);
        pc::storeLE<std::uint64_t>(mInfo2->data() + offset, 0);
        return;
    }
    setBit(bit, true);
    pc::storeLE<std::uint64_t>(mInfo1->data() + offset, lower);
    pc::storeLE<std::uint64_t>(mInfo2->data() + offset, upper);
}

// Returns 0 both for no criterion and for a stored bound of 0; for sizes, HasSizeRange() tells the
// two apart.
std::uint64_t SearchData::getUInt64(std::size_t offset, std::uint32_t bit, bool isLower) const {
    const auto& record = isLower ? mInfo1 : mInfo2;
    if (!hasBit(bit) || !record) return 0;
    return pc::loadLE<std::uint64_t>(record->data() + offset);
}

void SearchData::setUInt32Range(std::size_t offset, std::uint32_t bit, std::uint32_t lower,
                                std::uint32_t upper) {
    requiresInfoBlocks();
    if (upper < lower) {
        setBit(bit, false);
        pc::storeLE<std::uint32_t>(mInfo1->data() + offset, 0);
        pc::storeLE<std::uint32_t>(mInfo2->data() + offset, 0);
        return;
    }
    setBit(bit, true);
    pc::storeLE<std::uint32_t>(mInfo1->data() + offset, lower);
    pc::storeLE<std::uint32_t>(mInfo2->data() + offset, upper);
}

void SearchData::SetUID(std::uint32_t uid) {
    // The second value is the largest possible, so it is never below uid and the criterion is
    // always switched on. SetGID() works the same way and shares the same search bit, each writing
    // its own field.
    setUInt32Range(pc::info::ownerID, pc::kSearchPermissions, uid, 0xFFFFFFFF);
}

void SearchData::SetGID(std::uint32_t gid) {
    setUInt32Range(pc::info::groupID, pc::kSearchPermissions, gid, 0xFFFFFFFF);
}

bool SearchData::HasSizeRange() const {
    return hasBit(pc::kSearchDataSize);
}

std::int32_t SearchData::Timeout() const {
    return mParams.searchTime;
}

void SearchData::setTimeout(std::int32_t milliseconds) {
    mParams.searchTime = milliseconds;
}

// Only the pointer is kept, so the flag must outlive its use by the search, and a change to it can
// be seen while the search runs.
void SearchData::setFolderSizes(bool on, const std::atomic<bool>* allLevels) {
    mParams.sizeFolders = on;
    mParams.allLevels = allLevels;
}

QString SearchData::Name() const {
    if (!mParams.searchName) return {};
    return fromHfsName(mParams.searchName, mParams.searchNameLength);
}

bool SearchData::IsPartialName() const {
    return mParams.searchName && hasBit(pc::kSearchPartialName);
}

bool SearchData::NegatedSearch() const {
    return hasBit(pc::kSearchNegate);
}

void SearchData::setNegatedSearch(bool v) {
    setBit(pc::kSearchNegate, v);
}

// The record test lets FindFolder() read both records without checking them again.
bool SearchData::EnableSearchOnDirMask() const {
    return hasBit(pc::kSearchNodeFlags) && mInfo1;
}

void SearchData::setEnableSearchOnDirMask(bool v) {
    // The records must exist before the bit announces them. Switching off clears only the bit, so
    // the stored flags return if it is switched on again.
    if (v) requiresInfoBlocks();
    setBit(pc::kSearchNodeFlags, v);
}

bool SearchData::EnableSearchOnFInfo() const {
    return hasBit(pc::kSearchFinderInfo) && mInfo1;
}

void SearchData::setEnableSearchOnFInfo(bool v) {
    if (v) requiresInfoBlocks();
    setBit(pc::kSearchFinderInfo, v);
}

bool SearchData::FindFolder() const {
    if (!EnableSearchOnDirMask()) return false;
    return (pc::loadLE<std::uint16_t>(mInfo1->data() + pc::info::nodeFlags) &
            pc::kNodeIsDirectory) &&
           (pc::loadLE<std::uint16_t>(mInfo2->data() + pc::info::nodeFlags) & pc::kNodeIsDirectory);
}

// False does not drop the criterion: it clears the value bit but still sets the mask bit, which
// asks for items that are not folders. To drop the test, use setEnableSearchOnDirMask(false).
void SearchData::setFindFolder(bool v) {
    // The catalog search does not combine a folder test with a size range: keep the range.
    if (v && HasSizeRange()) return;
    setEnableSearchOnDirMask(true);
    std::uint8_t* value = mInfo1->data() + pc::info::nodeFlags;
    std::uint8_t* mask = mInfo2->data() + pc::info::nodeFlags;
    std::uint16_t flags = pc::loadLE<std::uint16_t>(value);
    flags = v ? (flags | pc::kNodeIsDirectory) : (flags & ~pc::kNodeIsDirectory);
    pc::storeLE<std::uint16_t>(value, flags);
    // Adds to the mask rather than replacing it, so other flag bits already asked for stay in
    // force.
    pc::storeLE<std::uint16_t>(mask, pc::loadLE<std::uint16_t>(mask) | pc::kNodeIsDirectory);
}

bool SearchData::FindAlias() const {
    if (!EnableSearchOnFInfo()) return false;
    return (pc::loadLE<std::uint16_t>(mInfo1->data() + pc::info::finderFlags) &
            pc::kFinderIsAlias) &&
           (pc::loadLE<std::uint16_t>(mInfo2->data() + pc::info::finderFlags) & pc::kFinderIsAlias);
}

// Works like setFindFolder(), with the Finder flags as value and mask, but a size range does not
// stop it. False asks for items that are not aliases.
void SearchData::setFindAlias(bool v) {
    setEnableSearchOnFInfo(true);
    std::uint8_t* value = mInfo1->data() + pc::info::finderFlags;
    std::uint8_t* mask = mInfo2->data() + pc::info::finderFlags;
    std::uint16_t flags = pc::loadLE<std::uint16_t>(value);
    flags = v ? (flags | pc::kFinderIsAlias) : (flags & ~pc::kFinderIsAlias);
    pc::storeLE<std::uint16_t>(value, flags);
    pc::storeLE<std::uint16_t>(mask, pc::loadLE<std::uint16_t>(mask) | pc::kFinderIsAlias);
}

// An all-ones mask makes the whole four-byte code count, and clear empties both value and mask.
// The type 'TEXT' is the number 0x54455854 and is stored as the bytes 54 58 45 54.
void SearchData::setOSType(std::size_t offset, std::uint32_t value, bool clear) {
    requiresInfoBlocks();
    setEnableSearchOnFInfo(true);
    const std::size_t at = pc::info::finderInfo + offset;
    pc::storeLE<std::uint32_t>(mInfo1->data() + at, clear ? 0 : value);
    pc::storeLE<std::uint32_t>(mInfo2->data() + at, clear ? 0 : 0xFFFFFFFF);
}

std::uint32_t SearchData::getOSType(std::size_t offset) const {
    const std::size_t at = pc::info::finderInfo + offset;
    // The Finder information bit is shared with the alias test, so it alone does not prove that a
    // code was set; only a full mask does. After setFindAlias() alone this gives 0.
    if (!EnableSearchOnFInfo() || pc::loadLE<std::uint32_t>(mInfo2->data() + at) != 0xFFFFFFFF)
        return 0;
    return pc::loadLE<std::uint32_t>(mInfo1->data() + at);
}

std::uint32_t SearchData::FileTypeCode() const {
    return getOSType(0);
}

void SearchData::setFileTypeCode(std::uint32_t v) {
    setOSType(0, v, false);
}

std::uint32_t SearchData::CreatorCode() const {
    // The creator code follows the four bytes of the type code.
    return getOSType(4);
}

void SearchData::setCreatorCode(std::uint32_t v) {
    setOSType(4, v, false);
}

QDateTime SearchData::CreationDateLower() const {
    return getDate(pc::info::createDate, pc::kSearchCreateDate, true);
}

QDateTime SearchData::CreationDateUpper() const {
    return getDate(pc::info::createDate, pc::kSearchCreateDate, false);
}

QDateTime SearchData::ModificationDateLower() const {
    return getDate(pc::info::contentModDate, pc::kSearchContentModDate, true);
}

QDateTime SearchData::ModificationDateUpper() const {
    return getDate(pc::info::contentModDate, pc::kSearchContentModDate, false);
}

std::uint64_t SearchData::SizeLower() const {
    return getUInt64(pc::info::dataLogicalSize, pc::kSearchDataSize, true);
}

std::uint64_t SearchData::SizeUpper() const {
    return getUInt64(pc::info::dataLogicalSize, pc::kSearchDataSize, false);
}

} // namespace Filesys
