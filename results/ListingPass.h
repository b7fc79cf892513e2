// One listing of a results window off the event loop: the filter that picks display rows, the
// buffer the picked rows go to, the duplicate finder's order, and the tree of the listed rows.
#pragma once

#include "results/ResultRows.h"
#include "results/ResultsTree.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace results {

// The filter state of a window as one listing reads it, taken on the event loop.
struct ListingFilter {
    QString text;          // the filter field's text
    qint32 SearchType = 0; // 0 name, 1 full path, 2 kind
    bool FIlterHidden = false;
    bool HideInvisible = false;
    bool HideBundles = false;
    bool ShowTrashItems = false;
    bool filterAlias = false;
    bool HideAlias = false;
    // The user's own trash folder (the freedesktop home trash).
    QString homeTrash;

    // The home trash of the running user.
    static QString systemHomeTrash();
};

// Whether a path lies in a trash: inside the home trash, or inside (or being) a folder named
// ".Trash" (any letter case) or a volume's ".Trash-UID".
bool inTrash(const QString& path, const QString& homeTrash);

// Tests row i against the filter; a row whose item is gone never passes. `packages` holds the paths
// of the rows recorded as packages (on Linux none), so that what lies inside one can be hidden.
bool passes(const DisplayRows& rows, qsizetype i, const ListingFilter& filter,
            const QSet<QString>& packages);

// The paths of the rows recorded as packages.
QSet<QString> packagePaths(const DisplayRows& rows);

// The rows of one listing, in listing order, as display row indexes. Made with room for every
// display row; the writer appends and publishes the count after each row, so a reader on
// another thread sees only whole rows.
class ListingBuffer {
public:
    explicit ListingBuffer(qsizetype capacity)
        : m_rows(new qint32[size_t(std::max<qsizetype>(capacity, 1))]), m_capacity(capacity) {}

    qsizetype count() const { return m_count.load(std::memory_order_acquire); }
    qint32 at(qsizetype k) const { return m_rows[size_t(k)]; }

    void append(qint32 displayRow) {
        const qsizetype k = m_count.load(std::memory_order_relaxed);
        m_rows[size_t(k)] = displayRow;
        m_count.store(k + 1, std::memory_order_release);
    }
    // Writes all rows at once (the duplicate finder's order is known only at its end).
    void assign(const std::vector<qint32>& rows) {
        const qsizetype n = std::min<qsizetype>(qsizetype(rows.size()), m_capacity);
        for (qsizetype k = 0; k < n; ++k)
            m_rows[size_t(k)] = rows[size_t(k)];
        m_count.store(n, std::memory_order_release);
    }

private:
    std::unique_ptr<qint32[]> m_rows;
    qsizetype m_capacity;
    std::atomic<qsizetype> m_count{0};
};

using StopTest = std::function<bool()>;

// The ordinary listing: every display row that passes the filter, in display order. Stops
// early when `stop` answers true; false then.
bool listRows(const DisplayRows& rows, const ListingFilter& filter, ListingBuffer& out,
              const StopTest& stop);

// The duplicate finder: for every name (letter case ignored) held by more than one display
// row, its later rows that pass the filter, each name's first row placed just before the last
// listed later row of that name unless the very same path is listed already. Names with no
// later row passing are not listed; rows whose items are gone do not count.
std::vector<qint32> duplicateRows(const DisplayRows& rows, const ListingFilter& filter,
                                  const StopTest& stop);

// The tree of the buffer's rows in buffer order; false when `stop` ended it early (the nodes
// made stay).
bool buildTree(const DisplayRows& rows, const ListingBuffer& buffer, ResultsTree& tree,
               const StopTest& stop);

} // namespace results
