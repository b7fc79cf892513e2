// The published shape of the catalog records our catalog services fill and read: byte
// offsets, flag bits, information and search bits, result codes, and the byte helpers that
// read and write fields at those offsets in an explicit byte order.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform::catalog {

// Records lie in host byte order, and host order here is little-endian: the helpers below
// say so explicitly, so a field reads the same whatever the compiler does with a struct.
static_assert(std::endian::native == std::endian::little,
              "catalog records are laid out for a little-endian host");

template <typename T> constexpr T byteSwapped(T v) {
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    U u = static_cast<U>(v);
    U r = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        r = static_cast<U>((r << 8) | (u & 0xFF));
        u = static_cast<U>(u >> 8);
    }
    return static_cast<T>(r);
}

// Reads a little-endian integer at p (no alignment needed).
template <typename T> inline T loadLE(const void* p) {
    static_assert(std::is_integral_v<T>);
    T v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native != std::endian::little) v = byteSwapped(v);
    return v;
}

// Writes a little-endian integer at p (no alignment needed).
template <typename T> inline void storeLE(void* p, T v) {
    static_assert(std::is_integral_v<T>);
    if constexpr (std::endian::native != std::endian::little) v = byteSwapped(v);
    std::memcpy(p, &v, sizeof v);
}

// Reverses the bytes of a width-byte field at p in place.
inline void reverseField(std::uint8_t* p, std::size_t width) {
    for (std::size_t i = 0, j = width - 1; i < j; ++i, --j) {
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
}

// Sizes of the records and of one slot of each result block.
inline constexpr std::size_t kCatalogInfoSize = 144;
inline constexpr std::size_t kRefSize = 80;
inline constexpr std::size_t kSpecSize = 70;
inline constexpr std::size_t kNameSize = 512;    // 16-bit length + 255 UTF-16 code units
inline constexpr std::size_t kItemInfoSize = 24; // item information (flags, types, kind)
inline constexpr std::size_t kDateTimeSize = 8;

// Field offsets within the 144-byte catalog information record.
namespace info {
inline constexpr std::size_t nodeFlags = 0;     // u16
inline constexpr std::size_t volume = 2;        // i16
inline constexpr std::size_t parentDirID = 4;   // u32
inline constexpr std::size_t nodeID = 8;        // u32
inline constexpr std::size_t sharingFlags = 12; // 4 single bytes
inline constexpr std::size_t createDate = 16;   // date-time, 8 bytes
inline constexpr std::size_t contentModDate = 24;
inline constexpr std::size_t attributeModDate = 32;
inline constexpr std::size_t accessDate = 40;
inline constexpr std::size_t backupDate = 48;
inline constexpr std::size_t permissions = 56;      // BSD information, 16 bytes
inline constexpr std::size_t ownerID = 56;          // u32
inline constexpr std::size_t groupID = 60;          // u32
inline constexpr std::size_t fileMode = 66;         // u16
inline constexpr std::size_t specialWord = 68;      // u32
inline constexpr std::size_t finderInfo = 72;       // file-manager information, 16 bytes
inline constexpr std::size_t fileType = 72;         // u32
inline constexpr std::size_t creator = 76;          // u32
inline constexpr std::size_t finderFlags = 80;      // u16
inline constexpr std::size_t extFinderInfo = 88;    // 16 bytes
inline constexpr std::size_t dataLogicalSize = 104; // u64
inline constexpr std::size_t dataPhysicalSize = 112;
inline constexpr std::size_t rsrcLogicalSize = 120;
inline constexpr std::size_t rsrcPhysicalSize = 128;
inline constexpr std::size_t valence = 136;          // u32
inline constexpr std::size_t textEncodingHint = 140; // u32
} // namespace info

// Offsets within one 8-byte date-time: 48-bit seconds since 1904-01-01 00:00 GMT and a
// 16-bit fraction of a second.
namespace datetime {
inline constexpr std::size_t highSeconds = 0; // u16
inline constexpr std::size_t lowSeconds = 2;  // u32
inline constexpr std::size_t fraction = 6;    // u16
} // namespace datetime

// Offsets within the 24-byte item information.
namespace iteminfo {
inline constexpr std::size_t flags = 0;
inline constexpr std::size_t filetype = 4;
inline constexpr std::size_t creator = 8;
inline constexpr std::size_t extension = 12;
inline constexpr std::size_t iconFileName = 16;
inline constexpr std::size_t kindID = 20;
} // namespace iteminfo

// Node flags.
inline constexpr std::uint16_t kNodeLocked = 0x1;
inline constexpr std::uint16_t kNodeIsDirectory = 0x10;
inline constexpr std::uint16_t kNodeHardLink = 0x100;

// File-manager flags and types.
inline constexpr std::uint16_t kFinderIsAlias = 0x8000;
inline constexpr std::uint32_t kFolderAliasType = 0x66647270; // 'fdrp'

// Item information flags.
inline constexpr std::uint32_t kItemIsPackage = 0x2;
inline constexpr std::uint32_t kItemIsAliasFile = 0x10;
inline constexpr std::uint32_t kItemIsSymlink = 0x20;
inline constexpr std::uint32_t kItemIsInvisible = 0x40;

// Which catalog information to fill.
inline constexpr std::uint32_t kInfoNodeFlags = 0x2;
inline constexpr std::uint32_t kInfoVolume = 0x4;
inline constexpr std::uint32_t kInfoParentDirID = 0x8;
inline constexpr std::uint32_t kInfoNodeID = 0x10;
inline constexpr std::uint32_t kInfoCreateDate = 0x20;
inline constexpr std::uint32_t kInfoContentMod = 0x40;
inline constexpr std::uint32_t kInfoAttrMod = 0x80;
inline constexpr std::uint32_t kInfoAccessDate = 0x100;
inline constexpr std::uint32_t kInfoBackupDate = 0x200;
inline constexpr std::uint32_t kInfoPermissions = 0x400;
inline constexpr std::uint32_t kInfoFinderInfo = 0x800;
inline constexpr std::uint32_t kInfoFinderXInfo = 0x1000;
inline constexpr std::uint32_t kInfoValence = 0x2000;
inline constexpr std::uint32_t kInfoDataSizes = 0x4000;
inline constexpr std::uint32_t kInfoRsrcSizes = 0x8000;

// Search bits of a catalog search request.
inline constexpr std::uint32_t kSearchPartialName = 0x1;
inline constexpr std::uint32_t kSearchFullName = 0x2;
inline constexpr std::uint32_t kSearchNodeFlags = 0x4;
inline constexpr std::uint32_t kSearchFinderInfo = 0x8;
inline constexpr std::uint32_t kSearchDataSize = 0x20;
inline constexpr std::uint32_t kSearchCreateDate = 0x200;
inline constexpr std::uint32_t kSearchContentModDate = 0x400;
inline constexpr std::uint32_t kSearchNegate = 0x4000;
inline constexpr std::uint32_t kSearchPermissions = 0x40000;

// Iterator flags.
inline constexpr std::uint32_t kIterateFlat = 0;
inline constexpr std::uint32_t kIterateSubtree = 1;

// Result codes. 0 and kNoMoreItems are the ones callers branch on.
enum ResultCode : std::int16_t {
    kNoErr = 0,
    kInProgress = 1,    // an asynchronous step has not ended yet
    kEndOfSearch = -39, // a one-by-one search is exhausted
    kIoErr = -36,
    kFileNotFound = -43,
    kDuplicateName = -48,
    kParamErr = -50,
    kPermissionDenied = -54,
    kWrongVolumeType = -123, // the volume offers no catalog search
    kNotAFolder = -1407,
    kNoMoreItems = -1417, // the whole container has been searched or listed
};

// Seconds between 1904-01-01 and 1970-01-01, both 00:00 GMT.
inline constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

} // namespace platform::catalog
