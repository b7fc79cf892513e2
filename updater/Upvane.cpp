/*
 * Runs an update check from the feed request to its outcome and reports each later step of an
 * update. CheckForUpdates sends the request; the page's handler picks this program's entry,
 * ContinueCheck narrows it to one platform, and CompareVersionsAndDisplayResult shows a
 * notification, opens the update dialog or reports that nothing is newer. The dialog and the
 * progress window then call back into the outcome methods, which log, tell the user and emit
 * events. ApplicationInfo carries the result between these steps, and the stored preferences
 * remember what the user skipped or ignored. While its request is out the checker holds a
 * reference to itself, so a handler that ends the request takes its own reference first.
 */
#include "updater/Upvane.h"

#include "platform/fw/Dialog.h"
#include "platform/paths/AppPaths.h"
#include "platform/update/SystemLog.h"
#include "updater/Feed.h"
#include "updater/PreferenceLines.h"
#include "updater/UpdaterServices.h"
#include "updater/UpvaneDialog.h"
#include "updater/UpvaneProgress.h"
#include "updater/WebGet.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSaveFile>

// Turns each row of UPVANE_TEXTS into the body of a member function that looks its text up by key
// and hands over the English wording. The row kErrorTitle, for instance, becomes
// Upvane::kErrorTitle with the key "Upvane.kErrorTitle", so renaming a row also changes the key it
// is looked up by.
#define UPVANE_DEFINE_TEXT(name, english)                                                          \
    QString Upvane::name(const QString& lang) {                                                    \
        return updater::keyedText("Upvane." #name, english, lang);                                 \
    }
UPVANE_TEXTS(UPVANE_DEFINE_TEXT)
#undef UPVANE_DEFINE_TEXT

namespace updater {

// The services are asked for at each call and not kept, so a log function replaced by a test takes
// effect at once.
void logNotice(const QString& line) {
    services().log(platform::update::LogNotice, line);
}
void logError(const QString& line) {
    services().log(platform::update::LogError, line);
}

void openInBrowser(const QString& url) {
    const QUrl address(url);
    // The refused address is left out of the log line; only the fact of the refusal is written.
    if (isWebAddress(address))
        services().openUrl(address);
    else
        logError(QStringLiteral("update refused to open an address that is not http or https."));
}

// The digest is taken over the UTF-8 bytes and written as 32 hexadecimal digits. This text is what
// the preference file keeps for an ignored notification, so computing it in another way would
// bring back notifications that users have already dismissed.
QString notificationSignature(const QString& title, const QString& message) {
    return QString::fromLatin1(
        QCryptographicHash::hash((title + message).toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace updater

using namespace updater;

namespace {

// Checkers whose feed request is out.
QList<Upvane*>& pendingCheckers() {
    // Holds plain pointers in the order the checks were started and owns nothing. An entry must
    // therefore be gone before its checker is: endRequest removes it, and the destructor does so
    // again.
    static QList<Upvane*> list;
    return list;
}

QString messageText(const QString& title, const QString& text) {
    return forDisplay(title + QStringLiteral("\n\n") + text);
}

} // namespace

// The constructor is private, so a checker is made here and sharedFromThis has a shared pointer to
// work from. The deleter is deleteLater because the last holder may let go inside one of the
// checker's own handlers or signals; the object then goes when control is back in the event loop.
QSharedPointer<Upvane> Upvane::create() {
    return QSharedPointer<Upvane>(new Upvane, &QObject::deleteLater);
}

Upvane::Upvane() {
    logNotice(QStringLiteral("update system initialization started (Upvane 1.0b34)."));
    m_net = new QNetworkAccessManager(this);
    // Reads the file through applicationName and so through the services: a test has to replace
    // them before it creates a checker.
    LoadUpvanePreferences();
    const QPixmap icon(applicationFolder() + QStringLiteral("/Resources/Trovala48.png"));
    // A picture that is missing or unreadable leaves ApplicationIcon null. Otherwise it is fitted
    // into 64 by 64, the size of the dialog's icon label, with its proportions kept.
    if (!icon.isNull())
        ApplicationIcon = icon.scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    logNotice(QStringLiteral("update system initialization completed."));
}

Upvane::~Upvane() {
    pendingCheckers().removeAll(this);
}

QString Upvane::applicationName() {
    return QFileInfo(services().executableFile).fileName().remove(QStringLiteral(".debug"));
}

// Goes up two levels: /opt/app/bin/prog gives /opt/app/bin, and that path, taken as a file in its
// turn, gives /opt/app.
QString Upvane::applicationFolder() {
    return QFileInfo(QFileInfo(services().executableFile).absolutePath()).absolutePath();
}

// Empty when there is no preferences folder. Loading then leaves the record empty and saving does
// nothing.
QString Upvane::preferencesFile() {
    const QString folder = platform::paths::preferencesFolder();
    return folder.isEmpty()
               ? QString()
               : folder + QLatin1Char('/') + applicationName() + QStringLiteral("_Upvane");
}

// With several requests out this is the one started first.
Upvane* Upvane::pendingCheck() {
    return pendingCheckers().isEmpty() ? nullptr : pendingCheckers().first();
}

// Emits no event, unlike CheckCancelledMethod, so listeners hear nothing more of this check.
void Upvane::abandonCheck() {
    const QSharedPointer<Upvane> self = sharedFromThis();
    endRequest();
    logNotice(QStringLiteral("update check given up for the user's check."));
}

void Upvane::CheckForUpdates() {
    logNotice(QStringLiteral("update check started."));
    // A silent check opens no window. The progress window is handed a shared pointer, so that it
    // can report a cancel back to this checker.
    if (UpvaneProgress* progress = SilentMode ? nullptr : win::UpvaneProgress())
        progress->ShowWithMode(UpvaneProgress::ModeChecking, sharedFromThis());
    m_feed = WebGet::start(m_net, QUrl(AppCastURL), this);
    pendingCheckers().append(this);
    // The checker now holds itself, so the caller may drop its pointer while the request is out.
    // Only endRequest breaks this circle; a new way of ending the request that left it out would
    // keep the object alive for good.
    m_keptByRequest = sharedFromThis();
    // The signals are connected once start has returned, so one emitted inside start would not be
    // heard.
    connect(m_feed, &WebGet::pageReceived, this, &Upvane::Event_PageReceived);
    connect(m_feed, &WebGet::failed, this, &Upvane::Event_Error);
    emit CheckStarted();
}

// Takes back everything CheckForUpdates set up: the request, the place in the list and the
// checker's hold on itself. A second call finds nothing left and does no harm. The caller needs
// its own shared pointer if it goes on using the object.
void Upvane::endRequest() {
    if (m_feed) {
        m_feed->abandon();
        m_feed = nullptr;
    }
    pendingCheckers().removeAll(this);
    // The request's hold ends; the handler that called this keeps its own until it returns.
    m_keptByRequest.reset();
}

void Upvane::Event_PageReceived(const QUrl&, int, const QByteArray& content) {
    // After endRequest this may be the last reference. Without it sharedFromThis would give null
    // further down, where the update dialog is to receive the checker.
    const QSharedPointer<Upvane> self = sharedFromThis();
    endRequest();
    // A view into content, not a copy. The entries found below are views into the same bytes, so
    // content has to stay unchanged until the loop is done.
    const std::string_view doc(content.constData(), size_t(content.size()));
    // The answer is judged by its content; the HTTP status is not read here. A page without the
    // feed's root ends the check as failed before any entry is looked for.
    if (!feed::beginsWithRoot(doc)) {
        logError(
            QStringLiteral("update check failed. Invalid AppCast data returned by the server."));
        CheckFailedMethod(QStringLiteral("Invalid AppCast data returned by the server."));
        return;
    }
    const QString name = applicationName();
    bool found = false;
    // Only an entry's name is read until one matches: a feed of many entries is read in one
    // pass, never a whole record per entry.
    for (const std::string_view entry : feed::entries(doc)) {
        // The first row of kFields has to stay the name's tag, since the value read here is
        // compared with the program's name.
        const std::string_view entryName = feed::fieldValue(entry, feed::kFields[0].tag);
        // An entry without a name is passed over, and case does not matter. The first match wins,
        // so a second entry of the same name further down is not read.
        if (!entryName.empty() && QString::fromUtf8(entryName.data(), qsizetype(entryName.size()))
                                          .compare(name, Qt::CaseInsensitive) == 0) {
            ApplicationInfo = GetApplicationInfo(QByteArray(entry.data(), qsizetype(entry.size())));
            found = true;
            break;
        }
    }
    if (found) {
        ContinueCheck();
        return;
    }
    logError(QStringLiteral("update check failed. No AppCast data returned by the server."));
    CheckFailedMethod(QStringLiteral("No AppCast data returned by the server."));
}

void Upvane::Event_Error(int code) {
    const QSharedPointer<Upvane> self = sharedFromThis();
    endRequest();
    logError(QStringLiteral("update check failed. Socket error code %1.").arg(code));
    CheckFailedMethod(QStringLiteral("Socket error code %1.").arg(code));
}

// Copies the fields out of the entry's bytes as UTF-8 text, so the record stays valid after the
// page is gone. The keys still carry their platform in front, as in IntelVersion.
Record Upvane::GetApplicationInfo(const QByteArray& entry) {
    Record r;
    for (const auto& [key, value] :
         feed::applicationInfo(std::string_view(entry.constData(), size_t(entry.size()))))
        r.set(QString::fromStdString(key),
              QString::fromUtf8(value.data(), qsizetype(value.size())));
    return r;
}

// Chooses the platform and replaces the entry record with a smaller one whose keys no longer name
// it. Intel comes first: an entry with IntelVersion 2.1.0 and UBVersion 2.0.5 gives Platform
// "Intel" and NewestVersion "2.1.0". UB is taken when IntelVersion is empty, and with both empty
// the check fails.
void Upvane::ContinueCheck() {
    QString platform = QStringLiteral("None");
    const QString current = QStringLiteral("%1.%2.%3")
                                .arg(services().majorVersion)
                                .arg(services().minorVersion)
                                .arg(services().bugVersion);
    if (!ApplicationInfo.value(QStringLiteral("IntelVersion")).isEmpty())
        platform = QStringLiteral("Intel");
    else if (!ApplicationInfo.value(QStringLiteral("UBVersion")).isEmpty())
        platform = QStringLiteral("UB");
    if (platform == QLatin1String("None")) {
        logError(QStringLiteral("update check failed. No AppCast data returned by the server for "
                                "the current platform."));
        CheckFailedMethod(
            QStringLiteral("No AppCast data returned by the server for the current platform."));
        return;
    }
    const Record entry = ApplicationInfo;
    Record r;
    r.set(QStringLiteral("Name"), entry.value(QStringLiteral("Name")));
    r.set(QStringLiteral("NewestVersion"), entry.value(platform + QStringLiteral("Version")));
    r.set(QStringLiteral("CurrentVersion"), current);
    // The platform is put in front for reading and left off for storing: with Intel,
    // IntelDownloadURL becomes DownloadURL. The later steps and the dialog use the short keys, so
    // they need not know which platform was chosen.
    for (const char* key : {"WebpageURL", "ReleasenotesURL", "DownloadURL", "ArchiveMD5",
                            "NotificationTitle", "NotificationMessage", "NotificationURL"})
        r.set(QLatin1String(key), entry.value(platform + QLatin1String(key)));
    r.set(QStringLiteral("Platform"), platform);
    ApplicationInfo = r;
    CompareVersionsAndDisplayResult();
}

// Does more than compare: for a check the user started it also closes the progress window, so that
// window is gone before the dialog or the message about the result appears.
bool Upvane::UpdateIsAvailable() {
    const QByteArray newest = ApplicationInfo.value(QStringLiteral("NewestVersion")).toUtf8();
    const feed::Version offered =
        feed::parseVersion(std::string_view(newest.constData(), size_t(newest.size())));
    const feed::Version running{services().majorVersion, services().minorVersion,
                                services().bugVersion};
    const bool newer = feed::isNewer(offered, running);
    if (!SilentMode) UpvaneProgress::closeShared();
    return newer;
}

// Runs in two parts. A silent check first looks for a notification, whether or not there is a
// newer version; then the versions are compared, and the three ways out each emit CheckCompleted
// once.
void Upvane::CompareVersionsAndDisplayResult() {
    if (SilentMode && CheckForNotificationsInSilentMode) {
        logNotice(QStringLiteral("notification check started."));
        const QString title = ApplicationInfo.value(QStringLiteral("NotificationTitle"));
        const QString message = ApplicationInfo.value(QStringLiteral("NotificationMessage"));
        const QString url = ApplicationInfo.value(QStringLiteral("NotificationURL"));
        const QString ignoredKey = QStringLiteral("ignored_notification_signature");
        // Both parts are needed: a title without a message, or the reverse, counts as no
        // notification.
        if (title.isEmpty() || message.isEmpty()) {
            logNotice(QStringLiteral("notification check completed. No notification found."));
        } else if (UpvanePreferences.contains(ignoredKey)) {
            // A signature that differs means the feed now carries another notification than the
            // ignored one. The old signature is dropped and the new notification shown, so
            // ignoring one does not silence the next.
            if (notificationSignature(title, message)
                    .compare(UpvanePreferences.value(ignoredKey), Qt::CaseInsensitive) != 0) {
                UpvanePreferences.remove(ignoredKey);
                SaveUpvanePreferences();
                logNotice(QStringLiteral("notification check completed. Notification found."));
                DisplayNotification(title, message, url);
            } else {
                logNotice(QStringLiteral(
                    "notification check completed. Notification found but ignored by user."));
            }
        } else {
            logNotice(QStringLiteral("notification check completed. Notification found."));
            DisplayNotification(title, message, url);
        }
    }

    const QString current = ApplicationInfo.value(QStringLiteral("CurrentVersion"));
    const QString newest = ApplicationInfo.value(QStringLiteral("NewestVersion"));
    const QString skippedKey = QStringLiteral("skipped_version");
    const QString skipped = UpvanePreferences.value(skippedKey);

    if (UpdateIsAvailable()) {
        const bool isSkipped = newest.compare(skipped, Qt::CaseInsensitive) == 0;
        // Skipping holds back silent checks only. A user who asks for a check is offered the
        // skipped version again.
        if (isSkipped && AllowVersionSkip && SilentMode) {
            logNotice(
                QStringLiteral(
                    "update check completed. Update to version %1 available but skipped by user.")
                    .arg(newest));
            emit CheckCompleted(true, current, newest, true);
            return;
        }
        // Forgets a skip that no longer applies. With 2.1.0 skipped and 2.2.0 in the feed, the
        // entry is removed and 2.2.0 offered. If the feed still says 2.1.0 and the user asked for
        // the check, the entry stays, so later silent checks keep quiet about it.
        if ((!isSkipped || !AllowVersionSkip) && UpvanePreferences.contains(skippedKey)) {
            UpvanePreferences.remove(skippedKey);
            SaveUpvanePreferences();
        }
        logNotice(
            QStringLiteral("update check completed. Update to version %1 available.").arg(newest));
        // The dialog keeps the shared pointer it is given, which holds the checker alive after the
        // page's handler has returned.
        if (UpvaneDialog* dialog = win::UpvaneDialog()) dialog->ShowFromObject(sharedFromThis());
        emit CheckCompleted(true, current, newest, false);
        return;
    }
    logNotice(QStringLiteral("update check completed. No update available."));
    if (!SilentMode)
        fw::MsgBox(forDisplay(kNoUpdateAvailableDialogTitle() + QStringLiteral("\n\n") +
                              ApplicationInfo.value(QStringLiteral("Name")) + QLatin1Char(' ') +
                              current + QLatin1Char(' ') + kNoUpdateAvailableDialogMessage()));
    emit CheckCompleted(false, current, newest, false);
}

// The precise cause goes to listeners through the event, while the user reads a general text. A
// silent check shows nothing at all.
void Upvane::CheckFailedMethod(const QString& message) {
    if (!SilentMode) {
        UpvaneProgress::closeShared();
        fw::MsgBox(messageText(kErrorTitle(), kCheckErrorMessage()));
    }
    emit CheckFailed(message);
}

// Does not look at SilentMode, unlike CheckFailedMethod: download, extraction and installation
// follow a press of the dialog's install button, so the user is waiting for an answer even if the
// check was silent.
void Upvane::fail(const QString& title, const QString& text) {
    UpvaneProgress::closeShared();
    fw::MsgBox(messageText(title, text));
}

void Upvane::CheckCancelledMethod() {
    const QSharedPointer<Upvane> self = sharedFromThis();
    endRequest();
    logNotice(QStringLiteral("update check cancelled by user."));
    emit CheckCancelled();
}

void Upvane::DownloadCancelledMethod() {
    logNotice(QStringLiteral("update download cancelled by user."));
    emit DownloadCancelled();
}

// Stores the offered version under the key that CompareVersionsAndDisplayResult reads, and saves
// at once so that the choice outlasts this run.
void Upvane::SkipVersionButtonClickedMethod() {
    UpvanePreferences.set(QStringLiteral("skipped_version"),
                          ApplicationInfo.value(QStringLiteral("NewestVersion")));
    SaveUpvanePreferences();
    logNotice(QStringLiteral("update skipped by user."));
    emit SkipVersionButtonClicked(ApplicationInfo.value(QStringLiteral("NewestVersion")));
}

// Nothing is stored, so the next check offers the same version again.
void Upvane::RemindMeLaterButtonClickedMethod() {
    logNotice(QStringLiteral("update ignored by user."));
    emit RemindMeLaterButtonClicked(ApplicationInfo.value(QStringLiteral("NewestVersion")));
}

void Upvane::InstallUpdateButtonClickedMethod() {
    emit InstallUpdateButtonClicked(ApplicationInfo.value(QStringLiteral("NewestVersion")));
}

void Upvane::MoreInformationButtonClickedMethod() {
    emit MoreInformationButtonClicked(ApplicationInfo.value(QStringLiteral("NewestVersion")));
}

void Upvane::DownloadStartedMethod() {
    logNotice(QStringLiteral("update download started."));
    emit DownloadStarted();
}

void Upvane::DownloadFailedMethod(const QString& message) {
    fail(kErrorTitle(), kDownloadErrorMessage());
    emit DownloadFailed(message);
}

void Upvane::DownloadCompleteMethod() {
    logNotice(QStringLiteral("update download completed."));
    emit DownloadComplete();
}

void Upvane::InstallationFailedMethod(const QString& message) {
    fail(kErrorTitle(), kInstallErrorMessage());
    emit InstallationFailed(message);
}

void Upvane::InstallationStartedMethod() {
    logNotice(QStringLiteral("update installation started."));
    emit InstallationStarted();
}

// The program to start is the running executable's file name inside the new folder: /opt/app and
// prog give /opt/app/bin/prog. The full file name is used, not applicationName, so a ".debug" in
// it is kept.
void Upvane::InstallationCompleteMethod(const QString& installedFolder) {
    UpvaneProgress::closeShared();
    logNotice(QStringLiteral("update installation completed."));
    emit InstallationComplete(ApplicationInfo.value(QStringLiteral("NewestVersion")));
    // The new program starts once this process has ended; it ends through the normal quit, so
    // the preferences are saved and no other process is touched.
    const QString executable =
        installedFolder + QStringLiteral("/bin/") + QFileInfo(services().executableFile).fileName();
    // The start is arranged before quitting because it waits for this process to end. If it cannot
    // be arranged the program goes on running, and the user is not left with nothing open.
    if (services().relaunch(services().pid, executable))
        services().quit();
    else
        logError(
            QStringLiteral("update relaunch failed. The new version starts at the next launch."));
}

void Upvane::ExtractStartedMethod() {
    logNotice(QStringLiteral("update extraction started."));
    emit ExtractStarted();
}

void Upvane::ExtractCompleteMethod() {
    logNotice(QStringLiteral("update extraction completed."));
    emit ExtractComplete();
}

void Upvane::ExtractFailedMethod(const QString& message) {
    fail(kErrorTitle(), kExtractErrorMessage());
    emit ExtractFailed(message);
}

void Upvane::InvalidSignatureMethod(const QString& computedSignature,
                                    const QString& expectedSignature, UpdateCheck check) {
    UpvaneProgress::closeShared();
    // The arguments mean different things in the two checks. For the checksum both are MD5
    // digests. For the signature the expected one names the key and the computed one is the
    // signature that came, and either may be empty; the log then says so in words. The user sees
    // the same message in both cases.
    if (check == ChecksumCheck)
        logError(QStringLiteral("update checksum check failed. Expected MD5 %1 but got %2.")
                     .arg(expectedSignature, computedSignature));
    else
        logError(QStringLiteral("update signature check failed. Expected a signature by the key "
                                "%1 but got %2.")
                     .arg(expectedSignature.isEmpty() ? QStringLiteral("(none can be read)")
                                                      : expectedSignature,
                          computedSignature.isEmpty()
                              ? QStringLiteral("none")
                              : QStringLiteral("one it does not verify: ") + computedSignature));
    fw::MsgBox(messageText(kErrorTitle(), kInvalidSignatureErrorMessage()));
    emit InvalidSignature(computedSignature, expectedSignature);
}

void Upvane::InstallationCancelledMethod() {
    UpvaneProgress::closeShared();
    logNotice(QStringLiteral("update installation cancelled. Authorization failed."));
    fw::MsgBox(messageText(kInstallCancelledTitle(), kInstallCancelledMessage()));
    emit InstallationCancelled();
}

void Upvane::DisplayNotification(const QString& title, const QString& message, const QString& url) {
    fw::MessageDialog d;
    d.Message = title;
    d.Explanation = forDisplay(message);
    d.AlternateActionButton.Caption = kDontShowAgainCaption();
    d.AlternateActionButton.Visible = true;
    if (!url.isEmpty()) {
        d.CancelButton.Caption = kMoreInformationCaption();
        d.CancelButton.Visible = true;
    }
    d.ActionButton.Caption = kOKCaption();
    d.ActionButton.Visible = true;
    // The answer is compared by address with d's own buttons. Pressing OK stores nothing, so the
    // notification is shown again at the next silent check; the cancel button serves as the way to
    // more information and counts only when there is an address.
    const fw::MessageDialogButton* pressed = d.ShowModal();
    if (pressed == &d.AlternateActionButton) {
        UpvanePreferences.set(QStringLiteral("ignored_notification_signature"),
                              notificationSignature(title, message));
        SaveUpvanePreferences();
    } else if (pressed == &d.CancelButton && !url.isEmpty()) {
        openInBrowser(url);
    }
}

void Upvane::LoadUpvanePreferences() {
    // Starts from an empty record, so a missing or unreadable file means no stored keys, and
    // changes not yet saved are lost by loading again.
    UpvanePreferences = Record();
    QFile file(preferencesFile());
    if (preferencesFile().isEmpty() || !file.open(QIODevice::ReadOnly)) return;
    const QByteArray content = file.readAll();
    for (const auto& [key, value] :
         preflines::read(std::string_view(content.constData(), size_t(content.size()))))
        UpvanePreferences.set(QString::fromStdString(key), QString::fromStdString(value));
}

void Upvane::SaveUpvanePreferences() {
    if (preferencesFile().isEmpty()) return;
    // QSaveFile writes to a temporary file beside the real one, so a save that breaks off halfway
    // leaves the earlier preferences whole.
    QSaveFile file(preferencesFile());
    if (!file.open(QIODevice::WriteOnly)) return;
    // The file is written anew from the record, which is how a removed key disappears from it.
    for (const QString& key : UpvanePreferences.keys()) {
        const QByteArray k = key.toUtf8();
        const QByteArray v = UpvanePreferences.value(key).toUtf8();
        const std::string line =
            preflines::writeLine(std::string_view(k.constData(), size_t(k.size())),
                                 std::string_view(v.constData(), size_t(v.size())));
        file.write(line.data(), qint64(line.size()));
    }
    // Only here does the new content take the old file's place; leaving the function without it
    // would discard what was written.
    file.commit();
}
