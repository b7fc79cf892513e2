/*
 * Loads what a preview shows of one item, following links. loadPreview fills in the common facts
 * and the MIME type, then tries the image or the text reader as the type suggests. Each reader
 * sets its kind and content only once it has succeeded, so a failed one leaves the Facts result
 * intact. File contents are reached through openFile, which accepts regular files only.
 */
#include "platform/desktop/PreviewContent.h"

#include "platform/desktop/Lookup.h"
#include "platform/paths/PathBytes.h"

#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::desktop {

namespace {

// Opens the regular file at `bytes` for reading; the QFile owns the descriptor.
bool openFile(QFile& file, const QByteArray& bytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer. The type is checked on
    // the descriptor afterwards, so the file checked is the file read.
    const int fd = ::open(bytes.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

bool readImage(PreviewContent& content, const QByteArray& bytes, const QSize& bound) {
    QFile file;
    if (!openFile(file, bytes)) return false;
    QImageReader reader(&file);
    if (!reader.canRead()) return false;
    const QSize own = reader.size();
    // When the size is known before decoding, the reader delivers the picture already scaled:
    // 4000x3000 in a bound of 800x800 comes out as 800x600. Otherwise the scaling waits until
    // after the read.
    if (own.isValid() && bound.isValid() &&
        (own.width() > bound.width() || own.height() > bound.height()))
        reader.setScaledSize(own.scaled(bound, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return false;
    content.kind = PreviewContent::Image;
    content.imageSize = own.isValid() ? own : image.size();
    if (!own.isValid() && bound.isValid() &&
        (image.width() > bound.width() || image.height() > bound.height()))
        image = image.scaled(bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    content.image = std::move(image);
    return true;
}

bool readText(PreviewContent& content, const QByteArray& bytes) {
    QFile file;
    if (!openFile(file, bytes)) return false;
    const QByteArray data = file.read(kPreviewTextBytes);
    // A NUL byte marks the data as something other than text.
    if (data.contains('\0')) return false;
    QString text = QString::fromUtf8(data);
    qsizetype at = 0;
    int lines = 0;
    while (lines < kPreviewTextLines) {
        const qsizetype end = text.indexOf(u'\n', at);
        if (end < 0) {
            at = text.size();
            break;
        }
        at = end + 1;
        ++lines;
    }
    // Here `at` is just past the last line allowed, or at the end of the text. The text is cut if
    // characters remain after it or the file is longer than the bytes read.
    content.textCut = at < text.size() || !file.atEnd();
    text.truncate(at);
    content.kind = PreviewContent::Text;
    content.text = text;
    return true;
}

} // namespace

PreviewContent loadPreview(const QString& path, const QSize& bound) {
    PreviewContent content;
    content.path = path;
    content.name = lastComponent(path);
    const QByteArray bytes = paths::toBytes(path);
    struct stat st;
    if (::stat(bytes.constData(), &st) != 0) return content;
    content.isFolder = S_ISDIR(st.st_mode);
    content.size = st.st_size;
    content.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec);

    QMimeDatabase db;
    QMimeType mime;
    if (content.isFolder) {
        mime = db.mimeTypeForName(QStringLiteral("inode/directory"));
    } else {
        QFile file;
        // A file that cannot be opened gives an empty head, so the type is then found without any
        // content.
        const QByteArray head = openFile(file, bytes) ? file.peek(4096) : QByteArray();
        mime = db.mimeTypeForFileNameAndData(content.name, head);
    }
    content.kindText = mime.comment();
    content.kindIconName = mime.iconName();
    if (content.kindText.isEmpty())
        content.kindText = content.isFolder ? QStringLiteral("Folder") : QStringLiteral("Document");

    // Up to here a failed stat, as for a dangling link, has returned with the kind still Missing.
    content.kind = PreviewContent::Facts;
    if (content.isFolder) return content;
    if (mime.name().startsWith(u"image/") && readImage(content, bytes, bound)) return content;
    // An image that did not decode can still arrive here: SVG, for one, inherits text/plain
    // through XML.
    if (mime.inherits(QStringLiteral("text/plain")) && readText(content, bytes)) return content;
    return content;
}

} // namespace platform::desktop
