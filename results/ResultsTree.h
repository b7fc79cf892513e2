// The results tree: the listed hits arranged by the folders of their volume paths. Below a
// nameless root, one node per volume, then the folders on the way, then the hits.
#pragma once

#include "results/ResultRows.h"

#include <QHash>
#include <QString>
#include <QStringView>

#include <deque>
#include <memory>
#include <vector>

namespace results {

class ResultsTree;

} // namespace results

// One node of a results tree. Its hit data lives in the window's display rows: `hit` is the
// display row whose data the node carries (-1 for the root and the folders on the way).
class node {
public:
    node* parent = nullptr;
    std::vector<node*> child; // in order of first insertion
    qint32 row = 0;           // index in the parent's child list
    qint32 hit = -1;          // display row of the hit that ends here, or -1
    bool isterminal = false;  // a hit that is neither folder nor package ends here
    bool bundle = false;      // the hit is a package

    // The path component the node stands for; empty for the root.
    QString name() const { return m_source.mid(m_from, m_length); }
    QStringView nameView() const { return QStringView(m_source).mid(m_from, m_length); }
    bool isHit() const { return hit >= 0; }

private:
    friend class results::ResultsTree;
    QString m_source; // a text holding the name (shared, not copied)
    qint32 m_from = 0;
    qint32 m_length = 0;
    // Children by name, made once a folder has many children.
    std::unique_ptr<QHash<QStringView, qint32>> m_index;
};

namespace results {

// A tree of nodes, owned as a whole; nodes never move once made.
class ResultsTree {
public:
    ResultsTree();
    ResultsTree(const ResultsTree&) = delete;
    ResultsTree& operator=(const ResultsTree&) = delete;

    node* root() { return &m_nodes.front(); }
    const node* root() const { return &m_nodes.front(); }
    qsizetype nodeCount() const { return qsizetype(m_nodes.size()); }

    // Inserts display row `hit` of `rows` by its volume path: finds or makes the node of each
    // component (names compared exactly: names that differ in letter case are different
    // items) and writes the hit's data on the last. `stop` is tested before every component;
    // false when it stopped the insertion.
    template <class Stop> bool insert(const DisplayRows& rows, qint32 hit, Stop&& stop);
    bool insert(const DisplayRows& rows, qint32 hit) {
        return insert(rows, hit, [] { return false; });
    }

    // The node of `from`'s child named `name`, made when there is none.
    node* childNamed(node* from, const QString& source, qsizetype at, qsizetype length);

private:
    std::deque<node> m_nodes;
};

template <class Stop> bool ResultsTree::insert(const DisplayRows& rows, qint32 hit, Stop&& stop) {
    const DisplayRow& r = rows.at(hit);
    const QString& volumeName = rows.volumes.names.at(r.volume);
    const QString& mount = rows.volumes.mountPoints.at(r.volume);
    if (stop()) return false;
    node* at = childNamed(root(), volumeName, 0, volumeName.size());
    // The path within the volume, after its leading "/"; empty components count.
    qsizetype from = mount == QLatin1String("/") ? 0 : mount.size();
    const QString& path = r.path;
    if (from < path.size()) {
        ++from; // the "/" after the volume
        for (;;) {
            if (stop()) return false;
            qsizetype slash = path.indexOf(u'/', from);
            if (slash < 0) slash = path.size();
            at = childNamed(at, path, from, slash - from);
            if (slash >= path.size()) break;
            from = slash + 1;
        }
    }
    if (!r.folderBundle()) at->isterminal = true;
    at->hit = hit;
    at->bundle = r.isBundle();
    return true;
}

} // namespace results
