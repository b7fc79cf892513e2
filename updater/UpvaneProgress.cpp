/*
 * Shows one small window that carries an update from the check through download, verification and
 * unpacking to installation. ShowWithMode is the hub: it stores the mode, sets up the controls and
 * then runs that mode's work before it returns, and each finished stage calls it again with the
 * next mode. The stages hand over through members: StartDownload sets the folder and archive path
 * that StartExtract reads, and StartExtract sets the unpacked path that StartInstall needs.
 * Outcomes are reported to the Upvane object in m_calledFrom. Between ready and installing the
 * code waits for a click on the button.
 */
#include "updater/UpvaneProgress.h"

#include "app/MenuBar1.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextFit.h"
#include "platform/paths/PathBytes.h"
#include "platform/update/PrivateFolder.h"
#include "platform/update/Processes.h"
#include "platform/update/TrashPlace.h"
#include "updater/UpdaterServices.h"
#include "updater/Upvane.h"
#include "updater/VerifyUpdate.h"
#include "updater/WebGet.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <limits>

// Turns each entry of the text list into a member function that looks its text up under the class
// name and the entry's own name: an entry kTitle gets the key "UpvaneProgress.kTitle". Renaming an
// entry therefore changes its key too.
#define UPVANEPROGRESS_DEFINE_TEXT(name, english)                                                  \
    QString UpvaneProgress::name(const QString& lang) {                                            \
        return updater::keyedText("UpvaneProgress." #name, english, lang);                         \
    }
UPVANEPROGRESS_TEXTS(UPVANEPROGRESS_DEFINE_TEXT)
#undef UPVANEPROGRESS_DEFINE_TEXT

using namespace updater;
namespace pu = platform::update;

namespace {

// The design size. placeControls starts from it at every call and adds what the texts need, so the
// real window can be larger.
constexpr int kWidth = 384;
constexpr int kHeight = 107;
// The button's place with its two captions.
constexpr QRect kCancelPlace(281, 67, 83, 20);
// Both places end at x = 364 (281 + 83 and 214 + 150), level with the bar's right edge (108 +
// 256), so the wider caption extends to the left.
constexpr QRect kInstallPlace(214, 67, 150, 20);
// The detached signature lies beside the archive; more than this is not a signature.
constexpr qsizetype kMaxSignatureSize = 4096;

// Takes out ".debug" wherever it stands in the name, so a debug build's "App.debug" is titled
// "App".
QString stripDebug(QString name) {
    return name.remove(QStringLiteral(".debug"));
}

// The bar takes int values: byte counts above its range are scaled down together.
int barValue(qint64 bytes, qint64 total) {
    // A total below the int limit gives scale 1 and leaves the bytes as they are. A total of
    // 3,000,000,000 gives 3,000,000,000 / 2,147,483,647 + 1 = 2, so the maximum becomes
    // 1,500,000,000. Value and maximum must be computed with the same total, or the bar's
    // proportion is lost.
    const qint64 scale = total / std::numeric_limits<int>::max() + 1;
    return int(bytes / scale);
}

} // namespace

namespace updater {

// Accepts a folder only in the exact shape of the application: bin and Resources at the top, and
// in bin the one executable. One further name in either list is enough to refuse it. StartInstall
// applies this to the installed copy as well as to the new one.
bool isApplicationFolder(const QString& folder, const QString& executableName) {
    if (!pu::isRealFolder(folder) || !pu::isRealFolder(folder + QStringLiteral("/bin")) ||
        !pu::isRealFolder(folder + QStringLiteral("/Resources")) ||
        !pu::isRealFile(folder + QStringLiteral("/bin/") + executableName))
        return false;
    // Sorted so that the comparison does not depend on the order in which the names are listed;
    // "Resources" comes first because capitals sort before small letters.
    QStringList top = pu::folderNames(folder);
    top.sort();
    return top == QStringList{QStringLiteral("Resources"), QStringLiteral("bin")} &&
           pu::folderNames(folder + QStringLiteral("/bin")) == QStringList{executableName};
}

// Gives the time an archive may take at the slowest accepted rate, but not less than the floor. A
// negative size means that no length is known, and the largest allowed archive is assumed.
qint64 archiveDeadlineMs(qint64 announcedBytes) {
    const Services& s = services();
    const qint64 bytes = announcedBytes < 0 ? s.maxArchiveBytes : announcedBytes;
    // At least 1, so that a configured rate of zero cannot lead to a division by zero.
    const qint64 rate = std::max<qint64>(s.archiveBytesPerSecond, 1);
    // Whole seconds and the remainder are converted separately, which avoids multiplying the full
    // byte count by 1000 and still keeps the fraction. For 2500 bytes at 1000 bytes per second: 2
    // * 1000 + 500 * 1000 / 1000 = 2500 ms.
    return std::max<qint64>(s.archiveDeadlineFloorMs,
                            bytes / rate * 1000 + bytes % rate * 1000 / rate);
}

} // namespace updater

// CreateControls needs the content area and its design size, so Layout runs first. The window
// stays hidden until ShowWithMode shows it.
UpvaneProgress::UpvaneProgress() {
    setObjectName(QStringLiteral("UpvaneProgress"));
    setVisibleAtOpen(false);
    Layout();
    CreateControls();
    // It has no close box: Close Window cancels a check or a download, as Cancel does, and
    // leaves a ready or running install alone.
    win::MenuBar1()->installWindowKeys(this, [this] {
        if (m_displayMode == ModeChecking || m_displayMode == ModeDownloading) pbCancel->click();
    });
    m_downloadSocket = new QNetworkAccessManager(this);
    m_deadline = new QTimer(this);
    m_deadline->setSingleShot(true);
    // The transfer is stopped before the error is reported, because DownloadSocket_Error removes
    // the file but does not end a running reply. The timer covers the archive with its redirects;
    // it is stopped before the signature is fetched.
    connect(m_deadline, &QTimer::timeout, this, [this] {
        stopDownload();
        DownloadSocket_Error(CodeTimedOut);
    });
}

// Ends a transfer still running while the members its handlers write to, such as m_zip, still
// exist.
UpvaneProgress::~UpvaneProgress() {
    stopDownload();
}

void UpvaneProgress::Layout() {
    // A document window without close, minimize or zoom buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setResizeable(false);
    setWidth(kWidth);
    setHeight(kHeight);
    // Without a screen the position is left alone. The area's own left and top are added, so a
    // taskbar or a screen that does not begin at 0 is allowed for: with 1920 pixels from 0, the
    // window starts at (1920 - 384) / 2 = 768.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        setLeft(area.left() + (area.width() - kWidth) / 2);
        setTop(area.top() + (area.height() - kHeight) / 2);
    }
}

void UpvaneProgress::CreateControls() {
    QWidget* c = content();
    cvApplicationIcon = new QLabel(c);
    lblSubtitle = new QLabel(c);
    pbProgress = new QProgressBar(c);
    pbCancel = new QPushButton(c);
    lblStatus = new QLabel(c);
    cvApplicationIcon->setObjectName(QStringLiteral("cvApplicationIcon"));
    lblSubtitle->setObjectName(QStringLiteral("lblSubtitle"));
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbCancel->setObjectName(QStringLiteral("pbCancel"));
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    cvApplicationIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cvApplicationIcon->setFocusPolicy(Qt::NoFocus);
    QFont subtitle(QStringLiteral("Lucida Grande"));
    // The layout counts a point as one pixel; so do its text sizes.
    subtitle.setPixelSize(13);
    subtitle.setBold(true);
    lblSubtitle->setFont(subtitle);
    QFont status(QStringLiteral("Lucida Grande"));
    status.setPixelSize(13);
    lblStatus->setFont(status);
    // A range of 0 to 0 makes Qt show a busy bar, used while no length is known.
    pbProgress->setRange(0, 0);
    pbProgress->setTextVisible(false);
    connect(pbCancel, &QPushButton::clicked, this, &UpvaneProgress::pbCancel_Action);
    placeControls(kCancelPlace);
}

// Puts each control back at its table place before fitting, so room gained for an earlier caption
// does not add up over repeated calls. ShowWithMode sets the button's caption first, so that the
// new caption is the one measured.
void UpvaneProgress::placeControls(const QRect& cancelPlace) {
    const struct {
        QWidget* control;
        QRect geometry;
    } table[] = {
        {cvApplicationIcon, {21, 14, 64, 64}}, {lblSubtitle, {108, 14, 256, 20}},
        {pbProgress, {108, 39, 256, 20}},      {pbCancel, cancelPlace},
        {lblStatus, {108, 67, 161, 20}},
    };
    for (const auto& row : table)
        row.control->setGeometry(row.geometry);
    const QSize growth = fw::fitTexts(content(), QSize(kWidth, kHeight));
    setWidth(kWidth + growth.width());
    setHeight(kHeight + growth.height());
}

// Looks into the shared slot without creating a window. The result can be null, which closeShared
// checks for.
UpvaneProgress* UpvaneProgress::openShared() {
    return static_cast<UpvaneProgress*>(fw::sharedSlot<UpvaneProgress>().data());
}

void UpvaneProgress::closeShared() {
    if (UpvaneProgress* w = openShared()) w->closeWindow();
}

// The flag has to be set before close(), since Event_CancelClose refuses a close without it. The
// transfer is stopped first so that none of its handlers reports after the window has closed.
void UpvaneProgress::closeWindow() {
    stopDownload();
    m_closingOurselves = true;
    close();
}

bool UpvaneProgress::Event_CancelClose(bool appQuitting) {
    // No close box: only the updater closes it, or the program's quit.
    return !m_closingOurselves && !appQuitting;
}

// Return and Enter press the button only while it is the default, which ShowWithMode arranges only
// for the ready mode; in the other modes they cannot cancel by accident. Escape is swallowed here
// and does not reach the base class.
void UpvaneProgress::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        pbCancel->isDefault() && pbCancel->isEnabled()) {
        pbCancel->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) return;
    fw::Window::keyPressEvent(event);
}

// The mode is stored before its work starts, because the button's action depends on it. The work
// runs inside this call: extracting can reach the ready mode through a nested call before the
// outer one returns, so nothing after the switch may assume that `mode` is still the current one.
void UpvaneProgress::ShowWithMode(qint32 mode, const QSharedPointer<Upvane>& updater) {
    m_displayMode = mode;
    m_calledFrom = updater;
    cvApplicationIcon->setPixmap(updater ? updater->ApplicationIcon : QPixmap());
    setWindowTitle(kTitle() + QLatin1Char(' ') +
                   stripDebug(QFileInfo(services().executableFile).fileName()));
    lblStatus->clear();
    if (mode == ModeReadyToInstall) {
        // One step out of one: a full bar in place of the busy one.
        pbProgress->setRange(0, 1);
        pbProgress->setValue(1);
        pbCancel->setText(kInstallAndRelaunchCaption());
        placeControls(kInstallPlace);
        pbCancel->setEnabled(true);
        pbCancel->setDefault(true);
    } else {
        pbProgress->setRange(0, 0);
        pbProgress->setValue(0);
        pbCancel->setText(kCancelCaption());
        placeControls(kCancelPlace);
        pbCancel->setEnabled(true);
        pbCancel->setDefault(false);
    }
    // The steps below call the updater and process events, during which this window may be closed
    // or even deleted. The guarded pointer becomes null on deletion, so it is tested before any
    // member is used again.
    const QPointer<UpvaneProgress> alive(this);
    switch (mode) {
    case ModeChecking:
        lblSubtitle->setText(kCheckingForUpdates());
        break;
    case ModeDownloading:
        lblStatus->show();
        lblSubtitle->setText(kDownloadingUpdate());
        StartDownload();
        break;
    case ModeExtracting:
        lblSubtitle->setText(kExtractingUpdate());
        // Events are processed while unzip runs, so clicks could still arrive; the disabled button
        // ignores them.
        pbCancel->setEnabled(false);
        StartExtract();
        break;
    case ModeReadyToInstall:
        // The install button begins at x = 214, while the status label reaches from 108 to 269.
        // The label is hidden so that they do not overlap; the download mode shows it again.
        lblStatus->hide();
        lblSubtitle->setText(kReadyToInstall());
        if (m_calledFrom) m_calledFrom->ExtractCompleteMethod();
        break;
    case ModeInstalling:
        lblSubtitle->setText(kInstallingUpdate());
        pbCancel->setEnabled(false);
        // Painted at once, since StartInstall begins its work before control returns to the event
        // loop.
        repaint();
        StartInstall();
        break;
    default:
        break;
    }
    // A step that ended in an outcome has closed the window: it stays closed.
    if (alive && !isClosed()) {
        show();
        raise();
    }
}

// One button serves as Cancel and as Install, depending on the mode; while extracting or
// installing it does nothing. The local shared pointer keeps the updater alive through its
// callback, even if m_calledFrom changes meanwhile.
void UpvaneProgress::pbCancel_Action() {
    const QSharedPointer<Upvane> updater = m_calledFrom;
    switch (m_displayMode) {
    case ModeChecking:
        if (updater) updater->CheckCancelledMethod();
        closeWindow();
        break;
    case ModeDownloading:
        // The reply has to end before the file is closed and removed, otherwise a late piece could
        // still be written to it.
        stopDownload();
        m_zip.close();
        if (!m_zipFile.isEmpty()) pu::removeTree(m_zipFile);
        if (updater) updater->DownloadCancelledMethod();
        closeWindow();
        break;
    case ModeReadyToInstall:
        ShowWithMode(ModeInstalling, updater);
        break;
    default:
        break;
    }
}

// ---- download ----

void UpvaneProgress::stopDownload() {
    // May be called with nothing running. Clearing m_reply also disarms the archive handlers: each
    // compares its own reply with m_reply and returns when they differ.
    m_deadline->stop();
    if (m_reply) {
        endReply(m_reply, this);
        m_reply = nullptr;
    }
    if (m_signatureGet) {
        m_signatureGet->abandon();
        m_signatureGet = nullptr;
    }
}

void UpvaneProgress::removeDownload() {
    // Closed before it is removed. The path is kept, so a second call is possible; an empty path
    // means that there is no file to remove.
    m_zip.close();
    if (!m_zipFile.isEmpty()) pu::removeTree(m_zipFile);
}

// Needs a non-null m_calledFrom. The address and the folder are checked before anything is deleted
// or written, and each refusal is reported through DownloadFailedMethod. After that the work goes
// on in the network handlers.
void UpvaneProgress::StartDownload() {
    const QSharedPointer<Upvane> updater = m_calledFrom;
    updater->DownloadStartedMethod();
    const QString url = updater->ApplicationInfo.value(QStringLiteral("DownloadURL"));
    // The text after the last slash becomes the file name: an address ending in "files/app.zip"
    // gives "app.zip", and one ending in a slash gives an empty name, which is refused below.
    const QString name = url.section(QLatin1Char('/'), -1);
    // A name that is empty, "." or ".." would name the folder itself or its parent.
    if (url.isEmpty() || name.isEmpty() || name == QLatin1String(".") ||
        name == QLatin1String("..") || name.contains(QChar(0))) {
        logError(QStringLiteral("update download failed. Invalid download URL."));
        updater->DownloadFailedMethod(QStringLiteral("Invalid download URL."));
        return;
    }
    QString why;
    const QString folder = services().downloadFolder;
    // Paths reach unzip and the helper as text: one that is not UTF-8 could not arrive intact.
    if (platform::paths::hasEscapedBytes(folder)) why = QStringLiteral("its path is not UTF-8");
    // A reason found above skips ensurePrivateFolder, so a folder with such a path is not touched;
    // otherwise that call supplies the reason.
    if (!why.isEmpty() || !pu::ensurePrivateFolder(folder, &why)) {
        logError(QStringLiteral("update download failed. The download folder is not private: %1.")
                     .arg(why));
        updater->DownloadFailedMethod(QStringLiteral("The download folder is not private."));
        return;
    }
    // What an earlier attempt left is never used again.
    for (const QString& old : pu::folderNames(folder))
        pu::removeTree(folder + QLatin1Char('/') + old);
    m_temporaryDirectory = folder;
    m_zipFile = folder + QLatin1Char('/') + name;
    // Results of an earlier attempt are dropped here, so that an old signature or unpacked folder
    // cannot be combined with the new archive.
    m_signature.clear();
    m_unpacked.clear();
    m_zip.close();
    m_zip.setFileName(m_zipFile);
    if (!m_zip.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        DownloadSocket_Error(CodeOther);
        return;
    }
    m_downloadUrl = QUrl(url);
    // Started once per download and before armDeadline, which subtracts the time elapsed.
    // Redirects do not restart it.
    m_downloadClock.start();
    armDeadline(-1);
    requestArchive(m_downloadUrl, 0);
}

// Each redirect target passes through here too, so the address check holds for the whole chain.
// `hop` counts the redirects followed so far, 0 for the first request.
void UpvaneProgress::requestArchive(const QUrl& url, int hop) {
    if (!isWebAddress(url)) {
        DownloadSocket_Error(CodeNotWebAddress);
        return;
    }
    QNetworkReply* reply = m_downloadSocket->get(webRequest(url));
    // Bytes wait in the reply until they are written to the file: at most this many at a time,
    // whatever the archive's size.
    reply->setReadBufferSize(kArchiveReadBufferBytes);
    // Marks this reply as the current one; the handlers below ignore signals from any other.
    m_reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply, hop] {
        if (reply == m_reply) DownloadSocket_HeadersReceived(reply, hop);
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply != m_reply) return;
        // Checked before the piece is taken in: the file never grows past the cap.
        if (m_zip.size() + reply->bytesAvailable() > services().maxArchiveBytes) {
            refuseDownload(tooLarge());
            return;
        }
        const QByteArray piece = reply->readAll();
        // A short write, for instance on a full disk, counts as a failed download, since the
        // archive would have a gap.
        if (m_zip.write(piece) != piece.size()) {
            stopDownload();
            DownloadSocket_Error(CodeOther);
            return;
        }
        // Reported at every piece that arrives (the reply's own progress signal is throttled).
        DownloadSocket_ReceiveProgress(
            m_zip.size(), reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        if (reply != m_reply) return;
        // Cleared first, so that stopDownload does not try to end a reply that has finished. The
        // reply is deleted later because its own signal is still being handled.
        m_reply = nullptr;
        reply->deleteLater();
        if (!answered(reply)) {
            m_deadline->stop();
            DownloadSocket_Error(socketCode(reply->error()));
            return;
        }
        if (const QString refusal = statusRefusal(reply); !refusal.isEmpty()) {
            refuseDownload(refusal);
            return;
        }
        // Bytes may still wait in the reply after its last readyRead. They are held to the same
        // cap before they are read.
        if (m_zip.size() + reply->bytesAvailable() > services().maxArchiveBytes) {
            refuseDownload(tooLarge());
            return;
        }
        const QByteArray rest = reply->readAll();
        // Writes are buffered, so a failure may show only at the flush.
        if (m_zip.write(rest) != rest.size() || !m_zip.flush()) {
            m_deadline->stop();
            DownloadSocket_Error(CodeOther);
            return;
        }
        // Closed before the next stage, which reads the archive by its path.
        m_zip.close();
        m_deadline->stop();
        fetchSignature();
    });
}

// Sets the timer to what is left of the allowance, counted from the start of the download: with
// 100 seconds allowed and 30 gone, 70 remain. If the time is already used up the result is 0, and
// the timer fires as soon as events are processed.
void UpvaneProgress::armDeadline(qint64 announcedBytes) {
    const qint64 left = archiveDeadlineMs(announcedBytes) - m_downloadClock.elapsed();
    m_deadline->start(int(std::clamp<qint64>(left, 0, std::numeric_limits<int>::max())));
}

// Returns an empty string for 200 to 299 and a message otherwise. A reply without a status
// attribute reads as 0 and is refused.
QString UpvaneProgress::statusRefusal(const QNetworkReply* reply) {
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 200 && status < 300) return QString();
    return QStringLiteral("The server answered with status %1.").arg(status);
}

QString UpvaneProgress::tooLarge() {
    return QStringLiteral("The update is larger than %1 bytes.").arg(services().maxArchiveBytes);
}

// Ends the transfer, then removes the file, and tells the updater last, when nothing of the
// download is left.
void UpvaneProgress::refuseDownload(const QString& message) {
    stopDownload();
    removeDownload();
    logError(QStringLiteral("update download failed. ") + message);
    if (m_calledFrom) m_calledFrom->DownloadFailedMethod(message);
}

// Appends to the path alone, so "/files/app.zip" becomes "/files/app.zip.sig" and a query stays
// behind it. The address is built from the one first requested, not from a redirect's target.
void UpvaneProgress::fetchSignature() {
    QUrl url = m_downloadUrl;
    url.setPath(url.path() + QStringLiteral(".sig"));
    m_signatureGet = WebGet::start(m_downloadSocket, url, this);
    connect(
        m_signatureGet, &WebGet::pageReceived, this,
        [this](const QUrl&, int status, const QByteArray& content) {
            // The request is over; forgetting it here keeps stopDownload from abandoning it
            // afterwards.
            m_signatureGet = nullptr;
            if (status < 200 || status >= 300) {
                refuseDownload(
                    QStringLiteral("The server answered the signature's address with status %1.")
                        .arg(status));
                return;
            }
            // More than a signature is not one: the check refuses the update then.
            m_signature = content.size() <= kMaxSignatureSize ? content : QByteArray();
            DownloadSocket_DownloadComplete();
        });
    connect(m_signatureGet, &WebGet::failed, this, [this](int code) {
        m_signatureGet = nullptr;
        DownloadSocket_Error(code);
    });
}

// Removes the file and reports, no more. A caller whose reply is still running, such as the
// deadline's handler, stops it first.
void UpvaneProgress::DownloadSocket_Error(int code) {
    // A failed download is never used: what arrived goes at once.
    removeDownload();
    logError(QStringLiteral("update download failed. Socket error code %1.").arg(code));
    if (m_calledFrom)
        m_calledFrom->DownloadFailedMethod(QStringLiteral("Socket error code %1.").arg(code));
}

// Counts 1024 * 1024 bytes as one MB and keeps one decimal: 1,572,864 bytes read as "1.5 MB".
QString UpvaneProgress::statusText(qint64 received, qint64 total) {
    const auto mb = [](qint64 bytes) {
        return QString::number(double(bytes) / 1024.0 / 1024.0, 'f', 1);
    };
    return mb(received) + QStringLiteral(" MB ") + kMBSeparator() + QLatin1Char(' ') + mb(total) +
           QStringLiteral(" MB");
}

void UpvaneProgress::DownloadSocket_ReceiveProgress(qint64 received, qint64 total) {
    if (total < 0) total = 0;
    lblStatus->setText(statusText(received, total));
    // Without an announced length the total is 0, the maximum becomes 0 and the bar stays busy.
    pbProgress->setMaximum(barValue(total, total));
    pbProgress->setValue(barValue(received, total));
}

// Decides from the headers what becomes of the answer. A Location header makes it a redirect,
// whatever its status; otherwise a bad status or too great a length ends the download before the
// body is read further.
void UpvaneProgress::DownloadSocket_HeadersReceived(QNetworkReply* reply, int hop) {
    const QByteArray location = reply->rawHeader("Location");
    if (location.isEmpty()) {
        bool announced = false;
        const qint64 length =
            reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&announced);
        QString refusal = statusRefusal(reply);
        if (refusal.isEmpty() && announced && length > services().maxArchiveBytes)
            refusal = tooLarge();
        if (refusal.isEmpty()) {
            // The provisional deadline for the largest archive is replaced by one for the
            // announced length, still counted from the start.
            armDeadline(announced ? length : -1);
            return;
        }
        // An answer that is not the archive, or one larger than allowed, is not read further.
        refuseDownload(refusal);
        return;
    }
    // This answer points elsewhere: the archive is fetched from there, written anew.
    stopDownload();
    m_zip.resize(0);
    m_zip.seek(0);
    // Tested before the next request is made: with a limit of 5, the answers to hops 0 to 4 may
    // redirect and the answer to hop 5 may not.
    if (hop >= kMaxRedirects) {
        DownloadSocket_Error(CodeTooManyRedirects);
        return;
    }
    // stopDownload has stopped the timer as well, so it is set again; the time already spent still
    // counts.
    armDeadline(-1);
    // Resolving against the current address lets a relative Location work: "/new/app.zip" stays on
    // the same host.
    requestArchive(reply->url().resolved(QUrl::fromEncoded(location)), hop + 1);
}

void UpvaneProgress::DownloadSocket_DownloadComplete() {
    const QSharedPointer<Upvane> updater = m_calledFrom;
    updater->DownloadCompleteMethod();
    ShowWithMode(ModeExtracting, updater);
}

// ---- verification, unpacking ----

void UpvaneProgress::StartExtract() {
    // The steps run from verification through unpacking to a check of the result, and m_unpacked
    // is set only after the last one. StartInstall can therefore take an empty m_unpacked to mean
    // that there is nothing to install. The local pointer keeps the updater alive while events are
    // processed during unzip.
    const QSharedPointer<Upvane> updater = m_calledFrom;
    updater->ExtractStartedMethod();
    const auto extractFailed = [&](const QString& message) {
        logError(QStringLiteral("update extraction failed. ") + message);
        updater->ExtractFailedMethod(message);
    };
    if (m_temporaryDirectory.isEmpty() || !pu::isRealFolder(m_temporaryDirectory) ||
        m_zipFile.isEmpty() || !pu::isRealFile(m_zipFile)) {
        extractFailed(
            QStringLiteral("Could not find the downloaded update in the Temporary folder."));
        return;
    }
    // The key comes from the installed application, not from the download. If it cannot be opened,
    // an empty key is passed to the verification.
    QFile keyFile(Upvane::applicationFolder() + QStringLiteral("/Resources/update-key.pub"));
    const QByteArray key =
        keyFile.open(QIODevice::ReadOnly) ? keyFile.read(kMaxSignatureSize) : QByteArray();
    const Verdict verdict = verifyDownloadedUpdate(
        m_zipFile, updater->ApplicationInfo.value(QStringLiteral("ArchiveMD5")), key, m_signature);
    if (verdict.kind != Verdict::Accepted) {
        // A refused archive is never used again: it goes at once.
        pu::removeTree(m_zipFile);
        m_zipFile.clear();
    }
    // Only Accepted goes on to the unpacking. A differing digest and an invalid signature go to
    // InvalidSignatureMethod, with the check that failed; the other refusals are ordinary
    // extraction failures.
    switch (verdict.kind) {
    case Verdict::Accepted:
        break;
    case Verdict::Unreadable:
        extractFailed(
            QStringLiteral("Could not find the downloaded update in the Temporary folder."));
        return;
    case Verdict::DigestDiffers:
        updater->InvalidSignatureMethod(verdict.found, verdict.expected, Upvane::ChecksumCheck);
        return;
    case Verdict::SignatureInvalid:
        updater->InvalidSignatureMethod(verdict.found, verdict.expected, Upvane::SignatureCheck);
        return;
    case Verdict::NotAZip:
        extractFailed(QStringLiteral("The update is not a zip archive that can be read."));
        return;
    case Verdict::ListingRefused:
        extractFailed(QStringLiteral("The update holds %1.").arg(verdict.reason));
        return;
    }

    // Lies inside the download folder, so the next StartDownload clears it away if it is left
    // behind.
    const QString into = pu::makeFreshFolder(m_temporaryDirectory, QStringLiteral("unpacked-"));
    if (!into.isEmpty()) {
        // Waits for unzip up to the helper time limit and processes events meanwhile, so the
        // window keeps repainting.
        const pu::RunResult unzip = pu::runWaiting(
            QStringLiteral("unzip"), {QStringLiteral("-q"), m_zipFile, QStringLiteral("-d"), into},
            m_temporaryDirectory, services().helperTimeoutMs, [] { fw::DoEvents(-1); });
        // A failed unpacking leaves nothing to install.
        if (!unzip.finished || unzip.exitCode != 0) pu::removeTree(into);
        pu::removeTree(into + QStringLiteral("/__MACOSX"));
    }
    // The archive goes whether or not unpacking succeeded, and clearing its path tells later
    // clean-up that there is no file left.
    pu::removeTree(m_zipFile);
    m_zipFile.clear();

    // The application folder at the top, named after the application (letter case ignored).
    const QString name = updater->ApplicationInfo.value(QStringLiteral("Name"));
    const QString executable = QFileInfo(services().executableFile).fileName();
    // On a file system that tells letter case apart, "App" and "app" could both match. Anything
    // but exactly one match is refused rather than choosing one, and the size test also guards
    // first().
    QStringList matching;
    for (const QString& entry : pu::folderNames(into))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            matching.append(into + QLatin1Char('/') + entry);
    if (into.isEmpty() || matching.size() != 1 ||
        !isApplicationFolder(matching.first(), executable)) {
        extractFailed(
            QStringLiteral("Could not find the extracted update in the Temporary folder."));
        return;
    }
    if (const std::optional<pu::Refusal> leaving = pu::itemLeaving(matching.first())) {
        extractFailed(QStringLiteral("The update holds an item that %1: %2")
                          .arg(leaving->why, leaving->path));
        return;
    }
    m_unpacked = matching.first();
    ShowWithMode(ModeReadyToInstall, updater);
}

// ---- install ----

void UpvaneProgress::StartInstall() {
    // Both folders are checked again here, because any length of time may pass between the ready
    // state and the click. The new copy must hold an executable with the running one's name.
    const QSharedPointer<Upvane> updater = m_calledFrom;
    updater->InstallationStartedMethod();
    const QString installed = Upvane::applicationFolder();
    const QString executable = QFileInfo(services().executableFile).fileName();
    if (m_unpacked.isEmpty() || platform::paths::hasEscapedBytes(installed) ||
        platform::paths::hasEscapedBytes(executable) ||
        platform::paths::hasEscapedBytes(services().trashFolder) ||
        !isApplicationFolder(installed, executable) ||
        !isApplicationFolder(m_unpacked, executable)) {
        logError(QStringLiteral(
            "update installation failed. Could not find the extracted update in the Temporary "
            "folder or could not find the application's original location."));
        updater->InstallationFailedMethod(
            QStringLiteral("Could not find the extracted update in the Temporary folder or could "
                           "not find the application's original location."));
        return;
    }
    const auto unknownFailure = [&] {
        logError(QStringLiteral("update installation failed. Unknown reason."));
        updater->InstallationFailedMethod(
            QStringLiteral("Installation failed for an unknown reason."));
    };
    // The name wanted in the trash, built from name and version, for example "App (2.1)".
    const QString wanted =
        updater->ApplicationInfo.value(QStringLiteral("Name")) + QStringLiteral(" (") +
        updater->ApplicationInfo.value(QStringLiteral("CurrentVersion")) + QLatin1Char(')');
    const std::optional<pu::TrashPlace> place =
        pu::reserveTrashPlace(services().trashFolder, wanted, installed);
    // A slash would turn the name into a path with a subfolder. The place may be reserved by then,
    // so it is given back before the failure is reported.
    if (!place || wanted.contains(QLatin1Char('/'))) {
        if (place) pu::releaseTrashPlace(*place);
        unknownFailure();
        return;
    }
    // The script is taken from the installed copy and receives, in this order, the installed
    // folder, the place in the trash, the new folder and the executable's name. The order has to
    // match what the script reads.
    const pu::RunResult helper =
        pu::runWaiting(QStringLiteral("/bin/sh"),
                       {installed + QStringLiteral("/Resources/UpvaneHelper.sh"), installed,
                        place->files, m_unpacked, executable},
                       m_temporaryDirectory, services().helperTimeoutMs, [] { fw::DoEvents(-1); });
    // Only the first line counts, without surrounding blanks; no output gives an empty answer,
    // which falls through to the failure branch.
    const QString answer =
        QString::fromUtf8(helper.output).section(QLatin1Char('\n'), 0, 0).trimmed();
    // A refused authorization gives the trash place back and counts as a cancellation, not a
    // failure. In the failure branch the place is given back only if nothing lies at place->files,
    // so that anything already moved there is kept.
    if (answer.compare(QLatin1String("UNAUTHORIZED"), Qt::CaseInsensitive) == 0) {
        pu::releaseTrashPlace(*place);
        updater->InstallationCancelledMethod();
    } else if (answer.compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0) {
        // Removes the enclosing "unpacked-" folder, not just the application's path inside it.
        pu::removeTree(QFileInfo(m_unpacked).absolutePath());
        m_unpacked.clear();
        updater->InstallationCompleteMethod(installed);
    } else {
        // ERROR, no answer, or a helper that could not run or did not end.
        if (!QFileInfo::exists(place->files)) pu::releaseTrashPlace(*place);
        unknownFailure();
    }
}

namespace win {

::UpvaneProgress* UpvaneProgress() {
    // The leading colons are needed: inside this namespace the plain name means this function, not
    // the class.
    return fw::Shared<::UpvaneProgress>();
}

} // namespace win
