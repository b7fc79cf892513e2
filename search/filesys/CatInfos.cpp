/*
 * Holds one batch of catalog results as flat byte blocks that a catalog step fills and the
 * accessors decode. The constructor sizes the blocks asked for, wireOutputs lends their addresses
 * to the step, and slot turns a 1-based index into an address or null for the accessors. Indexes
 * are checked against the capacity, not against Count, so a caller has to stop at Count itself.
 */
#include "search/filesys/CatInfos.h"

#include "platform/catalog/Iterators.h"

#include <algorithm>
#include <cstring>

namespace Filesys {

namespace pc = platform::catalog;

CatInfos::CatInfos(std::int32_t count, std::int32_t arrays)
    : mItems(std::max<std::int32_t>(count, 0)) {
    // The count was clamped to 0 first, because a negative one converted to size_t would ask for
    // an enormous block.
    const auto n = static_cast<std::size_t>(mItems);
    if (arrays & Infos) mInfos.assign(n * pc::kCatalogInfoSize, 0);
    if (arrays & Refs) {
        mRefs.assign(n * pc::kRefSize, 0);
        // Paths and walked items are sized together with the references, so Ref can index both
        // once slot has accepted the index.
        mPaths.resize(n);
        mWalked.resize(n);
    }
    if (arrays & Names) mNames.assign(n * pc::kNameSize, 0);
    if (arrays & Specs) mSpecs.assign(n * pc::kSpecSize, 0);
}

const std::uint8_t* CatInfos::slot(const std::vector<std::uint8_t>& block, std::size_t size,
                                   std::int32_t i) const {
    if (block.empty() || i < 1 || i > mItems) return nullptr;
    // Item 3 of the information block starts at (3 - 1) * 144 = byte 288.
    return block.data() + std::size_t(i - 1) * size;
}

std::uint8_t* CatInfos::infoSlot(std::int32_t i) {
    return const_cast<std::uint8_t*>(slot(mInfos, pc::kCatalogInfoSize, i));
}

std::uint8_t* CatInfos::nameSlot(std::int32_t i) {
    return const_cast<std::uint8_t*>(slot(mNames, pc::kNameSize, i));
}

std::uint8_t* CatInfos::specSlot(std::int32_t i) {
    return const_cast<std::uint8_t*>(slot(mSpecs, pc::kSpecSize, i));
}

// The step gets bare pointers into this batch, so the batch must outlive the step; they stay valid
// because the blocks are not resized after construction.
void CatInfos::wireOutputs(pc::CatalogStep& step) {
    step.catalogInfo = mInfos.empty() ? nullptr : mInfos.data();
    step.refs = mRefs.empty() ? nullptr : mRefs.data();
    step.names = mNames.empty() ? nullptr : mNames.data();
    step.specs = mSpecs.empty() ? nullptr : mSpecs.data();
    step.refPaths = mPaths.empty() ? nullptr : mPaths.data();
    step.items = mWalked.empty() ? nullptr : mWalked.data();
}

std::optional<Filesys::Ref> CatInfos::Ref(std::int32_t i) const {
    const std::uint8_t* p = slot(mRefs, pc::kRefSize, i);
    if (!p) return std::nullopt;
    pc::ItemRef ref;
    std::memcpy(ref.bytes.data(), p, pc::kRefSize);
    ref.path = mPaths[std::size_t(i - 1)];
    return Filesys::Ref(std::move(ref), mWalked[std::size_t(i - 1)]);
}

const pc::FileItem* CatInfos::WalkedItem(std::int32_t i) const {
    if (i < 1 || i > mItems || mWalked.empty()) return nullptr;
    // The pointer is borrowed from the batch's shared pointer; copy the item if it is needed after
    // the batch is gone.
    return mWalked[std::size_t(i - 1)].get();
}

QString CatInfos::Name(std::int32_t i) const {
    const std::uint8_t* p = slot(mNames, pc::kNameSize, i);
    if (!p) return {};
    // A slot is a 2-byte length followed by the code units. The cap of 255 keeps a larger stored
    // length inside the slot: 2 + 255 * 2 = 512 bytes.
    const std::size_t units = std::min<std::size_t>(pc::loadLE<std::uint16_t>(p), 255);
    return fromHfsName(p + 2, units);
}

QByteArray CatInfos::Spec(std::int32_t i) const {
    const std::uint8_t* p = slot(mSpecs, pc::kSpecSize, i);
    if (!p) return {};
    return QByteArray(reinterpret_cast<const char*>(p), pc::kSpecSize);
}

std::uint32_t CatInfos::NodeID(std::int32_t i) const {
    const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i);
    return p ? pc::loadLE<std::uint32_t>(p + pc::info::nodeID) : 0;
}

std::uint16_t CatInfos::nodeFlags(std::int32_t i) const {
    const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i);
    return p ? pc::loadLE<std::uint16_t>(p + pc::info::nodeFlags) : 0;
}

std::uint16_t CatInfos::finderFlags(std::int32_t i) const {
    const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i);
    return p ? pc::loadLE<std::uint16_t>(p + pc::info::finderFlags) : 0;
}

bool CatInfos::IsHardLink(std::int32_t i) const {
    return nodeFlags(i) & pc::kNodeHardLink;
}

bool CatInfos::IsDirectory(std::int32_t i) const {
    return nodeFlags(i) & pc::kNodeIsDirectory;
}

bool CatInfos::IsLocked(std::int32_t i) const {
    return nodeFlags(i) & pc::kNodeLocked;
}

std::uint32_t CatInfos::InodeID(std::int32_t i) const {
    const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i);
    // The field is read whatever the item is, and holds an inode number for a hard link, so ask
    // IsHardLink first.
    return p ? pc::loadLE<std::uint32_t>(p + pc::info::specialWord) : 0;
}

FSCatalogInfo CatInfos::CatInfo(std::int32_t i) const {
    FSCatalogInfo r{};
    if (const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i))
        r.setStringValue(true, QByteArray(reinterpret_cast<const char*>(p), pc::kCatalogInfoSize));
    return r;
}

bool CatInfos::IsAliasOrSymlink(std::int32_t i) const {
    return finderFlags(i) & pc::kFinderIsAlias;
}

bool CatInfos::IsAlias(std::int32_t i) const {
    const std::uint8_t* p = slot(mInfos, pc::kCatalogInfoSize, i);
    // Narrower than IsAliasOrSymlink: the file type must match as well, so an item can pass that
    // test and fail this one.
    return p && (finderFlags(i) & pc::kFinderIsAlias) &&
           pc::loadLE<std::uint32_t>(p + pc::info::fileType) == pc::kFolderAliasType;
}

} // namespace Filesys
