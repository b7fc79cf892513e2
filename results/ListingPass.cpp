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
    // Cheap first look: every trash folder's name holds ".trash".
    if (!path.contains(QLatin1String(".trash"), Qt::CaseInsensitive)) return false;
    qsizetype from = 0;
    const QStringView p(path);
    while (from <= p.size()) {
        qsizetype slash = p.indexOf(u'/', from);
        if (slash < 0) slash = p.size();
        const QStringView c = p.mid(from, slash - from);
        if (c.compare(u".trash", Qt::CaseInsensitive) == 0 ||
            c.startsWith(u".trash-", Qt::CaseInsensitive))
            return true;
        from = slash + 1;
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

std::vector<qint32> duplicateRows(const DisplayRows& rows, const ListingFilter& filter,
                                  const StopTest& stop) {
    const QSet<QString> packages = filter.HideBundles ? packagePaths(rows) : QSet<QString>();
    const qsizetype n = rows.count();
    // First pass: each name's first row, and the later rows that pass.
    QHash<QString, qint32> firstOf;
    firstOf.reserve(n);
    std::vector<qint32> lastListed(size_t(n), -1); // by first row: position in `later`
    std::vector<qint32> later;
    std::vector<qint32> firstRow; // for each entry of `later`, its name's first row
    for (qsizetype i = 0; i < n; ++i) {
        if ((i & 1023) == 0 && stop()) return {};
        const DisplayRow& r = rows.at(i);
        const QString key = QStringView(r.path).mid(r.nameFrom).toString().toCaseFolded();
        auto it = firstOf.constFind(key);
        if (it == firstOf.constEnd()) {
            firstOf.insert(key, qint32(i));
            continue;
        }
        if (!passes(rows, i, filter, packages)) continue;
        lastListed[size_t(*it)] = qint32(later.size());
        later.push_back(qint32(i));
        firstRow.push_back(*it);
    }
    firstOf.clear();
    // The same item may be held twice: its first row is then listed already.
    QSet<QString> listedPaths;
    listedPaths.reserve(qsizetype(later.size()));
    for (qint32 i : later)
        listedPaths.insert(rows.at(i).path);

    // Each name's first row goes just before its last listed later row.
    std::vector<qint32> out;
    out.reserve(later.size() * 2);
    for (size_t p = 0; p < later.size(); ++p) {
        const qint32 first = firstRow[p];
        if (lastListed[size_t(first)] == qint32(p) && !listedPaths.contains(rows.at(first).path))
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
