// One batch of catalog results: per item a 144-byte information record, an 80-byte reference
// (with its path beside it), a 512-byte name and a 70-byte spec, each kind in its own block,
// read through accessors counted from 1.
#pragma once

#include "platform/catalog/FileItem.h"
#include "search/filesys/Records.h"
#include "search/filesys/Ref.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::catalog {
struct CatalogStep;
}

namespace Filesys {

class CatInfos {
public:
    // Blocks chosen by the bits of arrays.
    enum Arrays : std::int32_t { Infos = 1, Refs = 2, Specs = 4, Names = 8 };

    // Zero-filled blocks for count items; Count stays 0.
    CatInfos(std::int32_t count, std::int32_t arrays);

    void SetCount(std::int32_t n) { mCount = n; }
    std::int32_t Count() const { return mCount; }
    std::int32_t Capacity() const { return mItems; }

    // Item i, counted from 1. An index outside 1..Capacity, or a block that was not asked for,
    // gives the empty value (none, "", 0, false, a zero record).
    std::optional<Filesys::Ref> Ref(std::int32_t i) const;
    // Item i as the walk examined it, when it was asked for the reference block and the walk
    // made it; null otherwise. Saves making a reference just to read it.
    const platform::catalog::FileItem* WalkedItem(std::int32_t i) const;
    QString Name(std::int32_t i) const;
    QByteArray Spec(std::int32_t i) const;
    std::uint32_t NodeID(std::int32_t i) const;
    bool IsHardLink(std::int32_t i) const;
    bool IsDirectory(std::int32_t i) const;
    bool IsLocked(std::int32_t i) const;
    std::uint32_t InodeID(std::int32_t i) const;
    FSCatalogInfo CatInfo(std::int32_t i) const;
    bool IsAliasOrSymlink(std::int32_t i) const;
    bool IsAlias(std::int32_t i) const;

    // Points a catalog step's outputs at this batch's blocks (absent blocks as null).
    void wireOutputs(platform::catalog::CatalogStep& step);
    // Item i's slot of a block, for the call that fills it; null when absent or out of range.
    std::uint8_t* infoSlot(std::int32_t i);
    std::uint8_t* nameSlot(std::int32_t i);
    std::uint8_t* specSlot(std::int32_t i);

private:
    const std::uint8_t* slot(const std::vector<std::uint8_t>& block, std::size_t size,
                             std::int32_t i) const;
    std::uint16_t nodeFlags(std::int32_t i) const;
    std::uint16_t finderFlags(std::int32_t i) const;

    std::vector<std::uint8_t> mInfos;
    std::vector<std::uint8_t> mRefs;
    std::vector<std::uint8_t> mNames;
    std::vector<std::uint8_t> mSpecs;
    // Beside each reference: its path, and the item as the walk examined it.
    std::vector<std::string> mPaths;
    std::vector<std::shared_ptr<const platform::catalog::FileItem>> mWalked;
    std::int32_t mCount = 0;
    std::int32_t mItems = 0;
};

} // namespace Filesys
