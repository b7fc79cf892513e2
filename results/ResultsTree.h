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
    // Nodes made, those of absorbed trees included.
    qsizetype nodeCount() const;

    // Merges `later` (a tree of rows that come after this tree's rows) into this one, as if its
    // rows had been inserted here: its nodes join this tree's nodes of the same path, new
    // children follow the existing ones, and its hit data replaces earlier hit data. This tree
    // keeps `later` alive (its nodes are moved, not copied).
    void absorb(std::unique_ptr<ResultsTree> later);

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
    void merge(node* into, node* from);
    void append(node* into, node* child);

    std::deque<node> m_nodes;
    std::vector<std::unique_ptr<ResultsTree>> m_absorbed;
    // The last path inserted and the nodes of its volume and folders, in order.
    const QString* m_lastPath = nullptr;
    quint8 m_lastVolume = 0;
    std::vector<node*> m_lastChain;
};

template <class Stop> bool ResultsTree::insert(const DisplayRows& rows, qint32 hit, Stop&& stop) {
    const DisplayRow& r = rows.at(hit);
    const QString& volumeName = rows.volumes.names.at(r.volume);
    const QString& mount = rows.volumes.mountPoints.at(r.volume);
    const QString& path = r.path;
    if (stop()) return false;
    // The path within the volume, after its leading "/"; empty components count.
    const qsizetype inside = mount == QLatin1String("/") ? 0 : mount.size();

    // Hits come folder by folder: start below the folders this path shares with the last one.
    node* at = nullptr;
    qsizetype from = inside;
    if (m_lastPath && m_lastVolume == r.volume) {
        const QString& last = *m_lastPath;
        qsizetype same = inside;
        const qsizetype most = std::min(last.size(), path.size());
        while (same < most && last.at(same) == path.at(same))
            ++same;
        // Back to the "/" that ends the shared folders.
        qsizetype depth = 0;
        qsizetype boundary = -1;
        for (qsizetype i = inside; i < same; ++i)
            if (path.at(i) == u'/' && (i + 1 < last.size() && last.at(i) == u'/')) {
                boundary = i;
                ++depth;
            }
        // depth counts the "/" up to and including the boundary; the nodes below the volume
        // for the folders before it are m_lastChain[1 .. depth - 1].
        if (boundary >= 0 && depth - 1 < qsizetype(m_lastChain.size())) {
            m_lastChain.resize(size_t(depth));
            at = m_lastChain.back();
            from = boundary;
        }
    }
    if (!at) {
        m_lastChain.clear();
        at = childNamed(root(), volumeName, 0, volumeName.size());
        m_lastChain.push_back(at);
    }
    if (from < path.size()) {
        ++from; // the "/" before the next component
        for (;;) {
            if (stop()) {
                m_lastPath = nullptr;
                return false;
            }
            qsizetype slash = path.indexOf(u'/', from);
            if (slash < 0) slash = path.size();
            at = childNamed(at, path, from, slash - from);
            if (slash >= path.size()) break;
            m_lastChain.push_back(at);
            from = slash + 1;
        }
    }
    m_lastPath = &path;
    m_lastVolume = r.volume;
    if (!r.folderBundle()) at->isterminal = true;
    at->hit = hit;
    at->bundle = r.isBundle();
    return true;
}

} // namespace results
