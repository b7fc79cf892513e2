/*
 * Answers questions about one file-system item by handing its stored identity, mRef, to the
 * catalog services at the time of each call. The id, volume and folder tests go through infoOf(),
 * which brings back one record with its result code; a failed query becomes 0, false, none or
 * empty text, except where a method returns the code itself. Two shared pointers stand beside
 * mRef: mKnown, a snapshot that FileItem() prefers to a new look, and mReported, made on first
 * demand for the iterators. Rename() replaces mRef and must drop mKnown with it.
 */
#include "search/filesys/Ref.h"

#include "platform/catalog/Iterators.h"
#include "search/filesys/CatInfos.h"
#include "search/filesys/Iterator.h"

#include "platform/paths/PathBytes.h"

#include <cstring>
#include <stdexcept>

namespace Filesys {

namespace pc = platform::catalog;

namespace {

// One catalog information record per call: calls on several threads never share it.
struct InfoRecord {
    std::array<std::uint8_t, pc::kCatalogInfoSize> bytes{};
    // Starts as an error, so a record that no call has filled reads as failed.
    pc::ResultCode rc = pc::kParamErr;
};

// Callers test rc first and then read only the field they named in which; the rest of the record
// is not theirs to rely on.
InfoRecord infoOf(const pc::ItemRef& ref, std::uint32_t which) {
    InfoRecord r;
    r.rc = pc::getCatalogInfo(ref, which, r.bytes.data(), nullptr, nullptr, nullptr);
    return r;
}

} // namespace

Ref::Ref() = default;

Ref::Ref(const QByteArray& block) {
    // Must come before the copy, which reads kRefSize bytes whatever the block holds.
    if (block.size() != static_cast<qsizetype>(pc::kRefSize))
        throw std::runtime_error("a file reference is 80 bytes");
    std::memcpy(mRef.bytes.data(), block.constData(), pc::kRefSize);
}

Ref::Ref(pc::ItemRef ref, std::shared_ptr<const pc::FileItem> known)
    : mRef(std::move(ref)), mKnown(std::move(known)) {}

std::unique_ptr<Iterator> Ref::NewIterator(bool subtree) const {
    try {
        return std::make_unique<Iterator>(this, subtree ? Iterator::kFSIterateSubtree
                                                        : Iterator::kFSIterateFlat);
    } catch (const IteratorOpenError&) {
        // Only a failure to open becomes null; other exceptions pass on to the caller.
        return nullptr;
    }
}

std::shared_ptr<pc::ReportedItems> Ref::reportedItems() const {
    // Made once and then kept, so iterators opened later find what earlier ones reported. Copies
    // of this reference made after this point share the same object; copies made before it do not.
    if (!mReported) mReported = std::make_shared<pc::ReportedItems>();
    return mReported;
}

QString Ref::MakePath() const {
    std::array<char, 2048> mb{};
    if (pc::makePath(mRef, mb.data(), mb.size()) != pc::kNoErr) return {};
    // The text ends at the first zero byte, not at the buffer's size.
    return platform::paths::fromBytes(QByteArray(mb.data()));
}

QString Ref::POSIXPath() const {
    // The whole path: never cut by the 2,048-byte buffer of MakePath.
    if (!pc::itemForRef(mRef)) return {};
    return platform::paths::fromBytes(mRef.path.data(), qsizetype(mRef.path.size()));
}

// Both outputs are replaced before the query, so old values never survive a failure. The parent
// argument must not be this same object, since it is emptied before mRef is read.
std::int32_t Ref::GetCatalogInfo(std::int32_t arrays, std::uint32_t whichInfo,
                                 std::unique_ptr<CatInfos>& infos, Ref& parent) const {
    infos = std::make_unique<CatInfos>(1, arrays);
    parent = Ref();
    pc::ItemRef up;
    const pc::ResultCode rc = pc::getCatalogInfo(mRef, whichInfo, infos->infoSlot(1),
                                                 infos->nameSlot(1), infos->specSlot(1), &up);
    if (rc == pc::kNoErr) parent = Ref(std::move(up));
    return rc;
}

QString Ref::MakeURL() const {
    return pc::fileUrl(mRef);
}

std::int32_t Ref::GetLaunchServicesInfo(std::uint32_t whichInfo, LSItemInfoRecord& info) const {
    std::array<std::uint8_t, pc::kItemInfoSize> record{};
    const pc::ResultCode rc = pc::getItemInformation(mRef, whichInfo, record.data());
    // On failure info keeps what it held before.
    if (rc == pc::kNoErr)
        info.setStringValue(
            true, QByteArray(reinterpret_cast<const char*>(record.data()), record.size()));
    return rc;
}

std::optional<Ref> Ref::Parent() const {
    InfoRecord r;
    pc::ItemRef up;
    r.rc = pc::getCatalogInfo(mRef, pc::kInfoNodeID, r.bytes.data(), nullptr, nullptr, &up);
    // The id tested is the item's own, not its parent's: a volume's root folder has node id 2, and
    // its parent is not a folder one can open.
    if (r.rc != pc::kNoErr || pc::loadLE<std::uint32_t>(r.bytes.data() + pc::info::nodeID) == 2)
        return std::nullopt;
    return Ref(std::move(up));
}

bool Ref::Equals(const Ref& other) const {
    return pc::compareRefs(mRef, other.mRef) == pc::kNoErr;
}

std::int32_t Ref::VRefNum() const {
    const InfoRecord r = infoOf(mRef, pc::kInfoVolume);
    // The volume number is a signed 16-bit value, so a stored -100 comes back as -100 and not as
    // 65436.
    return r.rc == pc::kNoErr ? pc::loadLE<std::int16_t>(r.bytes.data() + pc::info::volume) : 0;
}

std::uint32_t Ref::NodeID() const {
    const InfoRecord r = infoOf(mRef, pc::kInfoNodeID);
    return r.rc == pc::kNoErr ? pc::loadLE<std::uint32_t>(r.bytes.data() + pc::info::nodeID) : 0;
}

std::int32_t Ref::ParentID() const {
    const InfoRecord r = infoOf(mRef, pc::kInfoParentDirID);
    return r.rc == pc::kNoErr ? pc::loadLE<std::int32_t>(r.bytes.data() + pc::info::parentDirID)
                              : 0;
}

bool Ref::IsFolder() const {
    const InfoRecord r = infoOf(mRef, pc::kInfoNodeFlags);
    return r.rc == pc::kNoErr &&
           (pc::loadLE<std::uint16_t>(r.bytes.data() + pc::info::nodeFlags) & pc::kNodeIsDirectory);
}

QString Ref::GetKindText() const {
    QString text;
    return pc::kindText(mRef, text) == pc::kNoErr ? text : QString();
}

bool Ref::IsAliasFile() const {
    bool isAlias = false;
    bool isFolder = false;
    pc::isAliasFile(mRef, isAlias, isFolder);
    return isAlias;
}

bool Ref::Rename(const QString& newName) {
    const QByteArray units = toHfsName(newName);
    pc::ItemRef renamed;
    // The length counts 16-bit units, not bytes: a buffer of 6 bytes is a name of 3 units.
    if (pc::renameItem(mRef, reinterpret_cast<const std::uint8_t*>(units.constData()),
                       static_cast<std::size_t>(units.size() / 2), &renamed) != pc::kNoErr)
        return false;
    mRef = std::move(renamed);
    // The snapshot describes the item under its old name; kept, it would be what FileItem()
    // returns.
    mKnown.reset();
    return true;
}

// This test and the three after it read flags already fetched into info and make no catalog call,
// so info must have been filled with the flags beforehand.
bool Ref::IsBundle(const LSItemInfoRecord& info) {
    return info.flags & pc::kItemIsPackage;
}

bool Ref::IsInvisible(const LSItemInfoRecord& info) {
    return info.flags & pc::kItemIsInvisible;
}

bool Ref::IsSymlink(const LSItemInfoRecord& info) {
    return info.flags & pc::kItemIsSymlink;
}

bool Ref::IsAliasFile(const LSItemInfoRecord& info) {
    return info.flags & pc::kItemIsAliasFile;
}

std::optional<Ref> Ref::FromPOSIXPath(const std::string& path) {
    pc::ItemRef ref;
    if (path.empty() || pc::refForPath(path, ref) != pc::kNoErr) return std::nullopt;
    return Ref(std::move(ref));
}

std::optional<Ref> Ref::FromPOSIXPath(const QString& path) {
    return FromPOSIXPath(platform::paths::toBytes(path).toStdString());
}

std::optional<pc::FileItem> Ref::FileItem() const {
    // A copy of what the walk saw, with no check that the item is still there.
    if (mKnown) return *mKnown;
    return pc::itemForRef(mRef);
}

std::optional<Ref> OSReference(const std::optional<pc::FileItem>& item) {
    if (!item) return std::nullopt;
    // The item as it is now, so a deleted item gives none.
    auto now = pc::FileItem::fromPath(item->path());
    if (!now) return std::nullopt;
    return Ref(pc::refForItem(*now));
}

} // namespace Filesys
