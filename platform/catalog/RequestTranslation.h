// Turns a catalog search request (search bits plus two catalog information records) into the
// engine's request, with the few checks the engine cannot express kept for each hit.
#pragma once

#include "platform/catalog/SearchParams.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <memory>

namespace platform::catalog {

class CatalogRequest {
public:
    // What the engine tests while it walks.
    engine::Request request;
    // True when no item on this system can meet the request (for example a file type code:
    // items here have none); the search then reports nothing without walking.
    bool matchesNothing = false;

    // Checks made on each hit the engine reports; true when the request needs any.
    bool needsHitCheck() const;
    // The hit's stat fields the checks read.
    std::uint32_t hitCheckFields() const;
    // The full request holds for the hit (the engine's own tests already passed).
    bool acceptsHit(const engine::Hit& hit) const;

    // Date bounds finer than a whole second, as 48.16 fixed-point values since 1904.
    struct FineDates {
        bool active = false;
        std::uint64_t lowest = 0;
        std::uint64_t highest = 0;
    };
    FineDates fineCreated;
    FineDates fineModified;
    // Owner and group under masks other than all ones.
    std::uint32_t ownerMask = 0, ownerValue = 0, groupMask = 0, groupValue = 0;
    // Node flags other than the folder flag (locked, hard link) under a mask.
    std::uint16_t nodeFlagsMask = 0, nodeFlagsValue = 0;
    // "Name is not": a whole name, negated, which the engine's name tests do not offer.
    std::shared_ptr<const engine::Matcher> nameIsNot;
};

// Reads the request the way the catalog search defines it, with two rules of ours: when both
// name bits are set the partial one counts, and the negation bit applies to the name test only
// (and to nothing when no name is set). Names are compared without regard to letter case.
CatalogRequest compileCatalogRequest(const SearchParams& params);

// The 48.16 fixed-point catalog date of an instant given in nanoseconds since 1970 UTC.
std::uint64_t catalogDateOf(std::int64_t sec, std::uint32_t nsec);

} // namespace platform::catalog
