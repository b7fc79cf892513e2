// A results window's own copy of the hits (the display rows), the texts made from them, and
// the import that turns an ended search's hit list into display rows.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/desktop/Trash.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <vector>

namespace results {

// The picture a row shows, resolved to a pixmap only on the event loop.
enum class IconId : quint8 {
    Alias,   // alias
    System,  // the system's icon for the item (packages)
    Folder,  // folderfile
    Plist,   // plistfile
    Http,    // httpfile
    Zip,     // zipfile
    Picture, // picfile
    Unix,    // unix
    Empty,   // emptyfile
};

// Flags of a display row.
enum RowFlag : quint8 {
    RowVisible = 1 << 0,      // displayHidden: true when the item is visible
    RowFolderBundle = 1 << 1, // displayFolderBundle
    RowIsBundle = 1 << 2,     // displayIsBundle
    RowIsAlias = 1 << 3,      // displayisAlias
    RowGone = 1 << 4,         // the item was no longer there when an action looked: not listed
    RowBirth = 1 << 5,        // created is the item's birth time (the file system keeps one)
};

// One display row. Texts are made when shown; sizes and dates stay numbers.
struct DisplayRow {
    QString path;        // displayPath: the hit's path exactly as the search recorded it
    qint64 size = -1;    // the size the search recorded; negative when unknown
    qint64 created = 0;  // creation date, ms since 1970 UTC (the modification date where the
                         // file system keeps no birth time)
    qint64 modified = 0; // modification date, ms since 1970 UTC
    quint64 inode = 0;   // with the device, the item the row shows: an action checks that it
                         // is still the one at the path
    qint32 nameFrom = 0; // displayString is path from here on
    quint16 kind = 0;    // index into the window's kind texts
    quint16 device = 0;  // index into the window's devices
    quint8 volume = 0;   // index into the volume names, for the volume path
    IconId icon = IconId::Empty;
    quint8 flags = 0;
    qint32 createdNs = 0; // the nanoseconds that created leaves out, for the item's identity

    bool visible() const { return flags & RowVisible; }
    bool folderBundle() const { return flags & RowFolderBundle; }
    bool isBundle() const { return flags & RowIsBundle; }
    bool isAlias() const { return flags & RowIsAlias; }
    bool gone() const { return flags & RowGone; }
};
// A million rows are held at once: the birth time's nanoseconds take what was padding.
static_assert(sizeof(DisplayRow) <= 72);

// The mounted volumes by which a path becomes a volume path: each volume's mount point and
// the name its tree level shows.
struct VolumeNames {
    QStringList mountPoints; // absolute, "/" first when present
    QStringList names;

    // The volumes mounted at start-up: a volume's label, else the last component of its
    // mount point; the root file system without a label is named after the computer.
    static const VolumeNames& system();
    // Index of the volume that holds `path`: the longest mount point that is a prefix of it
    // at a component boundary (0 when none is).
    int volumeOf(const QString& path) const;
};

// The window's display rows and the texts they share.
class DisplayRows {
public:
    std::vector<DisplayRow> rows;
    QStringList kinds;            // kind texts, interned
    std::vector<quint64> devices; // the devices of the rows' items, interned
    VolumeNames volumes;

    qsizetype count() const { return qsizetype(rows.size()); }
    const DisplayRow& at(qsizetype i) const { return rows[size_t(i)]; }

    // The texts of row i, under the names the rest of the window uses for them.
    QString displayString(qsizetype i) const { return at(i).path.mid(at(i).nameFrom); }
    QString displayType(qsizetype i) const { return kinds.value(at(i).kind); }
    QString displayRealPath(qsizetype i) const;
    QString displaySize(qsizetype i) const;
    QString displayCreationdate(qsizetype i) const;
    QString displayModificationdate(qsizetype i) const;

    // The device, inode and (where the file system keeps one) birth time of row i's item when
    // it was imported; none for a row not imported from the file system.
    std::optional<platform::desktop::ItemIdentity> identity(qsizetype i) const {
        const DisplayRow& r = at(i);
        if (r.device >= devices.size()) return std::nullopt;
        platform::desktop::ItemIdentity id{devices[r.device], r.inode, std::nullopt};
        if (r.flags & RowBirth) id.birthNs = r.created * 1000000 + r.createdNs;
        return id;
    }

    // Replaces the path of row i (an item moved to the Trash); the name, the volume and the
    // volume path follow it.
    void setPath(qsizetype i, const QString& path);
    // Marks row i's item as no longer there; no listing shows the row again.
    void markGone(qsizetype i) { rows[size_t(i)].flags |= RowGone; }
};

// The position at which the name begins in `path` (after its last "/"; 0 for "/" itself).
qint32 nameStart(const QString& path);

// Imports hits into display rows: a hit is imported whole or not at all, in hit order. Hits
// that cannot be examined any more and mount roots (volumes) are left out. Runs on `threads`
// workers; `cancel` stops it early (what was imported is then incomplete).
DisplayRows importHits(const GlobalProperties::HitArrays& hits, int threads,
                       const std::atomic<bool>* cancel = nullptr,
                       const VolumeNames& volumes = VolumeNames::system());

} // namespace results

namespace GlobalMethods {

// A byte count as size text: "1.5 KB", "117.7 MB"; 0 gives "0 KB " and a negative (unknown)
// size gives the empty text.
QString ConvertToMB(qint64 bytes);

// The volume path of an item: its volume's name followed by the path within the volume,
// without a leading "/".
QString getRealPath(const QString& path, const results::VolumeNames& volumes);
QString getRealPath(const QString& path);

// A date as the short date text, two blanks and the short time text.
QString shortDateTime(qint64 msSinceEpoch);
// The same in `locale`'s formats (the one above uses the system's).
QString shortDateTime(qint64 msSinceEpoch, const QLocale& locale);

// The column-width text of a list with `columns` columns (10 the flat list, 7 the tree) from
// the remembered widths.
QString columnWidthText(const QList<qint32>& showColumn, int columns);

} // namespace GlobalMethods
