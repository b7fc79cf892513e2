// The updater's progress window: checking, downloading, extracting, ready to install and
// installing. It carries the download and the steps after it (checksum and signature,
// unpacking, the install helper) and reports each outcome to the checker that opened it.
#pragma once

#include "platform/fw/Window.h"
#include "updater/UpvaneTexts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>
#include <QUrl>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QPushButton;
class QTimer;
class Upvane;

namespace updater {
class WebGet;
}

class UpvaneProgress : public fw::Window {
    Q_OBJECT
public:
    enum Mode : qint32 {
        ModeChecking = 0,
        ModeDownloading = 1,
        ModeExtracting = 2,
        ModeReadyToInstall = 3,
        ModeInstalling = 4,
    };

    UpvaneProgress();
    ~UpvaneProgress() override;

    // Switches to `mode`, starts its step, then shows the window (unless the step ended in an
    // outcome that closed it).
    void ShowWithMode(qint32 mode, const QSharedPointer<Upvane>& updater);

    // Closes the open progress window, if there is one.
    static void closeShared();
    // The open progress window, or nullptr (never makes one).
    static UpvaneProgress* openShared();

    qint32 DisplayMode() const { return m_displayMode; }
    const QSharedPointer<Upvane>& CalledFrom() const { return m_calledFrom; }
    // The archive being downloaded (empty outside a download).
    QString ZipFile() const { return m_zipFile; }

    QLabel* cvApplicationIcon = nullptr;
    QLabel* lblSubtitle = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPushButton* pbCancel = nullptr;
    QLabel* lblStatus = nullptr;

    void pbCancel_Action();

    UPVANEPROGRESS_TEXTS(UPVANE_DECLARE_TEXT)

    // The status line for a byte count received of a total: "1.5 MB of 10.0 MB".
    static QString statusText(qint64 received, qint64 total);

protected:
    bool Event_CancelClose(bool appQuitting) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // The controls at their table's places, Cancel at `cancelPlace`; then, where a text needs
    // more room at the user's font, the controls and the window grown by what it measures.
    void placeControls(const QRect& cancelPlace);
    void closeWindow();

    void StartDownload();
    void requestArchive(const QUrl& url, int hop);
    void DownloadSocket_Error(int code);
    // An answer's headers: one with "Location" is abandoned for that address (`hop` counts the
    // addresses followed so far); one refused ends the download. Either reply ends at once.
    void DownloadSocket_HeadersReceived(QNetworkReply* reply, int hop);
    void DownloadSocket_ReceiveProgress(qint64 received, qint64 total);
    void DownloadSocket_DownloadComplete();
    void fetchSignature();
    void stopDownload();
    // Removes what arrived of the archive.
    void removeDownload();
    // Ends the download with `message` in the log and the failure event; nothing of it stays.
    void refuseDownload(const QString& message);
    // "" for an answer with a 2xx status, else the refusal naming the status.
    static QString statusRefusal(const QNetworkReply* reply);
    static QString tooLarge();
    // The whole download must end by its deadline, however slowly the bytes trickle in.
    void armDeadline(qint64 announcedBytes);

    void StartExtract();
    void StartInstall();

    qint32 m_displayMode = ModeChecking;
    QSharedPointer<Upvane> m_calledFrom;
    QString m_temporaryDirectory;
    QString m_zipFile;
    QFile m_zip;
    QByteArray m_signature;
    QString m_unpacked;
    QUrl m_downloadUrl;
    QNetworkAccessManager* m_downloadSocket = nullptr;
    QPointer<QNetworkReply> m_reply;
    QPointer<updater::WebGet> m_signatureGet;
    QTimer* m_deadline = nullptr;
    QElapsedTimer m_downloadClock;
    bool m_closingOurselves = false;
};

namespace win {
// The shared progress window, made (hidden until shown) when there is none.
UpvaneProgress* UpvaneProgress();
} // namespace win

namespace updater {
// Most bytes of the archive the download's reply holds before they are written to the file.
constexpr qint64 kArchiveReadBufferBytes = qint64(1) << 20;

// Whether `folder` is a Trovala application folder: a real folder holding exactly "bin" (with
// only the executable `executableName` in it, a regular file) and "Resources" (a real folder).
bool isApplicationFolder(const QString& folder, const QString& executableName);

// How long an archive of `announcedBytes` (negative: not announced, so as large as allowed) may
// take in all: at the services' slowest rate, never less than their floor.
qint64 archiveDeadlineMs(qint64 announcedBytes);
} // namespace updater
