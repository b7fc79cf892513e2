/*
 * Compiles a catalog search request into an engine request plus the checks the engine cannot make.
 * Criteria the engine can test go into request, and the rest stay in the CatalogRequest as masks,
 * fine date bounds or a negated name. Compilation ends by adding the stat fields those checks
 * read, so that acceptsHit finds them filled in the hit. acceptsHit then assumes that the engine's
 * own tests have passed and looks only at what was left over. Dates on both sides are compared in
 * one form, 48.16 fixed point counted from 1904.
 */
#include "platform/catalog/RequestTranslation.h"

#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/FileItem.h"

#include <QString>

#include <limits>

namespace platform::catalog {

namespace {

// Joins the 48-bit seconds and the 16-bit fraction into one integer, so that dates compare as
// plain numbers: 1.5 seconds reads as 0x18000.
std::uint64_t fixedDateAt(const std::uint8_t* record, std::size_t offset) {
    const std::uint8_t* p = record + offset;
    const std::uint64_t secs =
        (std::uint64_t(loadLE<std::uint16_t>(p + datetime::highSeconds)) << 32) |
        loadLE<std::uint32_t>(p + datetime::lowSeconds);
    return (secs << 16) | loadLE<std::uint16_t>(p + datetime::fraction);
}

// A range of 48.16 dates becomes whole seconds since 1970 for the engine; where a bound has a
// fraction that whole seconds cannot say, the exact bounds are kept for each hit.
void translateDates(const std::uint8_t* info1, const std::uint8_t* info2, std::size_t offset,
                    engine::TimeRange& range, CatalogRequest::FineDates& fine) {
    const std::uint64_t low = fixedDateAt(info1, offset);
    const std::uint64_t high = fixedDateAt(info2, offset);
    range.active = true;
    // 0 is the open lower end, and the largest stored value the open upper end.
    range.lowest = low == 0 ? std::numeric_limits<std::int64_t>::min()
                            : std::int64_t(low >> 16) - kSecondsFrom1904To1970;
    // The two largest 48-bit second counts both mean no upper end.
    range.highest = (high >> 16) >= 0xFFFFFFFFFFFEull
                        ? std::numeric_limits<std::int64_t>::max()
                        : std::int64_t(high >> 16) - kSecondsFrom1904To1970;
    // Whole seconds are exact only when the range starts at fraction 0 and ends at 0xFFFF. With a
    // lower bound of 10.5 the engine still lets all of second 10 through, and acceptsHit drops its
    // first half.
    if ((low & 0xFFFF) != 0 || (high & 0xFFFF) != 0xFFFF) {
        fine.active = true;
        fine.lowest = low;
        fine.highest = high;
    }
}

engine::Time timeOf(const engine::Hit& hit, std::uint32_t field) {
    return field == engine::FieldCreated ? hit.created : hit.modified;
}

} // namespace

// The fraction is cut, not rounded: 500000000 ns becomes 0x8000. The widening to 64 bits comes
// before the shift, which would overflow 32 bits. An instant before 1904 becomes 0, which still
// passes a range with an open lower end.
std::uint64_t catalogDateOf(std::int64_t sec, std::uint32_t nsec) {
    const std::int64_t s = sec + kSecondsFrom1904To1970;
    if (s < 0) return 0;
    return (std::uint64_t(s) << 16) | ((std::uint64_t(nsec) << 16) / 1000000000u);
}

// Each criterion is read only when its search bit is set. Finding an impossible criterion sets
// matchesNothing but does not stop the translation.
CatalogRequest compileCatalogRequest(const SearchParams& params) {
    CatalogRequest out;
    engine::Request& rq = out.request;
    const std::uint32_t bits = params.searchBits;

    // Name.
    const bool partial = bits & kSearchPartialName;
    const bool whole = bits & kSearchFullName;
    if ((partial || whole) && params.searchName && params.searchNameLength > 0) {
        // The string starts uninitialized, so the loop has to write every code unit.
        QString text(qsizetype(params.searchNameLength), Qt::Uninitialized);
        for (std::uint32_t i = 0; i < params.searchNameLength; ++i)
            text[i] = QChar(loadLE<std::uint16_t>(params.searchName + 2 * i));
        const std::string utf8 = text.toUtf8().toStdString();
        const bool negate = bits & kSearchNegate;
        if (partial) {
            rq.name = utf8;
            rq.nameOp = negate ? engine::NameOp::DoesNotContain : engine::NameOp::Contains;
        } else if (!negate) {
            rq.name = utf8;
            rq.nameOp = engine::NameOp::Is;
        } else {
            // Built once here and shared as const, so copies of the request use the same matcher;
            // acceptsHit rejects the names it accepts.
            engine::Request is;
            is.name = utf8;
            is.nameOp = engine::NameOp::Is;
            out.nameIsNot = std::make_shared<const engine::Matcher>(is);
        }
    }

    const std::uint8_t* info1 = params.searchInfo1;
    const std::uint8_t* info2 = params.searchInfo2;
    if (!info1 || !info2) return out; // every other criterion lives in the two records

    if (bits & kSearchNodeFlags) {
        const std::uint16_t mask = loadLE<std::uint16_t>(info2 + info::nodeFlags);
        // Value bits outside the mask are dropped, since they ask for nothing.
        const std::uint16_t value = loadLE<std::uint16_t>(info1 + info::nodeFlags) & mask;
        if (mask & kNodeIsDirectory)
            rq.folder = (value & kNodeIsDirectory) ? engine::Want::Yes : engine::Want::No;
        // Only a flag required to be set can rule out every item; one required to be clear is met
        // by all of them, so it needs no check.
        out.nodeFlagsMask = mask & (kNodeLocked | kNodeHardLink);
        out.nodeFlagsValue = value & out.nodeFlagsMask;
        // No item here carries any other node flag.
        if (value & ~(kNodeIsDirectory | kNodeLocked | kNodeHardLink)) out.matchesNothing = true;
    }

    if (bits & kSearchFinderInfo) {
        // Items here have no file-manager information but the alias flag of a symbolic link.
        for (std::size_t i = info::finderInfo; i < info::dataLogicalSize; ++i) {
            // A bit counts only when it is set in both the value and the mask. The alias bit is
            // then taken out, because the engine can test it: 0x80 in that byte leaves 0, while
            // 0xC0 leaves 0x40 and nothing can match.
            std::uint8_t value = info1[i] & info2[i];
            if (i == info::finderFlags +
                         1) // high byte of the little-endian flags: 0x80 is the alias flag
                value &= static_cast<std::uint8_t>(~(kFinderIsAlias >> 8));
            if (value != 0) out.matchesNothing = true;
        }
        const std::uint16_t mask = loadLE<std::uint16_t>(info2 + info::finderFlags);
        if (mask & kFinderIsAlias)
            rq.alias = (loadLE<std::uint16_t>(info1 + info::finderFlags) & kFinderIsAlias)
                           ? engine::Want::Yes
                           : engine::Want::No;
    }

    // Both bounds are whole 64-bit sizes, the lower from the first record and the upper from the
    // second.
    if (bits & kSearchDataSize) {
        rq.size.active = true;
        rq.size.lowest = loadLE<std::uint64_t>(info1 + info::dataLogicalSize);
        rq.size.highest = loadLE<std::uint64_t>(info2 + info::dataLogicalSize);
    }
    if (bits & kSearchCreateDate)
        translateDates(info1, info2, info::createDate, rq.created, out.fineCreated);
    if (bits & kSearchContentModDate)
        translateDates(info1, info2, info::contentModDate, rq.modified, out.fineModified);

    if (bits & kSearchPermissions) {
        const std::uint32_t ownerMask = loadLE<std::uint32_t>(info2 + info::ownerID);
        const std::uint32_t groupMask = loadLE<std::uint32_t>(info2 + info::groupID);
        const std::uint32_t owner = loadLE<std::uint32_t>(info1 + info::ownerID);
        const std::uint32_t group = loadLE<std::uint32_t>(info1 + info::groupID);
        // A full mask is an exact id, which the engine tests itself, and a zero mask asks nothing.
        // A partial mask is left to acceptsHit: mask 0xFF00 with owner 0x1234 keeps 0x1200, so uid
        // 0x12AB passes.
        if (ownerMask == 0xFFFFFFFF)
            rq.uid = owner;
        else if (ownerMask != 0) {
            out.ownerMask = ownerMask;
            out.ownerValue = owner & ownerMask;
        }
        if (groupMask == 0xFFFFFFFF)
            rq.gid = group;
        else if (groupMask != 0) {
            out.groupMask = groupMask;
            out.groupValue = group & groupMask;
        }
    }

    // Has to follow all the criteria, because hitCheckFields reads the masks and fine dates set
    // above.
    rq.fields |= out.hitCheckFields();
    return out;
}

// The masks decide, not the values: a zero value under a non-zero mask still demands that those
// bits be clear.
bool CatalogRequest::needsHitCheck() const {
    return fineCreated.active || fineModified.active || ownerMask || groupMask || nodeFlagsMask ||
           nameIsNot;
}

// The locked flag and the negated name add no field, as acceptsHit takes the first from its own
// status call and the second from the hit's name.
std::uint32_t CatalogRequest::hitCheckFields() const {
    std::uint32_t f = 0;
    if (fineCreated.active) f |= engine::FieldCreated;
    if (fineModified.active) f |= engine::FieldModified;
    if (ownerMask || groupMask) f |= engine::FieldOwner;
    if (nodeFlagsMask & kNodeHardLink) f |= engine::FieldMode;
    return f;
}

// All checks must hold. The one that touches the file system comes last, so a hit refused earlier
// costs no status call.
bool CatalogRequest::acceptsHit(const engine::Hit& hit) const {
    if (nameIsNot && nameIsNot->acceptsName(hit.name())) return false;
    for (const auto& [fine, field] : {std::pair{&fineCreated, engine::FieldCreated},
                                      std::pair{&fineModified, engine::FieldModified}}) {
        if (!fine->active) continue;
        const engine::Time t = timeOf(hit, field);
        const std::uint64_t v = catalogDateOf(t.sec, t.nsec);
        // Both ends are inclusive.
        if (v < fine->lowest || v > fine->highest) return false;
    }
    if (ownerMask && (hit.uid & ownerMask) != ownerValue) return false;
    if (groupMask && (hit.gid & groupMask) != groupValue) return false;
    if (nodeFlagsMask) {
        std::uint16_t flags = 0;
        // Folders are left out because their link count can exceed one without any hard link,
        // through their subfolders.
        if ((nodeFlagsMask & kNodeHardLink) && !hit.isFolder && hit.nlink > 1)
            flags |= kNodeHardLink;
        if (nodeFlagsMask & kNodeLocked) {
            // The locked flag is the immutable attribute, which only a status call tells.
            const auto item = FileItem::fromPath(hit.path);
            // An item that cannot be read counts as not locked.
            if (item && item->isImmutable()) flags |= kNodeLocked;
        }
        if ((flags & nodeFlagsMask) != nodeFlagsValue) return false;
    }
    return true;
}

} // namespace platform::catalog
