// One open catalog iterator over a folder, with its two bulk calls: a catalog search step
// and a listing step, each returning one batch of results.
#pragma once

#include "search/filesys/CatInfos.h"
#include "search/filesys/SearchData.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace Filesys {

class Ref;

// Raised by the constructor when there is no reference or the iterator cannot be opened.
class IteratorOpenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Iterator {
public:
    enum Flags : std::int32_t { kFSIterateFlat = 0, kFSIterateSubtree = 1 };

    // Opens an iterator on reference; throws IteratorOpenError when reference is null or the
    // open fails (then LastConstructorErrorCode() holds the code).
    Iterator(const Ref* reference, std::int32_t flags);
    ~Iterator();
    Iterator(const Iterator&) = delete;
    Iterator& operator=(const Iterator&) = delete;

    // One catalog search step: at most maximumItems matches of request (none: no criteria),
    // within the request's time limit. Returns the batch, or none on failure. finished: the
    // search reached its end or failed. Each step continues the one before.
    std::unique_ptr<CatInfos> CatalogSearch(std::int32_t maximumItems, const SearchData* request,
                                            std::int32_t arrays, std::uint32_t whichInfo,
                                            bool& containerChanged, bool& finished);
    // One listing step of a flat iterator: its folder's next items, no request.
    std::unique_ptr<CatInfos> GetCatalogInfo(std::int32_t maximumItems, std::int32_t arrays,
                                             std::uint32_t whichInfo, bool& containerChanged,
                                             bool& finished);
    // Result code of the last step made through this iterator (0 before the first).
    std::int32_t LastErrorCode() const { return mLastError; }
    // Result code of the last open that failed, of any iterator; never reset.
    static std::int32_t LastConstructorErrorCode() { return gLastError.load(); }

private:
    std::uint32_t mHandle = 0;
    std::int32_t mLastError = 0;
    static std::atomic<std::int32_t> gLastError;
};

} // namespace Filesys
