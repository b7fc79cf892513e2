/*
 * Shows one item of a data source at a time in a single reused window that stacks three pages
 * above a counter line. showItem() asks the source for the item, loads its content within a screen
 * bound and calls render(), which fills the page for that kind, updates the counter and sizes the
 * window. Key and mouse presses go to the source first; the keys it leaves page or close. A source
 * has to be set before showItem(), which otherwise does nothing.
 */
#include "resultviews/actions/PreviewWindow.h"

#include "app/MenuBar1.h"
#include "platform/desktop/Lookup.h"
#include "platform/fw/Placement.h"
#include "platform/fw/Text.h"
#include "platform/paths/PathBytes.h"
#include "results/ResultRows.h"
#include "resultviews/actions/MyPreviewPanel.h"

#include <QFileIconProvider>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The pointer clears itself if the window is destroyed, so shared() then makes a new one and
// existing() gives nullptr, not a dangling pointer.
QPointer<PreviewWindow>& sharedSlot() {
    static QPointer<PreviewWindow> slot;
    return slot;
}

// The values are positions in m_pages: the constructor inserts the pages at them and render()
// switches by them, so both must change together.
enum Page { ImagePage = 0, TextPage = 1, FactsPage = 2 };

// The room an image may take: most of the screen the window is on.
QSize imageBound(const QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // Multiplied before dividing, since 9 / 10 alone is 0 in whole numbers: 1920 by 1080 gives
    // 1728 by 864.
    return QSize(available.width() * 9 / 10, available.height() * 8 / 10);
}

QString factsText(const platform::desktop::PreviewContent& c) {
    using platform::paths::forDisplay;
    const QLocale locale;
    // The label reads this as rich text, so the name is escaped; the two-argument arg() fills both
    // places in one pass, leaving a "%2" inside a name alone.
    QString text = QStringLiteral("<b>%1</b><br>%2")
                       .arg(forDisplay(c.name).toHtmlEscaped(), c.kindText.toHtmlEscaped());
    if (c.kind == platform::desktop::PreviewContent::Missing)
        return text + QStringLiteral("<br>The item is no longer there.");
    if (!c.isFolder) text += QStringLiteral("<br>") + GlobalMethods::ConvertToMB(c.size).trimmed();
    text += QStringLiteral("<br>Modified ") +
            locale.toString(c.modified, QLocale::ShortFormat).toHtmlEscaped();
    return text;
}

} // namespace

PreviewWindow* PreviewWindow::shared() {
    if (!sharedSlot()) sharedSlot() = new PreviewWindow;
    return sharedSlot();
}

PreviewWindow* PreviewWindow::existing() {
    return sharedSlot();
}

PreviewWindow::PreviewWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("PreviewWindow"));
    // Closing only hides the window, so the pages built here serve the next showItem().
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    m_image = new QLabel(m_pages);
    m_image->setObjectName(QStringLiteral("PreviewImage"));
    m_image->setAlignment(Qt::AlignCenter);
    m_text = new QPlainTextEdit(m_pages);
    m_text->setObjectName(QStringLiteral("PreviewText"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* facts = new QWidget(m_pages);
    auto* factsLayout = new QVBoxLayout(facts);
    m_kindPicture = new QLabel(facts);
    m_kindPicture->setObjectName(QStringLiteral("PreviewKindPicture"));
    m_kindPicture->setAlignment(Qt::AlignCenter);
    m_facts = new QLabel(facts);
    m_facts->setObjectName(QStringLiteral("PreviewFacts"));
    m_facts->setAlignment(Qt::AlignCenter);
    m_facts->setTextFormat(Qt::RichText);
    factsLayout->addStretch();
    factsLayout->addWidget(m_kindPicture);
    factsLayout->addWidget(m_facts);
    factsLayout->addStretch();
    m_pages->insertWidget(ImagePage, m_image);
    m_pages->insertWidget(TextPage, m_text);
    m_pages->insertWidget(FactsPage, facts);
    layout->addWidget(m_pages, 1);
    m_counter = new QLabel(this);
    m_counter->setObjectName(QStringLiteral("PreviewCounter"));
    m_counter->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_counter);
    // Keys go to the window, which pages and closes.
    m_text->setFocusPolicy(Qt::NoFocus);
    win::MenuBar1()->installWindowKeys(this);
}

// Index -1 means nothing of this source has been shown yet; the page on view stays until the next
// showItem().
void PreviewWindow::setDataSource(MyPreviewPanel* source) {
    m_source = source;
    m_index = -1;
}

void PreviewWindow::showItem(int index) {
    if (!m_source) return;
    const auto item = m_source->previewItemAtIndex(index);
    if (!item) {
        // Rows that give no item have dropped out of the count.
        updateCounter();
        return;
    }
    // Set before render(), whose counter reads it; when no item came, the old index and content
    // were kept.
    m_index = index;
    m_content = platform::desktop::loadPreview(*item, imageBound(this));
    render();
    if (!isVisible()) show();
    raise();
    activateWindow();
}

void PreviewWindow::render() {
    using platform::desktop::PreviewContent;
    setWindowTitle(fw::literalWindowTitle(platform::paths::forDisplay(m_content.name)));
    const int count = updateCounter();
    QSize want;
    switch (m_content.kind) {
    case PreviewContent::Image:
        m_image->setPixmap(QPixmap::fromImage(m_content.image));
        m_pages->setCurrentIndex(ImagePage);
        want = m_content.image.size();
        break;
    case PreviewContent::Text:
        m_text->setPlainText(m_content.text);
        m_pages->setCurrentIndex(TextPage);
        want = QSize(640, 480);
        break;
    // Whatever is neither image nor text lands here, a missing item included.
    default: {
        QIcon icon = QIcon::fromTheme(m_content.kindIconName);
        if (icon.isNull())
            icon = QFileIconProvider().icon(m_content.isFolder ? QFileIconProvider::Folder
                                                               : QFileIconProvider::File);
        m_kindPicture->setPixmap(icon.pixmap(128, 128));
        m_facts->setText(factsText(m_content));
        m_pages->setCurrentIndex(FactsPage);
        want = QSize(360, 300);
        break;
    }
    }
    if (count > 1) want.rheight() += m_counter->sizeHint().height();
    // The counter's height was added first so that it takes none from the content. Small pictures
    // are held to a minimum: 50 by 300 becomes 200 by 300.
    resize(want.expandedTo(QSize(200, 120)));
    // A large picture may not fit where the window stands: it is kept on screen.
    fw::keepOnScreen(this);
}

int PreviewWindow::updateCounter() {
    const int count = m_source ? m_source->numberOfPreviewItems() : 0;
    // The index counts from 0, so index 2 of five items reads "3 of 5".
    m_counter->setText(count > 1 ? QStringLiteral("%1 of %2").arg(m_index + 1).arg(count)
                                 : QString());
    m_counter->setVisible(count > 1);
    return count;
}

// Runs before QWidget::event() hands a key to keyPressEvent(), so a press the source takes neither
// pages nor closes.
bool PreviewWindow::event(QEvent* e) {
    const bool input = e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress;
    if (input && m_source && m_source->handleEvent(e)) return true;
    return QWidget::event(e);
}

// Paging stops at both ends without wrapping. Once the source has gone the count is 0 and
// showItem() returns at once, so the arrows do nothing.
void PreviewWindow::keyPressEvent(QKeyEvent* e) {
    const int count = m_source ? m_source->numberOfPreviewItems() : 0;
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_index + 1 < count) showItem(m_index + 1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (m_index > 0) showItem(m_index - 1);
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
