#include "resultviews/actions/MyPreviewPanel.h"

#include "resultviews/actions/PreviewWindow.h"

MyPreviewPanel::MyPreviewPanel() {
    PreviewWindow::shared()->setDataSource(this);
}

MyPreviewPanel::~MyPreviewPanel() = default;

qint32 MyPreviewPanel::numberOfPreviewItems() const {
    return qint32(files.size());
}

std::optional<QString> MyPreviewPanel::previewItemAtIndex(qint32 index) const {
    if (index < 0 || index >= files.size()) return std::nullopt;
    return files.at(index);
}

bool MyPreviewPanel::handleEvent(QEvent*) const {
    return false;
}

std::optional<QRectF>
MyPreviewPanel::sourceFrameOnScreenForPreviewItem(const QString&, int mainScreenHeight) const {
    if (!IsLogo) return std::nullopt;
    return QRectF(double(Links), double(mainScreenHeight - Hoogte - 55), 5.0, 5.0);
}

void MyPreviewPanel::Show() {
    PreviewWindow* window = PreviewWindow::shared();
    if (window->dataSource() != this) window->setDataSource(this);
    window->showItem(0);
}
