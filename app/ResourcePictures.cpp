/*
 * Loads pictures from the resources folder on first request and caches them. The macro gives each
 * accessor a static slot of its own, which it hands to load; a failed read leaves the slot empty,
 * so a later call tries again. applicationIcon instead gathers one icon from the size folders at
 * every call, without a cache.
 */
#include "app/ResourcePictures.h"

#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

namespace ResourcePictures {

namespace {

// One picture's cache: empty until a load succeeds, then never changed.
struct Slot {
    QPixmap pic;
    bool warned = false;
};

// The returned reference stays valid because both the slots and the empty fallback are static.
const QPixmap& load(Slot& slot, const char* fileName) {
    if (!slot.pic.isNull()) return slot.pic;
    static const QPixmap none;
    const QString resources = platform::paths::resourcesFolder();
    if (resources.isEmpty()) return none;
    const QString path = resources + QLatin1Char('/') + QLatin1String(fileName);
    // A missing or broken skin file leaves its control undrawn rather than ending the program.
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        // The read is retried on later calls, so the flag limits the message to one per picture.
        if (!slot.warned) {
            qWarning("Picture %s cannot be read: %s", qPrintable(path),
                     qPrintable(reader.errorString()));
            slot.warned = true;
        }
        return none;
    }
    slot.pic = QPixmap::fromImage(image);
    return slot.pic;
}

} // namespace

#define TROVALA_DEFINE_PICTURE(name, file)                                                         \
    const QPixmap& name() {                                                                        \
        static Slot slot;                                                                          \
        return load(slot, file);                                                                   \
    }
TROVALA_PICTURES(TROVALA_DEFINE_PICTURE)
#undef TROVALA_DEFINE_PICTURE

QIcon applicationIcon() {
    QIcon icon;
    const QString resources = platform::paths::resourcesFolder();
    if (resources.isEmpty()) return icon;
    const QDir themes(resources + QStringLiteral("/icons/hicolor"));
    for (const QString& size : themes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString file = themes.filePath(size + QStringLiteral("/apps/trovala.png"));
        // A size folder without the file is skipped; with none found the icon stays null.
        if (QFileInfo(file).isFile()) icon.addFile(file);
    }
    return icon;
}

} // namespace ResourcePictures
