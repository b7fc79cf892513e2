// The catalog and item-information records the file-system layer exchanges with the catalog
// services, laid out byte for byte as published, with their byte forms in either byte order
// and the encoding in which names cross the interface.
#pragma once

#include "platform/catalog/CatalogLayout.h"

#include <QByteArray>
#include <QString>
#include <QStringConverter>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Filesys {

// Packing 2 is the published alignment: lowSeconds sits at 2 and fdLocation at 10.
#pragma pack(push, 2)

struct UTCDateTime {
    std::uint16_t highSeconds;
    std::uint32_t lowSeconds;
    std::uint16_t fraction;

    void EndianSwap();
};

struct BSDInfo {
    std::uint32_t ownerID;
    std::uint32_t groupID;
    std::uint8_t adminFlags;
    std::uint8_t ownerFlags;
    std::uint16_t fileMode;
    std::uint32_t special; // for a hard link, its inode number

    void EndianSwap();
};

struct FInfo {
    std::uint32_t fdType;
    std::uint32_t fdCreator;
    std::uint16_t fdFlags;
    std::uint32_t fdLocation; // one 32-bit unit, not two coordinates
    std::int16_t fdFldr;

    void EndianSwap();
};

struct FXInfo {
    struct ReservedWords {
        std::int16_t words[3];
        void EndianSwap();
    };

    std::int16_t fdIconID;
    ReservedWords fdRes;
    std::int8_t fdScript;
    std::int8_t fdXFlags;
    std::int16_t fdComment;
    std::int32_t fdPutAway;

    void EndianSwap();
};

struct FSCatalogInfo {
    std::uint16_t nodeFlags;
    std::int16_t volume;
    std::uint32_t parentDirID;
    std::uint32_t nodeID;
    std::uint8_t sharingFlags;
    std::uint8_t userPrivileges;
    std::uint8_t reserved1;
    std::uint8_t reserved2;
    UTCDateTime createDate;
    UTCDateTime contentModDate;
    UTCDateTime attributeModDate;
    UTCDateTime accessDate;
    UTCDateTime backupDate;
    BSDInfo permissions;
    FInfo finderInfo;
    FXInfo extFinderInfo;
    std::uint64_t dataLogicalSize;
    std::uint64_t dataPhysicalSize;
    std::uint64_t rsrcLogicalSize;
    std::uint64_t rsrcPhysicalSize;
    std::uint32_t valence;
    std::uint32_t textEncodingHint;

    void EndianSwap();
    // The 144 bytes in host order (true) or with every multi-byte field reversed (false);
    // the record itself is left as it was.
    QByteArray StringValue(bool littleEndian) const;
    // Takes 144 bytes given in host order (true) or reversed (false). A shorter form leaves
    // the remaining bytes zero; extra bytes are ignored.
    void setStringValue(bool littleEndian, const QByteArray& bytes);
};

// An item's information flags and codes; the file reference names it Ref::LSItemInfoRecord.
struct LSItemInfoRecord {
    std::uint32_t flags;
    std::uint32_t filetype;
    std::uint32_t creator;
    std::uint32_t extension;    // a string reference: always 0 here
    std::uint32_t iconFileName; // a string reference: always 0 here
    std::uint32_t kindID;

    void EndianSwap();
    void setStringValue(bool littleEndian, const QByteArray& bytes);
};

#pragma pack(pop)

namespace layout = platform::catalog::info;

static_assert(sizeof(UTCDateTime) == platform::catalog::kDateTimeSize);
static_assert(offsetof(UTCDateTime, highSeconds) == platform::catalog::datetime::highSeconds);
static_assert(offsetof(UTCDateTime, lowSeconds) == platform::catalog::datetime::lowSeconds);
static_assert(offsetof(UTCDateTime, fraction) == platform::catalog::datetime::fraction);

static_assert(sizeof(BSDInfo) == 16);
static_assert(offsetof(BSDInfo, ownerID) == 0 && offsetof(BSDInfo, groupID) == 4);
static_assert(offsetof(BSDInfo, adminFlags) == 8 && offsetof(BSDInfo, ownerFlags) == 9);
static_assert(offsetof(BSDInfo, fileMode) == 10 && offsetof(BSDInfo, special) == 12);

static_assert(sizeof(FInfo) == 16);
static_assert(offsetof(FInfo, fdType) == 0 && offsetof(FInfo, fdCreator) == 4);
static_assert(offsetof(FInfo, fdFlags) == 8 && offsetof(FInfo, fdLocation) == 10);
static_assert(offsetof(FInfo, fdFldr) == 14);

static_assert(sizeof(FXInfo::ReservedWords) == 6);
static_assert(sizeof(FXInfo) == 16);
static_assert(offsetof(FXInfo, fdIconID) == 0 && offsetof(FXInfo, fdRes) == 2);
static_assert(offsetof(FXInfo, fdScript) == 8 && offsetof(FXInfo, fdXFlags) == 9);
static_assert(offsetof(FXInfo, fdComment) == 10 && offsetof(FXInfo, fdPutAway) == 12);

static_assert(sizeof(FSCatalogInfo) == platform::catalog::kCatalogInfoSize);
static_assert(offsetof(FSCatalogInfo, nodeFlags) == layout::nodeFlags);
static_assert(offsetof(FSCatalogInfo, volume) == layout::volume);
static_assert(offsetof(FSCatalogInfo, parentDirID) == layout::parentDirID);
static_assert(offsetof(FSCatalogInfo, nodeID) == layout::nodeID);
static_assert(offsetof(FSCatalogInfo, sharingFlags) == layout::sharingFlags);
static_assert(offsetof(FSCatalogInfo, userPrivileges) == 13);
static_assert(offsetof(FSCatalogInfo, reserved1) == 14 && offsetof(FSCatalogInfo, reserved2) == 15);
static_assert(offsetof(FSCatalogInfo, createDate) == layout::createDate);
static_assert(offsetof(FSCatalogInfo, contentModDate) == layout::contentModDate);
static_assert(offsetof(FSCatalogInfo, attributeModDate) == layout::attributeModDate);
static_assert(offsetof(FSCatalogInfo, accessDate) == layout::accessDate);
static_assert(offsetof(FSCatalogInfo, backupDate) == layout::backupDate);
static_assert(offsetof(FSCatalogInfo, permissions) == layout::permissions);
static_assert(offsetof(FSCatalogInfo, permissions) + offsetof(BSDInfo, ownerID) == layout::ownerID);
static_assert(offsetof(FSCatalogInfo, permissions) + offsetof(BSDInfo, groupID) == layout::groupID);
static_assert(offsetof(FSCatalogInfo, permissions) + offsetof(BSDInfo, fileMode) ==
              layout::fileMode);
static_assert(offsetof(FSCatalogInfo, permissions) + offsetof(BSDInfo, special) ==
              layout::specialWord);
static_assert(offsetof(FSCatalogInfo, finderInfo) == layout::finderInfo);
static_assert(offsetof(FSCatalogInfo, finderInfo) + offsetof(FInfo, fdType) == layout::fileType);
static_assert(offsetof(FSCatalogInfo, finderInfo) + offsetof(FInfo, fdCreator) == layout::creator);
static_assert(offsetof(FSCatalogInfo, finderInfo) + offsetof(FInfo, fdFlags) ==
              layout::finderFlags);
static_assert(offsetof(FSCatalogInfo, extFinderInfo) == layout::extFinderInfo);
static_assert(offsetof(FSCatalogInfo, dataLogicalSize) == layout::dataLogicalSize);
static_assert(offsetof(FSCatalogInfo, dataPhysicalSize) == layout::dataPhysicalSize);
static_assert(offsetof(FSCatalogInfo, rsrcLogicalSize) == layout::rsrcLogicalSize);
static_assert(offsetof(FSCatalogInfo, rsrcPhysicalSize) == layout::rsrcPhysicalSize);
static_assert(offsetof(FSCatalogInfo, valence) == layout::valence);
static_assert(offsetof(FSCatalogInfo, textEncodingHint) == layout::textEncodingHint);

static_assert(sizeof(LSItemInfoRecord) == platform::catalog::kItemInfoSize);
static_assert(offsetof(LSItemInfoRecord, flags) == platform::catalog::iteminfo::flags);
static_assert(offsetof(LSItemInfoRecord, filetype) == platform::catalog::iteminfo::filetype);
static_assert(offsetof(LSItemInfoRecord, creator) == platform::catalog::iteminfo::creator);
static_assert(offsetof(LSItemInfoRecord, extension) == platform::catalog::iteminfo::extension);
static_assert(offsetof(LSItemInfoRecord, iconFileName) ==
              platform::catalog::iteminfo::iconFileName);
static_assert(offsetof(LSItemInfoRecord, kindID) == platform::catalog::iteminfo::kindID);

static_assert(std::is_trivially_copyable_v<FSCatalogInfo> &&
              std::is_standard_layout_v<FSCatalogInfo>);
static_assert(std::is_trivially_copyable_v<LSItemInfoRecord>);

// The encoding of names at the file-system interface: UTF-16 in host order, no byte-order
// mark. Created once, the same value on every call.
QStringConverter::Encoding hfsEncoding();

// A name in that encoding; its length in code units is the byte count divided by 2.
QByteArray toHfsName(const QString& name);
// Text from `units` code units of that encoding at p.
QString fromHfsName(const std::uint8_t* p, std::size_t units);

} // namespace Filesys
