/*
 * Builds and merges the folder tree out of nodes kept in a deque, so the pointers held by parents,
 * child lists and the last-path chain stay good as it grows. Insertion asks childNamed for one
 * path component at a time, while absorb walks two trees together and relinks nodes instead of
 * copying them. Both add children through append, which sets parent and row and keeps the name
 * index in step.
 */
#include "results/ResultsTree.h"

namespace results {

namespace {
// A folder with more children than this finds them through an index by name.
constexpr size_t kIndexFrom = 16;
} // namespace

ResultsTree::ResultsTree() {
    m_nodes.emplace_back();
}

qsizetype ResultsTree::nodeCount() const {
    qsizetype n = qsizetype(m_nodes.size()) - 1; // the root
    for (const auto& t : m_absorbed)
        n += t->nodeCount();
    return n + 1;
}

void ResultsTree::absorb(std::unique_ptr<ResultsTree> later) {
    merge(root(), later->root());
    m_lastPath = nullptr;
    m_absorbed.push_back(std::move(later));
}

void ResultsTree::append(node* into, node* child) {
    child->parent = into;
    child->row = qint32(into->child.size());
    into->child.push_back(child);
    // Sixteen children are still scanned one by one; the 17th builds the index over all of them,
    // and later ones join it singly.
    if (into->m_index) {
        into->m_index->insert(child->nameView(), child->row);
    } else if (into->child.size() > kIndexFrom) {
        into->m_index = std::make_unique<QHash<QStringView, qint32>>();
        into->m_index->reserve(qsizetype(into->child.size()) * 2);
        for (node* c : into->child)
            into->m_index->insert(c->nameView(), c->row);
    }
}

void ResultsTree::merge(node* into, node* from) {
    // A node that is only a folder on the way in the later tree leaves earlier hit data alone.
    if (from->hit >= 0) {
        into->hit = from->hit;
        into->bundle = from->bundle;
    }
    if (from->isterminal) into->isterminal = true;
    for (node* c : from->child) {
        node* same = nullptr;
        if (into->m_index) {
            if (auto it = into->m_index->constFind(c->nameView()); it != into->m_index->constEnd())
                same = into->child[size_t(*it)];
        } else {
            for (node* x : into->child)
                if (x->nameView() == c->nameView()) {
                    same = x;
                    break;
                }
        }
        if (same)
            merge(same, c);
        else
            append(into, c);
    }
    // The children now hang below the other tree; this list must not reach them too.
    from->child.clear();
}

node* ResultsTree::childNamed(node* from, const QString& source, qsizetype at, qsizetype length) {
    const QStringView name = QStringView(source).mid(at, length);
    if (from->m_index) {
        if (auto it = from->m_index->constFind(name); it != from->m_index->constEnd())
            return from->child[size_t(*it)];
    } else {
        for (node* c : from->child)
            if (c->nameView() == name) return c;
    }
    node& made = m_nodes.emplace_back();
    made.m_source = source;
    made.m_from = qint32(at);
    made.m_length = qint32(length);
    append(from, &made);
    return &made;
}

} // namespace results
