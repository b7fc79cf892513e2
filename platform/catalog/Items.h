// Item references and the catalog services on one item: catalog information, path, file URL,
// comparison, the alias test, renaming without replacing, item flags and kind text.
#pragma once

#include "platform/catalog/CatalogLayout.h"
#include "platform/catalog/FileItem.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform::catalog {

// A reference to one item: an 80-byte identity block (device, inode, mount, kind) and, beside
// it, the item's path, which no 80 bytes could hold. All zero bytes: names nothing.
struct ItemRef {
    std::array<std::uint8_t, kRefSize> bytes{};
    std::string path;

    bool isEmpty() const;
    std::uint64_t device() const;
    std::uint64_t inode() const;
    std::uint64_t mountId() const;
    bool isFolder() const;
    bool isMountRoot() const;
};

// The result code for a failed system call's errno value.
ResultCode resultCodeForErrno(int err);

// The reference of what is at path now (a link itself, never its target), or kFileNotFound.
// A relative path is taken from the working directory; "." and empty components are dropped.
ResultCode refForPath(const std::string& path, ItemRef& out);
// The reference of an item already examined (no further system call).
ItemRef refForItem(const FileItem& item);
// The reference of an item a walk reported: it names whatever its path names when used.
ItemRef refForWalkedItem(const std::string& path, std::uint64_t inode, bool isFolder, bool isAlias,
                         std::uint64_t mountId);
// The item a reference names, examined now; none when it is gone or its path now names
// another item.
std::optional<FileItem> itemForRef(const ItemRef& ref);

// Writes a name (bytes as on disk) into a 512-byte name slot: a 16-bit length and up to 255
// UTF-16 code units, the rest zero. Bytes that are not UTF-8 keep their lossless escapes
// (platform::paths::fromBytes), so the slot leads back to the same name.
void writeName(std::uint8_t* slot, std::string_view name);

// The 32-bit node ID of an item: 2 for the root folder of a mount, never 0.
std::uint32_t nodeIdFor(std::uint64_t inode, bool isMountRoot);

// Fills the catalog information the bits of `which` ask for into the 144-byte record at
// info, the item's name (16-bit length + UTF-16) into the 512 bytes at name, and the parent
// folder's reference into parent; each output may be null. A 70-byte spec block is left zero
// (no such record on this system). Returns kNoErr or why not.
ResultCode getCatalogInfo(const ItemRef& ref, std::uint32_t which, std::uint8_t* info,
                          std::uint8_t* name, std::uint8_t* spec, ItemRef* parent);

// Writes the zero-terminated UTF-8 path into buf; kPathTooLong when it does not fit.
inline constexpr ResultCode kPathTooLong = static_cast<ResultCode>(-2110);
ResultCode makePath(const ItemRef& ref, char* buf, std::size_t capacity);

// kNoErr when both references name the same existing item.
inline constexpr ResultCode kRefsDifferent = static_cast<ResultCode>(-1420);
ResultCode compareRefs(const ItemRef& a, const ItemRef& b);

// isAlias: the item is a symbolic link; isFolder: its target is a folder.
ResultCode isAliasFile(const ItemRef& ref, bool& isAlias, bool& isFolder);

// Renames the item within its folder to the name given as UTF-16 code units (host order) and
// returns the new reference. Never replaces an existing item: kDuplicateName when the name is
// taken. A name with "/", NUL, or that is "." or "..", is refused with kParamErr.
ResultCode renameItem(const ItemRef& ref, const std::uint8_t* name, std::size_t units,
                      ItemRef* renamed);

// Fills the 24-byte item information: package never, alias file and symbolic link for a link,
// invisible for a dot name; types, creator, strings and kind ID 0.
ResultCode getItemInformation(const ItemRef& ref, std::uint32_t which, std::uint8_t* record);

// The item's kind as a person reads it (from its name only, never from its contents).
ResultCode kindText(const ItemRef& ref, QString& out);

// The item's file URL ("file:///a/b", a folder's with a closing "/"); "" when it is gone.
QString fileUrl(const ItemRef& ref);

} // namespace platform::catalog
