// The catalog search request as the catalog services read it: a time limit, search bits,
// the search name, and two catalog information records (values and lower bounds, masks and
// upper bounds).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace platform::catalog {

// The scalar fields keep their published offsets; the three addresses are real pointers,
// so the record is wider than on a 32-bit system.
struct SearchParams {
    std::int32_t searchTime = 0;               // milliseconds per search step; <= 0: no limit
    std::uint32_t searchBits = 0;              // kSearch... bits
    std::uint32_t searchNameLength = 0;        // UTF-16 code units
    const std::uint8_t* searchName = nullptr;  // UTF-16 code units, host order, or null
    const std::uint8_t* searchInfo1 = nullptr; // 144-byte record: values, lower bounds
    const std::uint8_t* searchInfo2 = nullptr; // 144-byte record: masks, upper bounds

    // Ours, beyond the published record: matching folders are summed on the walk (engine::
    // Request::sizeFolders), every level while *allLevels holds.
    bool sizeFolders = false;
    const std::atomic<bool>* allLevels = nullptr;
};

static_assert(offsetof(SearchParams, searchTime) == 0);
static_assert(offsetof(SearchParams, searchBits) == 4);
static_assert(offsetof(SearchParams, searchNameLength) == 8);

} // namespace platform::catalog
