// What the preview window shows of one item: the picture of an image, the first lines of a
// text, or, for anything else, the facts and the name of a picture for its kind.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>
#include <QString>

namespace platform::desktop {

struct PreviewContent {
    enum Kind { Missing, Image, Text, Facts };
    Kind kind = Missing;
    QString path;
    QString name;         // the item's last path component, as held (not yet for display)
    QString kindText;     // "PNG image", "Folder", ...
    QString kindIconName; // a freedesktop icon name for the kind ("image-png", "folder", ...)
    bool isFolder = false;
    qint64 size = 0;
    QDateTime modified;
    QImage image;         // Image: the picture, at its own size or scaled down to the bound
    QSize imageSize;      // Image: its own size
    QString text;         // Text: its first lines
    bool textCut = false; // Text: the file goes on after these lines
};

// Lines and bytes of a text that the preview reads at most.
inline constexpr int kPreviewTextLines = 200;
inline constexpr qint64 kPreviewTextBytes = 256 * 1024;

// Reads the item at `path` (a link is followed: the preview shows its target). An image
// larger than `bound` is scaled down to fit it, keeping its proportions; a smaller one keeps
// its size.
PreviewContent loadPreview(const QString& path, const QSize& bound);

} // namespace platform::desktop
