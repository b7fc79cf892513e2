#include "results/ListingPass.h"

#include <QDir>
#include <QHash>
#include <QStandardPaths>

namespace results {

QString ListingFilter::systemHomeTrash() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QLatin1String("/Trash");
}

bool inTrash(const QString& path, const QString& homeTrash) {
    if (!homeTrash.isEmpty() && path.startsWith(homeTrash) &&
        (path.size() == homeTrash.size() || path.at(homeTrash.size()) == u'/'))
        return true;
    // Every trash folder's name begins with a ".": look only at such components.
    const QStringView p(path);
    for (qsizetype dot = p.indexOf(u"/."); dot >= 0; dot = p.indexOf(u"/.", dot + 1)) {
        qsizetype end = p.indexOf(u'/', dot + 1);
        if (end < 0) end = p.size();
        const QStringView c = p.mid(dot + 1, end - dot - 1);
        if (c.compare(u".trash", Qt::CaseInsensitive) == 0 ||
            c.startsWith(u".trash-", Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QSet<QString> packagePaths(const DisplayRows& rows) {
    QSet<QString> out;
    for (const DisplayRow& r : rows.rows)
        if (r.isBundle()) out.insert(r.path);
    return out;
}

namespace {

bool insidePackage(const QString& path, const QSet<QString>& packages) {
    if (packages.isEmpty()) return false;
    for (qsizetype slash = path.lastIndexOf(u'/'); slash > 0;
         slash = path.lastIndexOf(u'/', slash - 1))
        if (packages.contains(path.left(slash))) return true;
    return false;
}

} // namespace

bool passes(const DisplayRows& rows, qsizetype i, const ListingFilter& f,
            const QSet<QString>& packages) {
    const DisplayRow& r = rows.at(i);
    if (!f.text.isEmpty()) {
        bool found = true;
        switch (f.SearchType) {
        case 0:
            found = QStringView(r.path).mid(r.nameFrom).contains(f.text, Qt::CaseInsensitive);
            break;
        case 1:
            found = r.path.contains(f.text, Qt::CaseInsensitive);
            break;
        case 2:
            found = rows.kinds.value(r.kind).contains(f.text, Qt::CaseInsensitive);
            break;
        default:
            break;
        }
        if (!found) return false;
    }
    if (f.FIlterHidden && r.visible() != f.HideInvisible) return false;
    if (f.HideBundles && insidePackage(r.path, packages)) return false;
    if (!f.ShowTrashItems && inTrash(r.path, f.homeTrash)) return false;
    if (f.filterAlias && r.isAlias() == f.HideAlias) return false;
    return true;
}

bool listRows(const DisplayRows& rows, const ListingFilter& filter, ListingBuffer& out,
              const StopTest& stop) {
    const QSet<QString> packages = filter.HideBundles ? packagePaths(rows) : QSet<QString>();
    const qsizetype n = rows.count();
    for (qsizetype i = 0; i < n; ++i) {
        // Testing the stop request once per batch of rows keeps it cheap.
        if ((i & 1023) == 0 && stop()) return false;
        if (passes(rows, i, filter, packages)) out.append(qint32(i));
    }
    return true;
}

namespace {

// A hash of a name with letter case folded, made without a copy where the name needs none.
quint64 foldedHash(QStringView name) {
    quint64 h = 1469598103934665603ULL;
    for (const QChar c : name) {
        if (c.isSurrogate()) {
            // Characters beyond the first plane fold as a whole.
            const QString folded = name.toString().toCaseFolded();
            h = 1469598103934665603ULL;
            for (const QChar f : folded)
                h = (h ^ f.unicode()) * 1099511628211ULL;
            return h;
        }
        h = (h ^ c.toCaseFolded().unicode()) * 1099511628211ULL;
    }
    return h;
}

// Each name's first display row, found by name with letter case ignored.
class FirstRows {
public:
    explicit FirstRows(const DisplayRows& rows) : m_rows(rows) {
        size_t size = 16;
        while (size < size_t(rows.count()) * 2)
            size *= 2;
        m_slots.assign(size, Slot{0, -1});
        m_mask = size - 1;
    }
    // The first row of row i's name; i itself when the name is new.
    qint32 firstOf(qint32 i) {
        const QStringView name = nameOf(i);
        const quint64 h = foldedHash(name);
        for (size_t at = size_t(h) & m_mask;; at = (at + 1) & m_mask) {
            Slot& s = m_slots[at];
            if (s.row < 0) {
                s = Slot{h, i};
                return i;
            }
            if (s.hash == h && nameOf(s.row).compare(name, Qt::CaseInsensitive) == 0) return s.row;
        }
    }

private:
    struct Slot {
        quint64 hash;
        qint32 row;
    };
    QStringView nameOf(qint32 i) const {
        const DisplayRow& r = m_rows.at(i);
        return QStringView(r.path).mid(r.nameFrom);
    }
    const DisplayRows& m_rows;
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
};

} // namespace

std::vector<qint32> duplicateRows(const DisplayRows& rows, const ListingFilter& filter,
                                  const StopTest& stop) {
    const QSet<QString> packages = filter.HideBundles ? packagePaths(rows) : QSet<QString>();
    const qsizetype n = rows.count();
    // First pass: each name's first row, and the later rows that pass.
    FirstRows firsts(rows);
    std::vector<qint32> lastListed(size_t(n), -1); // by first row: position in `later`
    std::vector<char> firstListed(size_t(n), 0);   // by first row: the same item is listed
    std::vector<qint32> later;
    std::vector<qint32> firstRow; // for each entry of `later`, its name's first row
    for (qsizetype i = 0; i < n; ++i) {
        if ((i & 1023) == 0 && stop()) return {};
        const qint32 first = firsts.firstOf(qint32(i));
        if (first == i || !passes(rows, i, filter, packages)) continue;
        lastListed[size_t(first)] = qint32(later.size());
        // The hit list may hold the same item twice: its first row is then listed already.
        if (rows.at(i).path == rows.at(first).path) firstListed[size_t(first)] = 1;
        later.push_back(qint32(i));
        firstRow.push_back(first);
    }
    // Each name's first row goes just before its last listed later row.
    std::vector<qint32> out;
    out.reserve(later.size() * 2);
    for (size_t p = 0; p < later.size(); ++p) {
        const qint32 first = firstRow[p];
        if (lastListed[size_t(first)] == qint32(p) && !firstListed[size_t(first)])
            out.push_back(first);
        out.push_back(later[p]);
    }
    return out;
}

bool buildTree(const DisplayRows& rows, const ListingBuffer& buffer, ResultsTree& tree,
               const StopTest& stop) {
    const qsizetype n = buffer.count();
    qsizetype tests = 0;
    auto stopEvery = [&] { return (++tests & 255) == 0 && stop(); };
    for (qsizetype k = 0; k < n; ++k)
        if (!tree.insert(rows, buffer.at(k), stopEvery)) return false;
    return true;
}

} // namespace results
