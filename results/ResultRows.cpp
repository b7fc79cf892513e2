/*
 * Fills display rows from a search's hit arrays on several threads and makes the texts for sizes,
 * dates, volume paths and column widths. importHits hands out chunks of hit indices, and each
 * worker runs importOne with its own KindCache and DeviceCache, which turn to the locked KindTable
 * and DeviceTable when they don't know an answer. A row holds only small indices into the kind,
 * device and volume lists, so it can be read only together with the DisplayRows that carries those
 * lists. The lists are taken from the tables after the workers have been joined.
 */
#include "results/ResultRows.h"

#include "platform/catalog/FileItem.h"
#include "platform/volumes/Volumes.h"
#include "results/PathText.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QMimeDatabase>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QSysInfo>

#include <sys/stat.h>

#include <algorithm>
#include <thread>

namespace results {

namespace {

bool endsWithNoCase(QStringView name, QStringView ending) {
    return name.endsWith(ending, Qt::CaseInsensitive);
}

// The first test that holds decides, so the order is part of the result: an alias named "a.zip"
// gets Alias, and an executable file named "run.png" gets Picture because the endings come before
// the executable bit.
IconId iconFor(QStringView name, const QString& path, bool isAlias, bool isBundle, bool isFolder,
               bool executable) {
    if (isAlias) return IconId::Alias;
    if (isBundle) return IconId::System;
    if (isFolder) return IconId::Folder;
    if (endsWithNoCase(name, u".plist")) return IconId::Plist;
    // The search for a single ":" is cheap and spares most paths the case-insensitive one. The
    // whole path is searched, so a folder on the way can decide the icon too.
    if (path.contains(u':') && path.contains(QLatin1String("http:"), Qt::CaseInsensitive))
        return IconId::Http;
    if (endsWithNoCase(name, u".zip") || endsWithNoCase(name, u".gz")) return IconId::Zip;
    for (QStringView e : {u".png", u".tiff", u".jpg", u".icns"})
        if (endsWithNoCase(name, e)) return IconId::Picture;
    if (executable) return IconId::Unix;
    return IconId::Empty;
}

// The kind texts of one import, shared by its workers. Each worker keeps its own cache of
// name endings, so the lock and the MIME database are met once per ending.
class KindTable {
public:
    // Search and insertion happen under one lock, so two workers that meet the same text at once
    // get the same id. An id is the text's position in m_texts and never changes.
    quint16 intern(const QString& text) {
        QMutexLocker lock(&m_lock);
        auto it = m_index.constFind(text);
        if (it != m_index.constEnd()) return *it;
        // Once 65535 texts are held (ids 0 to 65534), each new text gets 65535. That lies past the
        // end of the list, so displayType gives an empty text for it.
        const quint16 id = quint16(std::min<qsizetype>(m_texts.size(), 0xffff));
        if (m_texts.size() < 0xffff) {
            m_texts << text;
            m_index.insert(text, id);
        }
        return id;
    }
    // Takes no lock, so it may be called only when no worker is running any more.
    QStringList texts() const { return m_texts; }

private:
    QMutex m_lock;
    QStringList m_texts;
    QHash<QString, quint16> m_index;
};

// The devices of one import, shared by its workers; few, so each worker keeps the last one.
class DeviceTable {
public:
    // Ids are positions in m_devices, found by a linear search. The 0xffff given when the list is
    // full is never below its size, which is what DisplayRows::identity tests.
    quint16 intern(quint64 device) {
        QMutexLocker lock(&m_lock);
        for (size_t i = 0; i < m_devices.size(); ++i)
            if (m_devices[i] == device) return quint16(i);
        if (m_devices.size() >= 0xffff) return 0xffff; // out of range: no identity to check
        m_devices.push_back(device);
        return quint16(m_devices.size() - 1);
    }
    std::vector<quint64> devices() const { return m_devices; }

private:
    QMutex m_lock;
    std::vector<quint64> m_devices;
};

class DeviceCache {
public:
    explicit DeviceCache(DeviceTable& table) : m_table(table) {}
    quint16 id(quint64 device) {
        // m_id is -1 until the first call, so a first device of 0 is looked up as well, although
        // m_device already holds 0.
        if (m_id < 0 || device != m_device) {
            m_device = device;
            m_id = m_table.intern(device);
        }
        return quint16(m_id);
    }

private:
    DeviceTable& m_table;
    quint64 m_device = 0;
    int m_id = -1;
};

// The names without an ending that the MIME database knows by the whole name ("Makefile",
// "README*"), so that the other such names (most of them) need no look-up.
class NamesWithoutEnding {
public:
    // The patterns are gathered on the first call. Initialization of a local static is
    // thread-safe, so workers arriving meanwhile wait for it and then only read.
    static const NamesWithoutEnding& instance() {
        static const NamesWithoutEnding names;
        return names;
    }
    bool knows(const QString& name) const {
        // The set holds lower-case names, so the name is lowered for the look-up. The regular
        // expressions come last because they cost the most.
        if (m_literal.contains(name.toLower())) return true;
        for (const QString& p : m_prefixes)
            if (name.startsWith(p, Qt::CaseInsensitive)) return true;
        for (const QString& s : m_suffixes)
            if (name.endsWith(s, Qt::CaseInsensitive)) return true;
        for (const QRegularExpression& re : m_others)
            if (re.match(name).hasMatch()) return true;
        return false;
    }

private:
    NamesWithoutEnding() {
        const QMimeDatabase db;
        for (const QMimeType& type : db.allMimeTypes()) {
            for (const QString& glob : type.globPatterns()) {
                if (glob.startsWith(QLatin1String("*."))) continue; // an ending
                const qsizetype wild = glob.indexOf(QRegularExpression(QStringLiteral("[*?\\[]")));
                // A pattern without a wildcard must match the whole name. One whose only wildcard
                // is a final "*" is kept without it: "README*" becomes the prefix "README".
                if (wild < 0)
                    m_literal.insert(glob.toLower());
                else if (wild == glob.size() - 1 && glob.endsWith(u'*'))
                    m_prefixes << glob.chopped(1);
                else if (wild == 0 &&
                         glob.lastIndexOf(QRegularExpression(QStringLiteral("[*?\\[]"))) == 0)
                    m_suffixes << glob.mid(1);
                else
                    m_others << QRegularExpression(
                        QRegularExpression::wildcardToRegularExpression(glob),
                        QRegularExpression::CaseInsensitiveOption);
            }
        }
    }
    QSet<QString> m_literal;
    QStringList m_prefixes, m_suffixes;
    QList<QRegularExpression> m_others;
};

// Belongs to one worker and therefore needs no lock; only the table behind it is shared.
class KindCache {
public:
    explicit KindCache(KindTable& table) : m_table(table) {}

    quint16 folder() { return byMime(m_folder, QStringLiteral("inode/directory")); }
    quint16 alias() { return byMime(m_alias, QStringLiteral("inode/symlink")); }
    // A file's kind, from its name's ending (everything from its first "." on).
    quint16 file(QStringView name) {
        // The search starts at position 1, so a leading dot begins no ending: ".profile" counts as
        // a name without one, while "a.tar.gz" has the ending ".tar.gz".
        const qsizetype dot = name.indexOf(u'.', 1);
        if (dot >= 0) {
            const QStringView ending = name.mid(dot);
            // Few endings recur: a short list looked through without making a text.
            for (const auto& [known, id] : m_endings)
                if (ending.compare(known, Qt::CaseInsensitive) == 0) return id;
            const quint16 id = lookUp(name);
            // The limit keeps the linear search above short. Endings met after the list is full
            // still get their kind, but by a new look-up each time.
            if (m_endings.size() < 256) m_endings.emplace_back(ending.toString().toLower(), id);
            return id;
        }
        // A name without an ending may still be known by itself (Makefile, README).
        const QString whole = name.toString();
        if (auto it = m_byName.constFind(whole); it != m_byName.constEnd()) return *it;
        const quint16 id = NamesWithoutEnding::instance().knows(whole) ? lookUp(name) : unknown();
        // Bounds the memory on imports with very many different names; later names are simply
        // worked out again.
        if (m_byName.size() < 4096) m_byName.insert(whole, id);
        return id;
    }

private:
    static const QMimeDatabase& db() {
        static const QMimeDatabase database;
        return database;
    }
    // A slot holds -1 until its kind is first asked for, then the interned id, so each fixed kind
    // costs one look-up per worker.
    quint16 byMime(int& slot, const QString& mime) {
        if (slot < 0) slot = m_table.intern(db().mimeTypeForName(mime).comment());
        return quint16(slot);
    }

    // MatchExtension judges by the name alone, so no file is opened to find its kind.
    quint16 lookUp(QStringView name) {
        return m_table.intern(
            db().mimeTypeForFile(name.toString(), QMimeDatabase::MatchExtension).comment());
    }

    quint16 unknown() { return byMime(m_unknown, QStringLiteral("application/octet-stream")); }

    KindTable& m_table;
    int m_unknown = -1;
    std::vector<std::pair<QString, quint16>> m_endings;
    QHash<QString, quint16> m_byName;
    int m_folder = -1;
    int m_alias = -1;
};

// One hit into `row`; false when the hit is to be skipped.
bool importOne(const GlobalProperties::HitArrays& hits, qsizetype i, const VolumeNames& volumes,
               KindCache& kinds, DeviceCache& devices, DisplayRow& row) {
    const QString& path = hits.FFiles.at(i);
    const auto item = platform::catalog::FileItem::fromPath(pathBytes(path).toStdString());
    if (!item) return false;
    // Volumes are never listed.
    if (item->isMountRoot()) return false;

    row.path = path;
    row.nameFrom = nameStart(path);
    const QStringView name = QStringView(path).mid(row.nameFrom);
    // A hit without a recorded size gets -1, which is shown as an empty text.
    row.size = hits.FFilesSize.value(i, -1);
    row.modified = item->modificationNs() / 1000000;
    row.created = item->creationNs() / 1000000;
    // Keeps what the division to milliseconds drops: 1500000000123456789 ns gives created
    // 1500000000123 and createdNs 456789, and identity() joins them again. Both operations
    // truncate toward zero, so times before 1970 add up as well.
    row.createdNs = qint32(item->creationNs() % 1000000);
    row.volume = quint8(std::clamp(volumes.volumeOf(path), 0, 255));
    row.inode = item->inode();
    row.device = devices.id(item->device());

    const bool isFolder = hits.FFilesisFolder.value(i);
    const bool isBundle = hits.FFilesIsBundle.value(i);
    const bool isAlias = hits.FFilesIsAlias.value(i);
    row.flags = 0;
    if (item->hasBirthTime()) row.flags |= RowBirth;
    if (!name.startsWith(u'.')) row.flags |= RowVisible;
    if (isFolder) row.flags |= RowFolderBundle;
    if (isBundle) row.flags |= RowIsBundle;
    if (isAlias) row.flags |= RowIsAlias;

    // The kind follows the item just read from the path, while the flags and the icon's alias,
    // bundle and folder tests use what the hit arrays recorded.
    if (item->isFolder())
        row.kind = kinds.folder();
    else if (item->isAlias())
        row.kind = kinds.alias();
    else
        row.kind = kinds.file(name);

    // Folders usually carry execute bits too, hence the test for a regular file. One execute bit,
    // be it the owner's, the group's or the others', is enough.
    const bool executable = S_ISREG(item->mode()) && (item->mode() & 0111);
    row.icon = iconFor(name, path, isAlias, isBundle, isFolder, executable);
    return true;
}

} // namespace

// For "/a/b/" the last "/" of the shortened "/a/b" is at 2, so 3 is returned and the name reads
// "b/". A path without a "/" gives 0, since lastIndexOf returns -1.
qint32 nameStart(const QString& path) {
    if (path == QLatin1String("/")) return 0;
    QStringView v(path);
    // A trailing "/" (a folder given as "a/b/") keeps the name before it.
    if (v.size() > 1 && v.endsWith(u'/')) v.chop(1);
    const qsizetype slash = v.lastIndexOf(u'/');
    return qint32(slash + 1);
}

const VolumeNames& VolumeNames::system() {
    // Built once on first use and then only read, so threads may share the reference. Volumes
    // mounted after that are not in it.
    static const VolumeNames names = [] {
        VolumeNames v;
        for (const platform::volumes::VolumeInfo& info : platform::volumes::mounted()) {
            QString name = info.label;
            if (name.isEmpty()) {
                if (info.mountPoint == QLatin1String("/"))
                    name = QSysInfo::machineHostName();
                else
                    name = info.mountPoint.mid(info.mountPoint.lastIndexOf(u'/') + 1);
            }
            if (name.isEmpty()) name = QStringLiteral("Computer");
            // A level of the tree is one path component.
            name.replace(u'/', u'-');
            v.mountPoints << info.mountPoint;
            v.names << name;
        }
        // Keeps at least one entry in the lists, so that index 0, volumeOf's answer when nothing
        // matches, has a name.
        if (v.mountPoints.isEmpty()) {
            v.mountPoints << QStringLiteral("/");
            v.names << QStringLiteral("Computer");
        }
        return v;
    }();
    return names;
}

// The root counts as length 0 and "no match yet" as -1, so a longer matching mount point wins over
// "/" whatever the order of the list.
int VolumeNames::volumeOf(const QString& path) const {
    int best = 0;
    qsizetype bestLength = -1;
    for (int v = 0; v < mountPoints.size(); ++v) {
        const QString& m = mountPoints.at(v);
        if (m == QLatin1String("/")) {
            if (bestLength < 0 && path.startsWith(u'/')) {
                best = v;
                bestLength = 0;
            }
            continue;
        }
        // The next character must be a "/": "/media/usb" holds "/media/usb/a" but not
        // "/media/usb2/a". The size test comes first and keeps at() within the path.
        if (m.size() > bestLength && path.startsWith(m) &&
            (path.size() == m.size() || path.at(m.size()) == u'/')) {
            best = v;
            bestLength = m.size();
        }
    }
    return best;
}

// On a volume "stick" mounted at "/media/stick", 12 characters are skipped and
// "/media/stick/a.txt" becomes "stick/a.txt". For the root nothing is skipped, because its "/" is
// needed as the separator after the name.
QString DisplayRows::displayRealPath(qsizetype i) const {
    const DisplayRow& r = at(i);
    const QString& mount = volumes.mountPoints.value(r.volume);
    const qsizetype skip = mount == QLatin1String("/") ? 0 : mount.size();
    return volumes.names.value(r.volume) + r.path.mid(skip);
}

QString DisplayRows::displaySize(qsizetype i) const {
    return GlobalMethods::ConvertToMB(at(i).size);
}

QString DisplayRows::displayCreationdate(qsizetype i) const {
    return GlobalMethods::shortDateTime(at(i).created);
}

QString DisplayRows::displayModificationdate(qsizetype i) const {
    return GlobalMethods::shortDateTime(at(i).modified);
}

// Name start and volume are derived from the path and must change with it. Kind, icon, flags,
// inode and device keep their values.
void DisplayRows::setPath(qsizetype i, const QString& path) {
    DisplayRow& r = rows[size_t(i)];
    r.path = path;
    r.nameFrom = nameStart(path);
    r.volume = quint8(std::clamp(volumes.volumeOf(path), 0, 255));
}

DisplayRows importHits(const GlobalProperties::HitArrays& hits, int threads,
                       const std::atomic<bool>* cancel, const VolumeNames& volumes) {
    const qsizetype n = hits.count();
    std::vector<DisplayRow> made(static_cast<size_t>(n));
    // Workers write to neighbouring elements at the same time. That is allowed for separate chars,
    // but std::vector<bool> packs its elements into shared words, where such writes would race.
    std::vector<char> imported(static_cast<size_t>(n), 0);
    KindTable table;
    DeviceTable deviceTable;
    std::atomic<qsizetype> next{0};
    constexpr qsizetype kChunk = 512;

    auto work = [&] {
        KindCache kinds(table);
        DeviceCache devices(deviceTable);
        for (;;) {
            // Checked once per chunk, so a worker finishes up to 512 hits after a cancel. Relaxed
            // order is enough, as the flag guards no other data.
            if (cancel && cancel->load(std::memory_order_relaxed)) return;
            // Each call yields a range no other worker gets, so made and imported need no lock.
            // With 1000 hits the starts are 0, 512 and 1024, and the last one ends its worker.
            const qsizetype from = next.fetch_add(kChunk);
            if (from >= n) return;
            const qsizetype to = std::min(n, from + kChunk);
            for (qsizetype i = from; i < to; ++i) {
                DisplayRow row;
                if (importOne(hits, i, volumes, kinds, devices, row)) {
                    made[size_t(i)] = std::move(row);
                    imported[size_t(i)] = 1;
                }
            }
        }
    };
    // One worker per chunk at most: 1300 hits make 3 chunks, so 8 threads allowed still means 3
    // workers. No hits give one worker, which returns at once. The inner max keeps the upper bound
    // from falling below 1, which std::clamp requires.
    const int workers =
        int(std::clamp<qsizetype>((n + kChunk - 1) / kChunk, 1, std::max(1, threads)));
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread is a worker too.
    for (int t = 1; t < workers; ++t)
        pool.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before those are read
    // below or go out of scope.
    for (std::thread& t : pool)
        t.join();

    DisplayRows out;
    out.volumes = volumes;
    out.kinds = table.texts();
    out.devices = deviceTable.devices();
    // Counting first lets the rows be reserved in one piece. The second pass runs by index, which
    // gives hit order whichever worker made a row.
    qsizetype kept = 0;
    for (qsizetype i = 0; i < n; ++i)
        kept += imported[size_t(i)];
    out.rows.reserve(size_t(kept));
    for (qsizetype i = 0; i < n; ++i)
        if (imported[size_t(i)]) out.rows.push_back(std::move(made[size_t(i)]));
    return out;
}

} // namespace results

namespace GlobalMethods {

QString ConvertToMB(qint64 bytes) {
    if (bytes < 0) return QString();
    if (bytes == 0) return QStringLiteral("0 KB ");
    static const struct {
        qint64 below;
        double divisor;
        const char* unit;
    } units[] = {
        {qint64(1) << 10, 1.0, " B"},
        {qint64(1) << 20, 1024.0, " KB"},
        {qint64(1) << 30, 1048576.0, " MB"},
        {qint64(1) << 40, 1073741824.0, " GB"},
    };
    // The first limit above the size picks the unit, and the limits are exclusive: 1023 gives
    // "1023.0 B", 1024 gives "1.0 KB".
    for (const auto& u : units)
        if (bytes < u.below)
            return QString::number(double(bytes) / u.divisor, 'f', 1) + QLatin1String(u.unit);
    return QString::number(double(bytes) / 1099511627776.0, 'f', 1) + QLatin1String(" TB");
}

// Does the same as DisplayRows::displayRealPath for a path without a row, so the volume is
// searched for here instead of read from the row.
QString getRealPath(const QString& path, const results::VolumeNames& volumes) {
    const int v = volumes.volumeOf(path);
    const QString& mount = volumes.mountPoints.value(v);
    const qsizetype skip = mount == QLatin1String("/") ? 0 : mount.size();
    return volumes.names.value(v) + path.mid(skip);
}

QString getRealPath(const QString& path) {
    return getRealPath(path, results::VolumeNames::system());
}

QString shortDateTime(qint64 msSinceEpoch) {
    static const QLocale locale = QLocale::system();
    return shortDateTime(msSinceEpoch, locale);
}

QString shortDateTime(qint64 msSinceEpoch, const QLocale& locale) {
    // The date and time come out in the local time zone, although the count is in UTC.
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return locale.toString(when.date(), QLocale::ShortFormat) + QLatin1String("  ") +
           locale.toString(when.time(), QLocale::ShortFormat);
}

// The "%" added at the end belongs to the sixth width, making it a share. Widths -1, 80, 90, 120,
// 120, 30 give "*,80,90,120,120,30%,0" for 7 columns; for 10 columns three more zeros follow.
// Widths missing from the list count as 0, but a missing first one gives "*".
QString columnWidthText(const QList<qint32>& showColumn, int columns) {
    QString text =
        showColumn.value(0, -1) == -1 ? QStringLiteral("*") : QString::number(showColumn.value(0));
    for (int i = 1; i <= 5; ++i)
        text += u',' + QString::number(showColumn.value(i));
    text += columns >= 10 ? QLatin1String("%,0,0,0,0") : QLatin1String("%,0");
    return text;
}

} // namespace GlobalMethods
