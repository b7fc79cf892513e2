// The file-system layer's reference to one item (file, folder, link or volume root): its
// 80-byte identity with its path beside it, and what can be asked of or done to the item.
#pragma once

#include "platform/catalog/FileItem.h"
#include "platform/catalog/Items.h"
#include "search/filesys/Records.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace platform::catalog {
class ReportedItems;
}

namespace Filesys {

class CatInfos;
class Iterator;

class Ref {
public:
    using LSItemInfoRecord = Filesys::LSItemInfoRecord;

    // An empty reference (80 zero bytes), naming nothing until filled.
    Ref();
    // A reference holding a copy of exactly 80 bytes; any other size throws
    // std::runtime_error. The bytes alone carry no path: such a reference names nothing here.
    explicit Ref(const QByteArray& block);
    // The reference of an item the catalog services describe; known is the item as a walk
    // examined it, handed out by FileItem() without a further system call.
    explicit Ref(platform::catalog::ItemRef ref,
                 std::shared_ptr<const platform::catalog::FileItem> known = nullptr);

    // A catalog iterator on this folder: subtree true for everything below it, else its direct
    // contents; none when it cannot be opened. Iterators opened again on this same reference for
    // the same request never report an item twice.
    std::unique_ptr<Iterator> NewIterator(bool subtree) const;
    // The path through a 2,048-byte buffer: "" when the path needs more than 2,047 bytes.
    QString MakePath() const;
    // The whole path of the item, however long; "" when it is gone.
    QString POSIXPath() const;
    // The catalog information of this one item: infos gets the blocks arrays asks for (bits 1
    // information, 2 reference (left empty), 4 spec, 8 name), parent the parent's reference.
    // Returns the result code, 0 on success; both outputs are replaced in every case.
    std::int32_t GetCatalogInfo(std::int32_t arrays, std::uint32_t whichInfo,
                                std::unique_ptr<CatInfos>& infos, Ref& parent) const;
    QString MakeURL() const;
    // Fills info; returns the result code, 0 on success.
    std::int32_t GetLaunchServicesInfo(std::uint32_t whichInfo, LSItemInfoRecord& info) const;
    // The folder that holds the item; none for a volume's root folder or on failure.
    std::optional<Ref> Parent() const;
    bool Equals(const Ref& other) const;
    std::int32_t VRefNum() const;
    std::uint32_t NodeID() const;
    std::int32_t ParentID() const;
    bool IsFolder() const;
    QString GetKindText() const;
    bool IsAliasFile() const;
    // Renames the item in its folder, never over an existing name; on success this reference
    // names the renamed item. False, and the reference unchanged, otherwise.
    bool Rename(const QString& newName);

    static bool IsBundle(const LSItemInfoRecord& info);
    static bool IsInvisible(const LSItemInfoRecord& info);
    static bool IsSymlink(const LSItemInfoRecord& info);
    static bool IsAliasFile(const LSItemInfoRecord& info);
    // The reference of the item at a path (bytes as on disk, or text); none when nothing is there.
    static std::optional<Ref> FromPOSIXPath(const std::string& path);
    static std::optional<Ref> FromPOSIXPath(const QString& path);

    // The file item the reference names, made anew on each read; none when it is gone.
    std::optional<platform::catalog::FileItem> FileItem() const;

    const std::array<std::uint8_t, 80>& bytes() const { return mRef.bytes; }
    // The path as bytes, as the kernel gave it.
    const std::string& path() const { return mRef.path; }
    const platform::catalog::ItemRef& itemRef() const { return mRef; }
    // What this reference's iterators have reported, shared by all of them.
    std::shared_ptr<platform::catalog::ReportedItems> reportedItems() const;

private:
    platform::catalog::ItemRef mRef;
    std::shared_ptr<const platform::catalog::FileItem> mKnown;
    mutable std::shared_ptr<platform::catalog::ReportedItems> mReported;
};

// The reference of a file item; none for no item or one that no longer exists.
std::optional<Ref> OSReference(const std::optional<platform::catalog::FileItem>& item);

} // namespace Filesys
