#include "results/ListingPass.h"

#include "platform/desktop/Trash.h"

#include <QHash>

#include <algorithm>
#include <thread>

namespace results {

QString ListingFilter::systemHomeTrash() {
    return platform::desktop::homeTrashFolder();
}

bool inTrash(const QString& path, const QString& homeTrash) {
    return platform::desktop::isInTrash(path, homeTrash);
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
    if (r.gone()) return false;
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

namespace {

// Runs work(from, to) over [0, n) in chunks on up to `threads` threads; false when `stop`
// answered true in any of them.
bool inParallel(qsizetype n, int threads, const StopTest& stop,
                const std::function<void(qsizetype, qsizetype)>& work) {
    constexpr qsizetype kChunk = 4096;
    std::atomic<qsizetype> next{0};
    std::atomic<bool> stopped{false};
    auto run = [&] {
        for (;;) {
            const qsizetype from = next.fetch_add(kChunk);
            if (from >= n || stopped.load(std::memory_order_relaxed)) return;
            if (stop()) {
                stopped = true;
                return;
            }
            work(from, std::min(n, from + kChunk));
        }
    };
    const int helpers = int(std::clamp<qsizetype>(n / kChunk, 0, std::max(1, threads) - 1));
    std::vector<std::thread> pool;
    for (int t = 0; t < helpers; ++t)
        pool.emplace_back(run);
    run();
    for (std::thread& t : pool)
        t.join();
    return !stopped;
}

// Half the cores: the event loop and the import of other windows keep theirs.
int passThreads() {
    return int(std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2)));
}

// Which rows pass the filter, tested on several threads.
bool passingRows(const DisplayRows& rows, const ListingFilter& filter, const StopTest& stop,
                 std::vector<char>& out) {
    const QSet<QString> packages = filter.HideBundles ? packagePaths(rows) : QSet<QString>();
    out.assign(size_t(rows.count()), 0);
    return inParallel(rows.count(), passThreads(), stop, [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i)
            out[size_t(i)] = passes(rows, i, filter, packages);
    });
}

} // namespace

bool listRows(const DisplayRows& rows, const ListingFilter& filter, ListingBuffer& out,
              const StopTest& stop) {
    std::vector<char> pass;
    if (!passingRows(rows, filter, stop, pass)) return false;
    const qsizetype n = rows.count();
    for (qsizetype i = 0; i < n; ++i)
        if (pass[size_t(i)]) out.append(qint32(i));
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
    qint32 firstOf(qint32 i, quint64 h) {
        const QStringView name = nameOf(i);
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
    const qsizetype n = rows.count();
    std::vector<char> pass;
    if (!passingRows(rows, filter, stop, pass)) return {};
    std::vector<quint64> hashes(static_cast<size_t>(n));
    if (!inParallel(n, passThreads(), stop, [&](qsizetype from, qsizetype to) {
            for (qsizetype i = from; i < to; ++i) {
                const DisplayRow& r = rows.at(i);
                hashes[size_t(i)] = foldedHash(QStringView(r.path).mid(r.nameFrom));
            }
        }))
        return {};
    // First pass: each name's first row, and the later rows that pass.
    FirstRows firsts(rows);
    std::vector<qint32> lastListed(size_t(n), -1); // by first row: position in `later`
    std::vector<char> firstListed(size_t(n), 0);   // by first row: the same item is listed
    std::vector<qint32> later;
    std::vector<qint32> firstRow; // for each entry of `later`, its name's first row
    for (qsizetype i = 0; i < n; ++i) {
        if ((i & 1023) == 0 && stop()) return {};
        // A row whose item is gone is no name's first row either.
        if (rows.at(i).gone()) continue;
        const qint32 first = firsts.firstOf(qint32(i), hashes[size_t(i)]);
        if (first == i || !pass[size_t(i)]) continue;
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
    auto insertRange = [&](ResultsTree& into, qsizetype from, qsizetype to) {
        qsizetype tests = 0;
        auto stopEvery = [&] { return (++tests & 255) == 0 && stop(); };
        for (qsizetype k = from; k < to; ++k)
            if (!into.insert(rows, buffer.at(k), stopEvery)) return false;
        return true;
    };
    // A long listing is built in consecutive parts on several threads, then the parts are
    // merged in order: the same tree as one insertion after another.
    constexpr qsizetype kPart = 65536;
    const int parts = int(std::clamp<qsizetype>(n / kPart, 1, passThreads()));
    if (parts == 1) return insertRange(tree, 0, n);
    std::vector<std::unique_ptr<ResultsTree>> built(static_cast<size_t>(parts));
    std::vector<char> whole(size_t(parts), 0);
    auto buildPart = [&](int p) {
        built[size_t(p)] = std::make_unique<ResultsTree>();
        whole[size_t(p)] = insertRange(*built[size_t(p)], n * p / parts, n * (p + 1) / parts);
    };
    std::vector<std::thread> pool;
    for (int p = 1; p < parts; ++p)
        pool.emplace_back(buildPart, p);
    const bool first = insertRange(tree, 0, n / parts);
    for (std::thread& t : pool)
        t.join();
    if (!first) return false;
    for (int p = 1; p < parts; ++p) {
        if (!whole[size_t(p)] || stop()) return false;
        tree.absorb(std::move(built[size_t(p)]));
    }
    return true;
}

} // namespace results
