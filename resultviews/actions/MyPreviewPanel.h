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

    // The items to preview, in the order of their rows.
    QStringList files;
    // When true the window is given a zoom-source rectangle.
    bool IsLogo = false;
    // Screen x and y (top-down) of the zoom point.
    qint32 Links = 0;
    qint32 Hoogte = 0;

    // The number of items.
    qint32 numberOfPreviewItems() const;
    // The item at `index` (0 the first); none outside 0 .. count - 1.
    std::optional<QString> previewItemAtIndex(qint32 index) const;
    // Every key press and click in the window keeps the window's own behaviour.
    bool handleEvent(QEvent* event) const;
    // The 5 x 5 zoom rectangle in bottom-up screen coordinates (origin at the bottom left of
    // the main screen), the same for every item; none while IsLogo is false. `mainScreenHeight`
    // is the height of the main screen.
    std::optional<QRectF> sourceFrameOnScreenForPreviewItem(const QString& file,
                                                            int mainScreenHeight) const;

    // Shows the preview window with this object's items, from the first.
    void Show();
};
