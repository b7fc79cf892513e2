// Our own information window for an item, shown when no file manager offers its properties
// window: name, kind, size, place, dates, owner, group and access rights.
#pragma once

#include <QWidget>

class QFormLayout;

class InfoWindow : public QWidget {
    Q_OBJECT
public:
    // A new window for the item at `path` (a link stands for itself and names its target),
    // shown at once; nullptr when there is no item there. The window deletes itself when
    // closed.
    static InfoWindow* showFor(const QString& path);

    // The value shown beside `label` ("Kind", "Size", ...), "" when there is no such row.
    QString value(const QString& label) const;

protected:
    // Escape closes the window.
    void keyPressEvent(QKeyEvent* event) override;

private:
    explicit InfoWindow(const QString& path);
    void addRow(const QString& label, const QString& value);
    QFormLayout* m_form = nullptr;
};
