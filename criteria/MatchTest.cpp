#include "criteria/Criteria.h"

#include "app/GlobalProperties.h"
#include "platform/foldersize/FolderSize.h"
#include "platform/foldersize/ItemStat.h"

namespace GlobalMethods {

namespace {

// Names compare in composed form, so that a name stored decomposed (as copied from some
// systems) matches what the user typed. Text below U+0300 is already composed.
QString composed(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x300) return text.normalized(QString::NormalizationForm_C);
    return text;
}

bool passesNameSlot(const QString& name, const QString& slotText, qint32 op) {
    if (slotText.isEmpty()) return true;
    switch (op) {
    case NameOperator::Contains:
        return name.contains(composed(slotText), Qt::CaseInsensitive);
    case NameOperator::Is:
        return name.compare(composed(slotText), Qt::CaseInsensitive) == 0;
    case NameOperator::DoesNotContain:
        return !name.contains(composed(slotText), Qt::CaseInsensitive);
    default:
        return true;
    }
}

bool withinLimit(qint64 size, qint64 limit, bool upper) {
    if (limit == 0) return true;
    return upper ? size <= limit : size >= limit;
}

// The item's size for the hit list; nothing when the item has gone.
std::optional<qint64> itemSize(const FileCandidate& item) {
    // Nothing is a package on Linux, so a folder is only ever sized as a plain folder.
    if (item.isFolder) {
        const auto depth = GlobalProperties::PrefScanBigFoldersMirror.load()
                               ? FolderSize::Depth::AllLevels
                               : FolderSize::Depth::DirectChildren;
        return FolderSize::calculate(item.path, depth, &GlobalProperties::quitThread);
    }
    if (item.size) return *item.size;
    const std::optional<ItemStat::Facts> facts = ItemStat::read(item.path);
    if (!facts) return std::nullopt;
    return facts->size;
}

} // namespace

bool Filter(const FileCandidate& item) {
    using namespace GlobalProperties;
    try {
        // Most searches have one name row at most, and then slots 2 to 5 are empty.
        if (!searchstring2.isEmpty() || !searchstring3.isEmpty() || !searchstring4.isEmpty() ||
            !searchstring5.isEmpty()) {
            const QString name = composed(item.name());
            if (!passesNameSlot(name, searchstring2, stringoperator2) ||
                !passesNameSlot(name, searchstring3, stringoperator3) ||
                !passesNameSlot(name, searchstring4, stringoperator4) ||
                !passesNameSlot(name, searchstring5, stringoperator5))
                return false;
        }

        const std::optional<qint64> size = itemSize(item);
        if (!size) return false;
        if (!withinLimit(*size, FileSize1, SizeOperator1) ||
            !withinLimit(*size, Filesize2, SizeOperator2))
            return false;

        FinalFileSize = *size;
        isFolderBundle = item.isFolder;
        isBundle = false;
        return true;
    } catch (...) {
        // The search goes on without this item.
        return false;
    }
}

} // namespace GlobalMethods
