// The path bar of a results window: the folder of the hit last clicked, as a row of its
// components ("/" first); a double click on a component shows that folder in the file
// manager.
#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QHBoxLayout;
class QToolButton;

class MyPathControlMBS : public QWidget {
    Q_OBJECT
public:
    // The bar, `width` x `height` to start with (its host gives it its own bounds later).
    MyPathControlMBS(int width, int height, QWidget* parent = nullptr);

    // The folder shown, none for an empty bar.
    const std::optional<QString>& File() const { return m_file; }
    void setFile(const std::optional<QString>& folder);

    // The paths of the components shown, from "/" down to the folder.
    const QList<QString>& componentPaths() const { return m_paths; }
    // The component buttons, in the same order.
    QList<QToolButton*> componentButtons() const { return m_buttons; }

    // The component under the last click, none before any click on a component.
    std::optional<QString> clickedPathComponentCell() const { return m_clicked; }

    // A double click on a component: shows it selected in the file manager.
    void DoubleClick();

    // Keeps the bar filling `host` (its parent) whenever the host changes size.
    void fillHost(QWidget* host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* m_host = nullptr;
    QHBoxLayout* m_row = nullptr;
    std::optional<QString> m_file;
    QList<QString> m_paths;
    QList<QToolButton*> m_buttons;
    std::optional<QString> m_clicked;
};
