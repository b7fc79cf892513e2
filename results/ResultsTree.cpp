#include "results/ResultsTree.h"

namespace results {

namespace {
// A folder with more children than this finds them through an index by name.
constexpr size_t kIndexFrom = 16;
} // namespace

ResultsTree::ResultsTree() {
    m_nodes.emplace_back();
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
    made.parent = from;
    made.row = qint32(from->child.size());
    made.m_source = source;
    made.m_from = qint32(at);
    made.m_length = qint32(length);
    from->child.push_back(&made);
    if (from->m_index) {
        from->m_index->insert(made.nameView(), made.row);
    } else if (from->child.size() > kIndexFrom) {
        from->m_index = std::make_unique<QHash<QStringView, qint32>>();
        from->m_index->reserve(qsizetype(from->child.size()) * 2);
        for (node* c : from->child)
            from->m_index->insert(c->nameView(), c->row);
    }
    return &made;
}

} // namespace results
