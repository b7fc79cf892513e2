/*
 * Feeds the preview window from a list of row paths, resolving them only as far as the window
 * asks. Resolved items collect in the public list, while a counter marks how many paths have been
 * used up; the count and the lookup by index both combine the two.
 */
#include "resultviews/actions/MyPreviewPanel.h"

#include "platform/desktop/Lookup.h"
#include "platform/fw/ErrorText.h"
#include "resultviews/actions/PreviewWindow.h"

#include <limits>

MyPreviewPanel::MyPreviewPanel() {
    PreviewWindow::shared()->setDataSource(this);
}

MyPreviewPanel::~MyPreviewPanel() = default;

void MyPreviewPanel::setPaths(QStringList paths) {
    m_paths = std::move(paths);
    // Only the paths start over; items already in `files` stay and come before the new ones.
    m_taken = 0;
}

qint32 MyPreviewPanel::numberOfPreviewItems() const {
    // With 2 items, 5 paths and 3 of them taken this is 4. Each path that fails lowers the count
    // by one when it is taken.
    const qsizetype count = files.size() + m_paths.size() - m_taken;
    return qint32(std::min<qsizetype>(count, std::numeric_limits<qint32>::max()));
}

std::optional<QString> MyPreviewPanel::previewItemAtIndex(qint32 index) {
    if (index < 0) return std::nullopt;
    while (index >= files.size() && m_taken < m_paths.size()) {
        // The counter moves on before the attempt, so a path that fails is not tried again.
        const QString& path = m_paths.at(m_taken++);
        // A row that fails is passed over; the others still come.
        try {
            if (const auto item = platform::desktop::resolvedItem(path)) files << *item;
        } catch (...) {
            qWarning("preview: one row passed over: %s", fw::currentErrorText().constData());
        }
    }
    if (index >= files.size()) return std::nullopt;
    return files.at(index);
}

bool MyPreviewPanel::handleEvent(QEvent*) const {
    return false;
}

std::optional<QRectF>
MyPreviewPanel::sourceFrameOnScreenForPreviewItem(const QString&, int mainScreenHeight) const {
    if (!IsLogo) return std::nullopt;
    // With Hoogte 100 on a screen 1080 high, y is 1080 - 100 - 55 = 925.
    return QRectF(double(Links), double(mainScreenHeight - Hoogte - 55), 5.0, 5.0);
}

void MyPreviewPanel::Show() {
    PreviewWindow* window = PreviewWindow::shared();
    // Another panel may have become the source since this one was made.
    if (window->dataSource() != this) window->setDataSource(this);
    window->showItem(0);
}
