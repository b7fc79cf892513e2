// The update checker: one object per check. It fetches the feed, reads this program's entry,
// compares versions, offers the update, and carries each later step's outcome (log line,
// closing work, message, event).
#pragma once

#include "updater/Record.h"
#include "updater/UpvaneTexts.h"

#include <QEnableSharedFromThis>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSharedPointer>

class QNetworkAccessManager;

namespace updater {
class WebGet;
}

class Upvane : public QObject, public QEnableSharedFromThis<Upvane> {
    Q_OBJECT
public:
    // A new checker; it lives while a holder (the caller, its pending request, the update
    // dialog, the progress window) keeps it.
    static QSharedPointer<Upvane> create();
    ~Upvane() override;

    QString AppCastURL;
    updater::Record ApplicationInfo; // the entry record (25 keys), then the chosen platform's (11)
    bool SilentMode = false;
    QPixmap ApplicationIcon;
    bool AllowVersionSkip = true;
    bool AllowUpdateInstall = true;
    bool CheckForNotificationsInSilentMode = true;
    updater::Record UpvanePreferences;

    // Starts the feed request and returns at once.
    void CheckForUpdates();

    // Outcomes the windows report.
    void CheckCancelledMethod();
    void DownloadCancelledMethod();
    void SkipVersionButtonClickedMethod();
    void RemindMeLaterButtonClickedMethod();
    void InstallUpdateButtonClickedMethod();
    void MoreInformationButtonClickedMethod();
    void DownloadStartedMethod();
    void DownloadFailedMethod(const QString& message);
    void DownloadCompleteMethod();
    void InstallationFailedMethod(const QString& message);
    void InstallationStartedMethod();
    void InstallationCompleteMethod(const QString& installedFolder);
    void ExtractStartedMethod();
    void ExtractCompleteMethod();
    void ExtractFailedMethod(const QString& message);
    // The two checks of an archive: its MD5 against the feed's digest, and its signature against
    // the shipped key; each logs what it expected and what it found in its own words.
    enum UpdateCheck { ChecksumCheck, SignatureCheck };
    void InvalidSignatureMethod(const QString& computedSignature, const QString& expectedSignature,
                                UpdateCheck check);
    void InstallationCancelledMethod();

    // The stored keys: read from and written whole to the updater's preference file.
    void LoadUpvanePreferences();
    void SaveUpvanePreferences();

    // The HTTP answers to the feed request.
    void Event_PageReceived(const QUrl& url, int httpStatus, const QByteArray& content);
    void Event_Error(int code);

    // The running program's name (its executable's file name without ".debug") and its
    // application folder (the executable's folder's parent), from the updater's services.
    static QString applicationName();
    static QString applicationFolder();
    // The updater's preference file.
    static QString preferencesFile();

    // The checker whose feed request is pending, or nullptr.
    static Upvane* pendingCheck();
    // Ends this checker's pending feed request without an outcome: a user's check replaces it.
    void abandonCheck();

    UPVANE_TEXTS(UPVANE_DECLARE_TEXT)

signals:
    void CheckFailed(const QString& message);
    void CheckCompleted(bool updateAvailable, const QString& currentVersion,
                        const QString& newestVersion, bool skipped);
    void CheckCancelled();
    void DownloadCancelled();
    void DownloadComplete();
    void DownloadFailed(const QString& message);
    void DownloadStarted();
    void CheckStarted();
    void InstallationStarted();
    void InstallationFailed(const QString& message);
    void InstallationComplete(const QString& newestVersion);
    void SkipVersionButtonClicked(const QString& newestVersion);
    void RemindMeLaterButtonClicked(const QString& newestVersion);
    void MoreInformationButtonClicked(const QString& newestVersion);
    void InstallUpdateButtonClicked(const QString& newestVersion);
    void ExtractComplete();
    void ExtractStarted();
    void ExtractFailed(const QString& message);
    void InvalidSignature(const QString& computedSignature, const QString& expectedSignature);
    void InstallationCancelled();

private:
    Upvane();
    static updater::Record GetApplicationInfo(const QByteArray& entry);
    void ContinueCheck();
    bool UpdateIsAvailable();
    void CompareVersionsAndDisplayResult();
    void CheckFailedMethod(const QString& message);
    void DisplayNotification(const QString& title, const QString& message, const QString& url);
    // Failure routing: closes the progress window, shows title, two line ends and text.
    void fail(const QString& title, const QString& text);
    void endRequest();

    QNetworkAccessManager* m_net = nullptr;
    QPointer<updater::WebGet> m_feed;
    QSharedPointer<Upvane> m_keptByRequest;
};

namespace updater {
// Writes a line to the system log (through the services).
void logNotice(const QString& line);
void logError(const QString& line);
// Opens `url` in the browser when it is an http or https address; logs and drops any other.
void openInBrowser(const QString& url);
// The MD5 digest of title followed by message, the notification's signature.
QString notificationSignature(const QString& title, const QString& message);
} // namespace updater
