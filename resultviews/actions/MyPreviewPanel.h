// The data source of the preview window: the items a results window wants previewed, and the
// small screen rectangle from which the window opens.
#pragma once

#include <QEvent>
#include <QObject>
#include <QRectF>
#include <QStringList>

#include <optional>

class MyPreviewPanel : public QObject {
    Q_OBJECT
public:
    // Makes the object the preview window's data source (the last one made serves).
    MyPreviewPanel();
    ~MyPreviewPanel() override;

    // The items to preview, in the order of their rows: those turned from `paths` so far.
    QStringList files;
    // When true the window is given a zoom-source rectangle.
    bool IsLogo = false;
    // Screen x and y (top-down) of the zoom point.
    qint32 Links = 0;
    qint32 Hoogte = 0;

    // Rows' paths to preview after `files`, in row order. Each becomes an item (a link its
    // target) only when the window comes to it, so that a preview of a million rows shows at
    // once; a path that gives no item then adds none.
    void setPaths(QStringList paths);

    // The number of items: those in `files` and the paths not yet taken, which may still
    // drop out when the window comes to them.
    qint32 numberOfPreviewItems() const;
    // The item at `index` (0 the first), taking paths until there is one; none outside
    // 0 .. count - 1.
    std::optional<QString> previewItemAtIndex(qint32 index);
    // Every key press and click in the window keeps the window's own behaviour.
    bool handleEvent(QEvent* event) const;
    // The 5 x 5 zoom rectangle in bottom-up screen coordinates (origin at the bottom left of
    // the main screen), the same for every item; none while IsLogo is false. `mainScreenHeight`
    // is the height of the main screen.
    std::optional<QRectF> sourceFrameOnScreenForPreviewItem(const QString& file,
                                                            int mainScreenHeight) const;

    // Shows the preview window with this object's items, from the first.
    void Show();

private:
    QStringList m_paths;
    qsizetype m_taken = 0;
};
