#include "criteria/Criteria.h"

#include "app/GlobalProperties.h"
#include "platform/foldersize/FolderSize.h"
#include "platform/foldersize/ItemStat.h"
#include "platform/fw/ErrorText.h"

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
std::optional<qint64> itemSize(const FileCandidate& item, const MatchCriteria& criteria) {
    // Nothing is a package on Linux, so a folder is only ever sized as a plain folder.
    if (item.isFolder) {
        if (item.contentSize) return *item.contentSize;
        const auto depth = criteria.scanBigFolders && criteria.scanBigFolders->load()
                               ? FolderSize::Depth::AllLevels
                               : FolderSize::Depth::DirectChildren;
        return FolderSize::calculate(item.path, depth, criteria.stop);
    }
    if (item.size) return *item.size;
    const std::optional<ItemStat::Facts> facts = ItemStat::read(item.path);
    if (!facts) return std::nullopt;
    return facts->size;
}

} // namespace

MatchCriteria MatchCriteria::fromSlots() {
    using namespace GlobalProperties;
    MatchCriteria c;
    c.names = {searchstring2, searchstring3, searchstring4, searchstring5};
    c.operators = {stringoperator2, stringoperator3, stringoperator4, stringoperator5};
    c.FileSize1 = GlobalProperties::FileSize1;
    c.Filesize2 = GlobalProperties::Filesize2;
    c.SizeOperator1 = GlobalProperties::SizeOperator1;
    c.SizeOperator2 = GlobalProperties::SizeOperator2;
    c.scanBigFolders = &PrefScanBigFoldersMirror;
    c.stop = &quitThread;
    return c;
}

std::optional<MatchFound> Filter(const FileCandidate& item, const MatchCriteria& criteria) {
    try {
        // Most searches have one name row at most, and then slots 2 to 5 are empty.
        bool anyName = false;
        for (const QString& text : criteria.names)
            anyName = anyName || !text.isEmpty();
        if (anyName) {
            const QString name = composed(item.name());
            for (std::size_t k = 0; k < criteria.names.size(); ++k)
                if (!passesNameSlot(name, criteria.names[k], criteria.operators[k]))
                    return std::nullopt;
        }

        const std::optional<qint64> size = itemSize(item, criteria);
        if (!size) return std::nullopt;
        if (!withinLimit(*size, criteria.FileSize1, criteria.SizeOperator1) ||
            !withinLimit(*size, criteria.Filesize2, criteria.SizeOperator2))
            return std::nullopt;
        return MatchFound{*size, item.isFolder, false};
    } catch (...) {
        // The search goes on without this item.
        qWarning("match test: an item passed over: %s", fw::currentErrorText().constData());
        return std::nullopt;
    }
}

} // namespace GlobalMethods
