// An ordered dictionary of texts: the feed record and the updater's stored keys keep the order
// in which their keys were first set.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace updater {

class Record {
public:
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value of `key`, "" when it is missing.
    QString value(const QString& key) const {
        const int i = indexOf(key);
        return i < 0 ? QString() : m_items.at(i).second;
    }
    // Sets `key`, keeping its place when it is there already.
    void set(const QString& key, const QString& value) {
        const int i = indexOf(key);
        if (i < 0)
            m_items.append({key, value});
        else
            m_items[i].second = value;
    }
    void remove(const QString& key) {
        if (const int i = indexOf(key); i >= 0) m_items.removeAt(i);
    }
    QStringList keys() const {
        QStringList k;
        for (const auto& item : m_items)
            k.append(item.first);
        return k;
    }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }

private:
    int indexOf(const QString& key) const {
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items.at(i).first == key) return i;
        return -1;
    }
    QList<QPair<QString, QString>> m_items;
};

} // namespace updater
