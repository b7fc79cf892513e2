/*
 * Shows the offer of a new version with its release notes and hands the user's choice back to the
 * checker. ShowFromObject fills the window from the checker's ApplicationInfo, starts fetching the
 * notes, fits the layout to the texts and shows the window; the notes appear when their page
 * arrives. Each button calls the matching method of the checker, which the dialog holds through
 * m_calledFrom. The layout starts from a table of rectangles at the design size, and placeControls
 * works out every later position from it.
 */
#include "updater/UpvaneDialog.h"

#include "app/MenuBar1.h"
#include "platform/fw/Colours.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextFit.h"
#include "updater/Upvane.h"
#include "updater/UpvaneProgress.h"
#include "updater/WebGet.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>

// Keys begin with "UpvaneDialog." here, so kMoreInformationCaption of this class and the one of
// Upvane are looked up separately.
#define UPVANEDIALOG_DEFINE_TEXT(name, english)                                                    \
    QString UpvaneDialog::name(const QString& lang) {                                              \
        return updater::keyedText("UpvaneDialog." #name, english, lang);                           \
    }
UPVANEDIALOG_TEXTS(UPVANEDIALOG_DEFINE_TEXT)
#undef UPVANEDIALOG_DEFINE_TEXT

using namespace updater;

namespace {

// The size the table in CreateControls is drawn for: its right edge at 566 leaves 20 of the 586. A
// change here needs the table changed with it.
constexpr int kWidth = 586;
constexpr int kHeight = 369;

// The release notes' viewer: shows the page's text and loads nothing the page names (no
// pictures, style sheets or local files).
class ReleaseNotesView : public QTextBrowser {
public:
    using QTextBrowser::QTextBrowser;
    // An invalid QVariant tells QTextBrowser that there is nothing to show for the address, so the
    // view's content comes from setHtml alone.
    QVariant loadResource(int, const QUrl&) override { return QVariant(); }
};

// What the feed says is shown whole up to this length and cut in its middle beyond it: a
// version of thousands of digits is one word that no line could wrap.
constexpr qsizetype kFeedTextShown = 40;

// A text of 100 characters keeps its first 20 and last 19 with an ellipsis between, 40 in all. A
// cut that would split a surrogate pair moves by one, dropping the whole character, so the result
// may be a little shorter but has no broken character at the cut.
QString fromFeed(const QString& text) {
    if (text.size() <= kFeedTextShown) return text;
    qsizetype head = kFeedTextShown / 2;
    qsizetype tail = kFeedTextShown - head - 1;
    if (text.at(head - 1).isHighSurrogate()) --head;
    if (text.at(text.size() - tail).isLowSurrogate()) --tail;
    return text.left(head) + QChar(0x2026) + text.right(tail);
}

QFont labelFont(int points, bool bold) {
    QFont f(QStringLiteral("Lucida Grande"));
    // The layout counts a point as one pixel; so do its text sizes.
    f.setPixelSize(points);
    f.setBold(bold);
    return f;
}

} // namespace

// Layout sets the design size before there are controls. A resize during it finds m_anchors empty
// and moves nothing.
UpvaneDialog::UpvaneDialog() {
    setObjectName(QStringLiteral("UpvaneDialog"));
    Layout();
    CreateControls();
    m_net = new QNetworkAccessManager(this);
    win::MenuBar1()->installWindowKeys(this);
}

void UpvaneDialog::Layout() {
    setWindowTitle(kTitle());
    m_design = QSize(kWidth, kHeight);
    setWidth(kWidth);
    setHeight(kHeight);
    content()->setMinimumSize(kWidth, kHeight);
    // Centres the window in the part of the screen that panels leave free: on a free area of 1920
    // by 1080 it stands at 667, 355. This happens when the window is built, not at each showing.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setLeft(area.left() + (area.width() - kWidth) / 2);
        setTop(area.top() + (area.height() - kHeight) / 2);
    }
}

void UpvaneDialog::CreateControls() {
    QWidget* c = content();
    cvApplicationIcon = new QLabel(c);
    lblSubtitle = new QLabel(c);
    lblDescription = new QLabel(c);
    lblReleasenotes = new QLabel(c);
    hvReleasenotes = new ReleaseNotesView(c);
    sepLeft = new QFrame(c);
    sepBottom = new QFrame(c);
    sepRight = new QFrame(c);
    sepTop = new QFrame(c);
    pbInstallUpdate = new QPushButton(c);
    pbRemindMeLater = new QPushButton(c);
    pbSkipThisVersion = new QPushButton(c);
    // Rectangles are left, top, width and height at the design size. The locks name the window
    // edges a control keeps its distance from; locked to two opposite edges, it stretches with the
    // window.
    const struct {
        QWidget* control;
        const char* name;
        QRect geometry;
        int locks;
    } table[] = {
        {cvApplicationIcon, "cvApplicationIcon", {21, 20, 64, 64}, Left | Top},
        {lblSubtitle, "lblSubtitle", {108, 14, 457, 20}, Left | Top | Right},
        {lblDescription, "lblDescription", {108, 40, 457, 29}, Left | Top | Right},
        {lblReleasenotes, "lblReleasenotes", {108, 80, 457, 17}, Left | Top | Right},
        {hvReleasenotes, "hvReleasenotes", {109, 102, 456, 210}, Left | Top | Right | Bottom},
        {sepLeft, "sepLeft", {108, 102, 1, 210}, Left | Top | Bottom},
        {sepBottom, "sepBottom", {108, 312, 458, 1}, Left | Right | Bottom},
        {sepRight, "sepRight", {565, 102, 1, 210}, Top | Right | Bottom},
        {sepTop, "sepTop", {108, 101, 458, 1}, Left | Top | Right},
        {pbInstallUpdate, "pbInstallUpdate", {439, 329, 127, 20}, Right | Bottom},
        {pbRemindMeLater, "pbRemindMeLater", {281, 329, 146, 20}, Right | Bottom},
        {pbSkipThisVersion, "pbSkipThisVersion", {108, 329, 146, 20}, Left | Bottom},
    };
    for (const auto& row : table) {
        row.control->setObjectName(QLatin1String(row.name));
        row.control->setGeometry(row.geometry);
        // The rectangle is stored twice: the first stays as drawn, the second is replaced by
        // fitToTexts once the texts are known.
        m_anchors.append({row.control, row.geometry, row.geometry, row.locks});
    }
    cvApplicationIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cvApplicationIcon->setFocusPolicy(Qt::NoFocus);
    lblSubtitle->setFont(labelFont(13, true));
    lblDescription->setFont(labelFont(11, false));
    lblDescription->setWordWrap(true);
    lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblReleasenotes->setFont(labelFont(11, true));
    lblReleasenotes->setText(kReleaseNotes());
    // Name and version come from the feed. As plain text any markup in them is shown as written,
    // where a label would otherwise guess the format and might render it.
    for (QLabel* l : {lblSubtitle, lblDescription, lblReleasenotes})
        l->setTextFormat(Qt::PlainText);
    hvReleasenotes->setFrameShape(QFrame::NoFrame);
    // Release notes are web pages, written for a white page whatever the theme.
    hvReleasenotes->setPalette(fw::lightSurfacePalette(hvReleasenotes->palette()));
    // The view does not follow links by itself but still emits anchorClicked, so the handler below
    // decides where a link goes.
    hvReleasenotes->setOpenLinks(false);
    hvReleasenotes->setOpenExternalLinks(false);
    for (QFrame* line : {sepLeft, sepBottom, sepRight, sepTop}) {
        line->setFrameShape(QFrame::Box);
        line->setStyleSheet(QStringLiteral("color: palette(mid)"));
    }
    pbRemindMeLater->setText(kRemindMeLaterCaption());
    pbSkipThisVersion->setText(kSkipThisVersionCaption());
    pbInstallUpdate->setDefault(true);
    // Once a page has been shown the link opens in the user's browser; before that the address is
    // loaded into this view.
    connect(hvReleasenotes, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (!hvReleasenotes_CancelLoad(url)) loadReleaseNotes(url);
    });
    connect(pbInstallUpdate, &QPushButton::clicked, this, &UpvaneDialog::pbInstallUpdate_Action);
    connect(pbRemindMeLater, &QPushButton::clicked, this, &UpvaneDialog::pbRemindMeLater_Action);
    connect(pbSkipThisVersion, &QPushButton::clicked, this,
            &UpvaneDialog::pbSkipThisVersion_Action);
}

void UpvaneDialog::resizeEvent(QResizeEvent* event) {
    fw::Window::resizeEvent(event);
    placeControls();
}

// Goes back to the table's rectangles first, so a second showing with other texts does not add its
// growth to that of the first. With a growth of 30 by 12 the design size becomes 616 by 381.
void UpvaneDialog::fitToTexts() {
    for (const Anchor& a : m_anchors)
        a.control->setGeometry(a.table);
    const QSize growth = fw::fitTexts(content(), QSize(kWidth, kHeight));
    for (Anchor& a : m_anchors)
        a.base = a.control->geometry();
    // Has to be set before the window is resized: the resize calls placeControls, which measures
    // against m_design and must find it matching the new base rectangles.
    m_design = QSize(kWidth, kHeight) + growth;
    content()->setMinimumSize(m_design);
    // The window is only ever enlarged here, so a size the user has made larger is kept.
    if (Width() < m_design.width()) setWidth(m_design.width());
    if (Height() < m_design.height()) setHeight(m_design.height());
    // Needed for a window that was already large enough: no resize follows then, and the controls
    // would stay where the fitting left them.
    placeControls();
}

// Computes from the base rectangles each time, so repeated resizing does not make the controls
// drift. With the content 100 wider than the design, the subtitle grows from 457 to 557, the
// install button moves from 439 to 539, and the skip button, locked to the left, stays at 108.
void UpvaneDialog::placeControls() {
    const int dw = content()->width() - m_design.width();
    const int dh = content()->height() - m_design.height();
    for (const Anchor& a : m_anchors) {
        QRect r = a.base;
        if ((a.locks & Left) && (a.locks & Right))
            r.setWidth(r.width() + dw);
        else if (a.locks & Right)
            r.moveLeft(r.left() + dw);
        if ((a.locks & Top) && (a.locks & Bottom))
            r.setHeight(r.height() + dh);
        else if (a.locks & Bottom)
            r.moveTop(r.top() + dh);
        a.control->setGeometry(r);
    }
}

void UpvaneDialog::keyPressEvent(QKeyEvent* event) {
    // Return presses the main button; Escape presses none.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button's clicked signal, so the key does what the mouse does.
        pbInstallUpdate->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    fw::Window::keyPressEvent(event);
}

// Expects the record that ContinueCheck leaves, with the platform already chosen. The window is
// reused: a later call replaces the checker held, and with it the texts and buttons. They are all
// set before fitToTexts, which measures them.
void UpvaneDialog::ShowFromObject(const QSharedPointer<Upvane>& updater) {
    m_calledFrom = updater;
    const Record& info = updater->ApplicationInfo;
    cvApplicationIcon->setPixmap(updater->ApplicationIcon);
    // The name and the newest version come from the feed and are shortened if long; the current
    // version is this program's own and is shown as it is.
    const QString name = fromFeed(info.value(QStringLiteral("Name")));
    lblSubtitle->setText(kSubtitlePart1() + QLatin1Char(' ') + name + QLatin1Char(' ') +
                         kSubtitlePart2());
    lblDescription->setText(
        name + QLatin1Char(' ') + fromFeed(info.value(QStringLiteral("NewestVersion"))) +
        QLatin1Char(' ') + kDescriptionPart1() + QLatin1Char(' ') +
        info.value(QStringLiteral("CurrentVersion")) + QStringLiteral(". ") + kDescriptionPart2());
    loadReleaseNotes(QUrl(info.value(QStringLiteral("ReleasenotesURL"))));
    pbSkipThisVersion->setVisible(updater->AllowVersionSkip);
    // The caption is more than a label: pbInstallUpdate_Action reads it to tell whether to install
    // or to open the web page.
    pbInstallUpdate->setText(updater->AllowUpdateInstall ? kInstallUpdateCaption()
                                                         : kMoreInformationCaption());
    fitToTexts();
    show();
    raise();
    activateWindow();
}

void UpvaneDialog::loadReleaseNotes(const QUrl& url) {
    // Gives up an earlier request first, so a late answer to it cannot replace the notes of the
    // current offer.
    if (m_notes) m_notes->abandon();
    // Fetched as text and shown without scripts or remote content.
    m_notes = WebGet::start(m_net, url, this);
    connect(m_notes, &WebGet::pageReceived, this,
            [this](const QUrl& from, int, const QByteArray& content) {
                hvReleasenotes->setHtml(QString::fromUtf8(content));
                hvReleasenotes_DocumentComplete(from);
            });
}

// Returns true when the link has been sent to the browser and the view is to stay as it is.
// ShowFromObject loads its notes without asking here, so a new offer's notes still reach the view.
bool UpvaneDialog::hvReleasenotes_CancelLoad(const QUrl& url) {
    if (!m_initialReleasenotesLoaded) return false;
    openInBrowser(url.toString());
    return true;
}

void UpvaneDialog::hvReleasenotes_DocumentComplete(const QUrl&) {
    m_initialReleasenotesLoaded = true;
}

void UpvaneDialog::pbInstallUpdate_Action() {
    // The checker and the caption are copied before the window closes, so the rest does not depend
    // on what closing does. The local pointer also keeps the checker alive to the end of the
    // method.
    const QSharedPointer<Upvane> updater = m_calledFrom;
    const QString caption = pbInstallUpdate->text();
    close();
    if (!updater) return;
    if (caption == kInstallUpdateCaption()) {
        // The progress window takes the checker and enters its download mode before listeners hear
        // of the press.
        if (UpvaneProgress* progress = win::UpvaneProgress())
            progress->ShowWithMode(UpvaneProgress::ModeDownloading, updater);
        updater->InstallUpdateButtonClickedMethod();
    } else if (caption == kMoreInformationCaption()) {
        // The address comes from the feed, and openInBrowser drops it unless it is http or https.
        openInBrowser(updater->ApplicationInfo.value(QStringLiteral("WebpageURL")));
        updater->MoreInformationButtonClickedMethod();
    }
}

void UpvaneDialog::pbRemindMeLater_Action() {
    if (m_calledFrom) m_calledFrom->RemindMeLaterButtonClickedMethod();
    close();
}

// The skipped version is stored and saved before the window closes.
void UpvaneDialog::pbSkipThisVersion_Action() {
    if (m_calledFrom) m_calledFrom->SkipVersionButtonClickedMethod();
    close();
}

namespace win {

::UpvaneDialog* UpvaneDialog() {
    // Callers test the result for null before using it. The leading colons are needed because
    // inside win the plain name means this function, not the class.
    return fw::Shared<::UpvaneDialog>();
}

} // namespace win
