/*
 * Opens a catalog iterator on a reference and turns each bulk call into one CatInfos batch. Both
 * calls take the same path: allocate a batch, wire its blocks into a CatalogStep, let the step
 * fill them, then let the result code decide between the batch and null. The handle ties
 * successive steps together until the destructor closes it.
 */
#include "search/filesys/Iterator.h"

#include "platform/catalog/Iterators.h"
#include "search/filesys/Ref.h"

namespace Filesys {

namespace pc = platform::catalog;

std::atomic<std::int32_t> Iterator::gLastError{0};

Iterator::Iterator(const Ref* reference, std::int32_t flags) {
    // This throw leaves gLastError as it was, so the code read afterwards may belong to an earlier
    // failed open.
    if (!reference) throw IteratorOpenError("no reference");
    const pc::ResultCode rc =
        pc::openIterator(reference->itemRef(), static_cast<std::uint32_t>(flags), mHandle,
                         reference->reportedItems());
    if (rc != pc::kNoErr) {
        // The code goes into a static because the throw leaves no object to ask; the destructor
        // does not run either.
        gLastError = rc;
        mHandle = 0;
        throw IteratorOpenError("iterator not opened");
    }
}

Iterator::~Iterator() {
    if (mHandle != 0) {
        pc::closeIterator(mHandle);
        mHandle = 0;
    }
}

std::unique_ptr<CatInfos> Iterator::CatalogSearch(std::int32_t maximumItems,
                                                  const SearchData* request, std::int32_t arrays,
                                                  std::uint32_t whichInfo, bool& containerChanged,
                                                  bool& finished) {
    // Owns the empty request for the whole call, since step.searchParams points into it while the
    // step runs.
    std::unique_ptr<SearchData> none;
    if (!request) {
        none = std::make_unique<SearchData>();
        request = none.get();
    }
    auto batch = std::make_unique<CatInfos>(maximumItems, arrays);
    pc::CatalogStep step;
    step.iterator = mHandle;
    step.maximumItems = static_cast<std::uint32_t>(std::max<std::int32_t>(maximumItems, 0));
    step.whichInfo = whichInfo;
    step.searchParams = &request->params();
    batch->wireOutputs(step);

    pc::searchCatalog(step);
    // The step ends on this thread; the wait keeps the contract of an asynchronous step.
    step.ioResult.wait(pc::kInProgress, std::memory_order_acquire);

    mLastError = step.ioResult.load(std::memory_order_acquire);
    containerChanged = step.containerChanged != 0;
    finished = mLastError != 0;
    // Reaching the end still returns a batch: with 7 last matches and kNoMoreItems, finished is
    // true and Count is 7. Callers must use the batch before acting on finished.
    if (mLastError != pc::kNoErr && mLastError != pc::kNoMoreItems) return nullptr;
    batch->SetCount(static_cast<std::int32_t>(step.actualItems));
    return batch;
}

std::unique_ptr<CatInfos> Iterator::GetCatalogInfo(std::int32_t maximumItems, std::int32_t arrays,
                                                   std::uint32_t whichInfo, bool& containerChanged,
                                                   bool& finished) {
    auto batch = std::make_unique<CatInfos>(maximumItems, arrays);
    pc::CatalogStep step;
    step.iterator = mHandle;
    step.maximumItems = static_cast<std::uint32_t>(std::max<std::int32_t>(maximumItems, 0));
    step.whichInfo = whichInfo;
    batch->wireOutputs(step);

    mLastError = pc::listNextItems(step);
    containerChanged = step.containerChanged != 0;
    finished = mLastError != 0;
    if (mLastError != pc::kNoErr && mLastError != pc::kNoMoreItems) return nullptr;
    batch->SetCount(static_cast<std::int32_t>(step.actualItems));
    return batch;
}

} // namespace Filesys
