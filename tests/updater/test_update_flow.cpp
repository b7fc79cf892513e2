// The whole update on this machine, from the feed on a local HTTP server through the install
// helper to the relaunch, and each way it can fail.
#include "UpdaterTestSupport.h"

#include <QNetworkReply>
#include <QProgressBar>

namespace {

const QString kCheckError =
    QStringLiteral("An error occurred\n\nAn error occurred while checking for updates.\nPlease "
                   "contact the developer. Thank you.");
const QString kDownloadError =
    QStringLiteral("An error occurred\n\nAn error occurred while downloading the update.\nPlease "
                   "contact the developer. Thank you.");
const QString kExtractError =
    QStringLiteral("An error occurred\n\nAn error occurred while extracting the update.\nPlease "
                   "contact the developer. Thank you.");
const QString kInstallError =
    QStringLiteral("An error occurred\n\nAn error occurred while installing the update.\nPlease "
                   "contact the developer. Thank you.");
const QString kSignatureError =
    QStringLiteral("An error occurred\n\nAn error occurred while extracting the update. The "
                   "calculated signature and the "
                   "expected signature differ.\nPlease contact the developer. Thank you.");
const QString kCancelled = QStringLiteral("Installation cancelled\n\nThe installation of the "
                                          "update has been cancelled because you did not identify "
                                          "yourself as a user with administrator rights.");

} // namespace

TEST_F(UpdateFixture, WholeUpdateThroughTheRelaunch) {
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000))
        << lines().join('\n').toStdString();
    UpvaneDialog* d = openDialog();
    EXPECT_EQ(d->windowTitle(), "Software Update");
    EXPECT_EQ(d->lblSubtitle->text(), "A new version of Trovala is available!");
    EXPECT_EQ(d->lblDescription->text(), "Trovala 9.9.9 is now available--you have version 1.0.0. "
                                         "Would you like to download it now?");
    EXPECT_EQ(d->pbInstallUpdate->text(), "Install Update");
    EXPECT_FALSE(d->pbSkipThisVersion->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([d] { return d->InitialReleasenotesLoaded(); }, 15000));
    EXPECT_TRUE(d->hvReleasenotes->toPlainText().contains("What is new"));

    d->pbInstallUpdate->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return readyToInstall(); }, 15000))
        << lines().join('\n').toStdString();
    UpvaneProgress* p = UpvaneProgress::openShared();
    EXPECT_EQ(p->windowTitle(), " trovala");
    EXPECT_EQ(p->lblSubtitle->text(), "Ready to Install");
    EXPECT_EQ(p->pbCancel->text(), "Install and Relaunch");
    EXPECT_EQ(p->pbCancel->geometry(), QRect(214, 67, 150, 20));
    EXPECT_EQ(p->pbProgress->maximum(), 1);
    // Downloads go into a folder closed to everyone else; the archive is gone once unpacked.
    EXPECT_EQ(QFile::permissions(root + "/cache/Trovala/update") & 0x0777,
              QFileDevice::Permissions(0x0700));
    EXPECT_FALSE(QFile::exists(root + "/cache/Trovala/update/Trovala-9.9.9.zip"));

    p->pbCancel->click();
    ASSERT_TRUE(quitCalled) << messages.join('\n').toStdString()
                            << lines().join('\n').toStdString();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(readFile(installed + "/Resources/new.txt"), "new");
    EXPECT_FALSE(QFile::exists(installed + "/Resources/old.txt"));
    EXPECT_EQ(readFile(root + "/Trash/files/Trovala (1.0.0)/Resources/old.txt"), "old");
    EXPECT_TRUE(
        readFile(root + "/Trash/info/Trovala (1.0.0).trashinfo").startsWith("[Trash Info]\nPath="));
    EXPECT_EQ(QFileInfo(installed + "/Resources/notes-link").symLinkTarget(),
              installed + "/Resources/new.txt");
    // The new program starts once the old process has ended.
    EXPECT_EQ(relaunchedWith, installed + "/bin/trovala");
    // The probe creates its file before it writes its line: the line is waited for whole.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return readFile(root + "/relaunched").endsWith('\n'); }, 15000));
    EXPECT_EQ(readFile(root + "/relaunched"), (installed + "/bin/trovala\n").toUtf8());

    const QStringList expected = {
        "update system initialization started (Upvane 1.0b34).",
        "update system initialization completed.",
        "update check started.",
        "update check completed. Update to version 9.9.9 available.",
        "update download started.",
        "update download completed.",
        "update extraction started.",
        "update extraction completed.",
        "update installation started.",
        "update installation completed.",
    };
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(server.requests.first(), "/Trovala_AppCast");
}

TEST_F(UpdateFixture, AProgramRunUnderAnotherNameIsUpdatedUnderThatName) {
    ASSERT_TRUE(QFile::rename(installed + "/bin/trovala", installed + "/bin/trovala.debug"));
    updater::services().executableFile = installed + "/bin/trovala.debug";
    QList<ZipItem> items = goodApp();
    items[0].name = "Trovala/bin/trovala.debug";
    publish(items, true);
    runUpdate();
    ASSERT_TRUE(quitCalled) << messages.join('\n').toStdString()
                            << lines().join('\n').toStdString();
    EXPECT_EQ(readFile(installed + "/Resources/new.txt"), "new");
    EXPECT_EQ(relaunchedWith, installed + "/bin/trovala.debug");
}

TEST_F(UpdateFixture, TheOldVersionOverwritesNothingInTheTrash) {
    ASSERT_TRUE(writeFile(root + "/Trash/files/Trovala (1.0.0)/keep.txt", "kept"));
    runUpdate();
    ASSERT_TRUE(quitCalled) << messages.join('\n').toStdString();
    EXPECT_EQ(readFile(root + "/Trash/files/Trovala (1.0.0)/keep.txt"), "kept");
    EXPECT_EQ(readFile(root + "/Trash/files/Trovala (1.0.0) 2/Resources/old.txt"), "old");
    EXPECT_TRUE(QFile::exists(root + "/Trash/info/Trovala (1.0.0) 2.trashinfo"));
}

TEST_F(UpdateFixture, ASecondCheckWhileOneRunsOnlyBringsItForward) {
    server.route("/Trovala_AppCast", {200, {}, {}, Route::NeverAnswer});
    GlobalMethods::CheckUpdate(true);
    GlobalMethods::CheckUpdate(true);
    (void)QTest::qWaitFor([this] { return !messages.isEmpty(); }, 15000);
    EXPECT_EQ(server.requests.count("/Trovala_AppCast"), 1);
    EXPECT_EQ(messages, QStringList{kCheckError});
}

TEST_F(UpdateFixture, AUsersCheckReplacesASilentOneStillWaiting) {
    server.route("/Trovala_AppCast", {200, {}, {}, Route::NeverAnswer});
    GlobalMethods::CheckUpdate(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.requests.isEmpty(); }, 15000));
    publish(goodApp(), true);
    GlobalMethods::CheckUpdate(true);
    ASSERT_NE(UpvaneProgress::openShared(), nullptr);
    EXPECT_EQ(UpvaneProgress::openShared()->DisplayMode(), UpvaneProgress::ModeChecking);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    EXPECT_EQ(server.requests.count("/Trovala_AppCast"), 2);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UpdateFixture, CancelWhileDownloadingRemovesThePartialArchive) {
    server.route("/Trovala-9.9.9.zip", {200, QByteArray(300000, 'z'), {}, Route::NeverAnswer});
    UpvaneProgress* p = startDownload();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->DisplayMode(), UpvaneProgress::ModeDownloading);
    const QString zipFile = p->ZipFile();
    EXPECT_TRUE(QFile::exists(zipFile));
    p->pbCancel->click();
    EXPECT_FALSE(QFile::exists(zipFile));
    EXPECT_TRUE(logged("update download cancelled by user."));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(UpdateFixture, TheArchiveReachesItsFileThroughABoundedBuffer) {
    // 6 MiB of 24 MiB announced, then the server falls silent: nothing ends the reply early.
    updater::services().maxArchiveBytes = qint64(32) << 20;
    server.route("/Trovala-9.9.9.zip", {200, QByteArray(12 << 20, 'z'), {}, Route::StallMidway});
    UpvaneProgress* p = startDownload();
    ASSERT_NE(p, nullptr);
    const QList<QNetworkReply*> replies = p->findChildren<QNetworkReply*>();
    ASSERT_EQ(replies.size(), 1);
    EXPECT_EQ(replies.first()->readBufferSize(), updater::kArchiveReadBufferBytes);
    // Every progress step writes what the reply held: never more than its bound.
    qint64 written = 0;
    qint64 largestStep = 0;
    QObject::connect(p->pbProgress, &QProgressBar::valueChanged, p, [&](int value) {
        largestStep = std::max(largestStep, value - written);
        written = value;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return written == 6 << 20; }, 15000))
        << written << " " << lines().join('\n').toStdString();
    EXPECT_LE(largestStep, updater::kArchiveReadBufferBytes);
    p->pbCancel->click();
}

// A reply the download does not read on (one that points elsewhere, one refused by its headers)
// ends within its own header step, as the step's handler returns.
TEST_F(UpdateFixture, TheHeaderStepEndsAReplyItDoesNotReadOnAtOnce) {
    const struct {
        const char* name;
        Route route;
        bool refused;
    } cases[] = {
        {"points elsewhere", {302, {}, {{"Location", "/elsewhere.zip"}}, Route::Answer}, false},
        {"refused status", {404, QByteArray(4000, 'n'), {}, Route::StallMidway}, true},
        {"announced larger than allowed",
         {200, QByteArray(2 << 20, 'z'), {}, Route::StallMidway},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        server.route("/elsewhere.zip", {200, zip, {}, Route::Answer});
        server.route("/Trovala-9.9.9.zip", c.route);
        UpvaneProgress* p = startDownload();
        ASSERT_NE(p, nullptr);
        const QList<QNetworkReply*> replies = p->findChildren<QNetworkReply*>();
        ASSERT_EQ(replies.size(), 1);
        QNetworkReply* first = replies.first();
        // Connected after the download's own handler: it sees the reply as that handler left it.
        int headerSteps = 0;
        bool endedInIt = false;
        const QMetaObject::Connection seen =
            QObject::connect(first, &QNetworkReply::metaDataChanged, first, [&, first] {
                if (headerSteps++ == 0) endedInIt = first->isFinished();
            });
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return readyToInstall() || !messages.isEmpty(); }, 15000));
        EXPECT_EQ(headerSteps, 1);
        EXPECT_TRUE(endedInIt);
        EXPECT_EQ(readyToInstall(), !c.refused) << messages.join('\n').toStdString();
        EXPECT_EQ(messages, c.refused ? QStringList{kDownloadError} : QStringList{});
        QObject::disconnect(seen);
        UpvaneProgress::closeShared();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(UpdateFixture, AVeryLongVersionStaysInsideTheDialog) {
    setFeed(feedText(QString(10000, '7'), md5));
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    UpvaneDialog* d = openDialog();
    EXPECT_TRUE(d->lblDescription->text().startsWith("Trovala " + QString(20, '7') + QChar(0x2026) +
                                                     QString(19, '7') + " is now available"));
    for (const QLabel* l : {d->lblSubtitle, d->lblDescription})
        for (const QString& word : l->text().split(' '))
            EXPECT_LE(l->fontMetrics().horizontalAdvance(word), l->width()) << word.toStdString();
    const QString shots = qEnvironmentVariable("TROVALA_SHOTS_DIR");
    if (!shots.isEmpty()) d->grab().save(QDir(shots).filePath("update-dialog-long-version.png"));
}

TEST_F(UpdateFixture, DialogButtonsAndKeys) {
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    UpvaneDialog* d = openDialog();
    EXPECT_EQ(d->content()->minimumSize(), QSize(586, 369));
    d->resize(700, 500);
    EXPECT_EQ(d->pbInstallUpdate->geometry().topLeft(), QPoint(439 + 114, 329 + 131));
    EXPECT_EQ(d->pbSkipThisVersion->geometry().topLeft(), QPoint(108, 329 + 131));
    EXPECT_EQ(d->hvReleasenotes->geometry().size(), QSize(456 + 114, 210 + 131));

    // Escape presses nothing; links in loaded notes go to the browser, not the viewer.
    QTest::keyClick(d, Qt::Key_Escape);
    EXPECT_TRUE(dialogUp());
    ASSERT_TRUE(QTest::qWaitFor([d] { return d->InitialReleasenotesLoaded(); }, 15000));
    EXPECT_TRUE(d->hvReleasenotes_CancelLoad(QUrl("http://example.org/x")));
    EXPECT_TRUE(d->hvReleasenotes_CancelLoad(QUrl("file:///etc/passwd")));
    EXPECT_EQ(opened, QList<QUrl>{QUrl("http://example.org/x")}); // never a file address

    // Without installing, the main button opens the web page and nothing downloads.
    d->CalledFrom()->AllowUpdateInstall = false;
    d->ShowFromObject(d->CalledFrom());
    EXPECT_EQ(d->pbInstallUpdate->text(), "More information");
    d->pbInstallUpdate->click();
    EXPECT_EQ(opened.last(), QUrl(server.url("/")));
    EXPECT_EQ(UpvaneProgress::openShared(), nullptr);
    EXPECT_FALSE(dialogUp());
}

TEST_F(UpdateFixture, SkipAndRemindInThePreferenceFile) {
    const QString prefs = root + "/config/trovala_Upvane";
    const QByteArray before = readFile(prefs);
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    openDialog()->pbRemindMeLater->click();
    EXPECT_EQ(readFile(prefs), before);
    EXPECT_TRUE(logged("update ignored by user."));

    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    openDialog()->pbSkipThisVersion->click();
    EXPECT_EQ(readFile(prefs), before + "<skipped_version>9.9.9</skipped_version>\n");

    // Skipping is not offered in this program: the next check offers the version again and
    // forgets the skip.
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor([this] { return dialogUp(); }, 15000));
    EXPECT_EQ(readFile(prefs), before);

    // A debug build reads and writes the same file.
    updater::services().executableFile = installed + "/bin/trovala.debug";
    EXPECT_EQ(Upvane::preferencesFile(), prefs);
}

TEST_F(UpdateFixture, SilentCheckShowsOnlyANotificationNotDismissedBefore) {
    QByteArray feed = feedText("0.9.9", md5);
    feed.replace("</application>",
                 "<ub_notification_title>Notice</ub_notification_title>"
                 "<ub_notification_message>Hello</ub_notification_message></application>");
    setFeed(feed);
    QList<QStringList> notifications;
    fw::setDialogDriver([&](const fw::MessageDialog& d) -> const fw::MessageDialogButton* {
        notifications.append({d.Message, d.Explanation, d.ActionButton.Caption,
                              d.AlternateActionButton.Caption,
                              d.CancelButton.Visible ? d.CancelButton.Caption : QString()});
        return &d.AlternateActionButton; // Don't Show Again
    });
    GlobalMethods::CheckUpdate(false);
    EXPECT_EQ(UpvaneProgress::openShared(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return logged("update check completed."); }, 15000));
    EXPECT_EQ(notifications,
              (QList<QStringList>{{"Notice", "Hello", "OK", "Don't Show Again", ""}}));
    EXPECT_TRUE(
        readFile(root + "/config/trovala_Upvane")
            .contains("<ignored_notification_signature>0957a95770bb1b49e104e0c6321c8464</"));

    log.clear();
    GlobalMethods::CheckUpdate(false);
    ASSERT_TRUE(QTest::qWaitFor([this] { return logged("update check completed."); }, 15000));
    EXPECT_EQ(notifications.size(), 1);
    EXPECT_TRUE(logged("notification check completed. Notification found but ignored by user."));
    EXPECT_TRUE(logged("update check completed. No update available."));
}

// Pictures for a person to look at: run with TROVALA_SHOTS_DIR set (under xvfb-run with
// QT_QPA_PLATFORM=xcb for the real window system); skipped otherwise.
TEST_F(UpdateFixture, PicturesOfTheDialogAndTheProgressWindow) {
    const QString shots = qEnvironmentVariable("TROVALA_SHOTS_DIR");
    if (shots.isEmpty()) GTEST_SKIP() << "TROVALA_SHOTS_DIR not set";
    const auto save = [&](QWidget* w, const char* name) {
        (void)QTest::qWaitFor([] { return false; }, 300); // let the window system draw
        EXPECT_TRUE(w->grab().save(QDir(shots).filePath(QLatin1String(name))));
    };
    server.route("/Trovala-9.9.9.zip", {200, QByteArray(3 << 20, 'z'), {}, Route::StallMidway});
    updater::services().requestTimeoutMs = 5000;
    updater::services().maxArchiveBytes = 8 << 20;
    updater::services().archiveDeadlineFloorMs = 10000;
    GlobalMethods::CheckUpdate(true);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return dialogUp() && openDialog()->InitialReleasenotesLoaded(); }, 15000));
    save(openDialog(), "update-dialog.png");
    openDialog()->resize(800, 500);
    save(openDialog(), "update-dialog-wide.png");
    openDialog()->pbInstallUpdate->click();
    UpvaneProgress* p = UpvaneProgress::openShared();
    ASSERT_TRUE(QTest::qWaitFor([p] { return !p->lblStatus->text().isEmpty(); }, 15000))
        << lines().join('\n').toStdString() << messages.join('\n').toStdString();
    save(p, "update-progress-downloading.png");
    p->pbCancel->click();

    publish(goodApp(), true);
    ASSERT_NE(startDownload(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([this] { return readyToInstall(); }, 15000));
    save(UpvaneProgress::openShared(), "update-progress-ready.png");
}

// ---- each way an update fails ----

struct FailureCase {
    const char* name;
    std::function<void(UpdateFixture&)> arrange;
    QString message; // the message box
    QString logLine; // the start of a line the log must hold
};

class UpdateFailure : public UpdateFixture, public ::testing::WithParamInterface<FailureCase> {
public:
    using UpdateFixture::feedText;
    using UpdateFixture::goodApp;
    using UpdateFixture::logged;
    using UpdateFixture::publish;
    using UpdateFixture::setFeed;
    TestHttpServer& web() { return server; }
    QString& sum() { return md5; }
    QString installedFolder() const { return installed; }
    QString rootFolder() const { return root; }
};

TEST_P(UpdateFailure, EndsInItsMessageAndLeavesTheInstalledProgramAlone) {
    GetParam().arrange(*this);
    runUpdate();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty() || quitCalled; }, 15000));
    EXPECT_FALSE(quitCalled);
    EXPECT_EQ(messages, QStringList{GetParam().message});
    EXPECT_TRUE(logged(GetParam().logLine)) << lines().join('\n').toStdString();
    EXPECT_EQ(readFile(installed + "/Resources/old.txt"), "old");
    EXPECT_FALSE(QFile::exists(installed + "/Resources/new.txt"));
    EXPECT_EQ(UpvaneProgress::openShared(), nullptr);
    EXPECT_FALSE(QFileInfo::exists(root + "/Trash/info/Trovala (1.0.0).trashinfo"));
    // A failed or refused download is gone at once.
    EXPECT_FALSE(QFileInfo::exists(root + "/cache/Trovala/update/Trovala-9.9.9.zip"));
}

namespace {

UpdateFailure& self(UpdateFixture& f) {
    return static_cast<UpdateFailure&>(f);
}

void replaceHelper(UpdateFixture& f, const QByteArray& script) {
    writeFile(self(f).installedFolder() + "/Resources/UpvaneHelper.sh", script);
}

QList<ZipItem> withItem(UpdateFixture& f, const ZipItem& extra) {
    QList<ZipItem> items = self(f).goodApp();
    items.append(extra);
    return items;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Updater, UpdateFailure,
    ::testing::Values(
        FailureCase{
            "MalformedFeed", [](UpdateFixture& f) { self(f).setFeed("<html>not a feed</html>"); },
            kCheckError, "update check failed. Invalid AppCast data returned by the server."},
        FailureCase{"FeedWithoutThisProgram",
                    [](UpdateFixture& f) {
                        self(f).setFeed(
                            "<upvane><application><name>Other</name><ub_version>9</ub_version>");
                    },
                    kCheckError, "update check failed. No AppCast data returned by the server."},
        FailureCase{
            "OlderVersion",
            [](UpdateFixture& f) { self(f).setFeed(self(f).feedText("0.9.9", self(f).sum())); },
            "You're up-to-date!\n\nTrovala 1.0.0 is currently the newest version available.",
            "update check completed. No update available."},
        FailureCase{"FeedNeverAnswers",
                    [](UpdateFixture& f) {
                        self(f).web().route("/Trovala_AppCast", {200, {}, {}, Route::NeverAnswer});
                    },
                    kCheckError, "update check failed. Socket error code 104."},
        FailureCase{"FeedRedirectLoop",
                    [](UpdateFixture& f) {
                        self(f).web().route(
                            "/Trovala_AppCast",
                            {302, {}, {{"Location", "/Trovala_AppCast"}}, Route::Answer});
                    },
                    kCheckError, "update check failed. Socket error code 110."},
        FailureCase{
            "FeedTooLarge",
            [](UpdateFixture& f) { self(f).setFeed("<upvane>" + QByteArray(9 << 20, ' ')); },
            kCheckError, "update check failed. Socket error code 112."},
        FailureCase{"FeedTrickles",
                    [](UpdateFixture& f) {
                        // A byte every 50 ms: never a stall of the 1.5 s time-out.
                        updater::services().pageDeadlineMs = 2500;
                        self(f).web().route(
                            "/Trovala_AppCast",
                            {200, "<upvane>" + QByteArray(4000, ' '), {}, Route::Trickle});
                    },
                    kCheckError, "update check failed. Socket error code 104."},
        FailureCase{
            "WrongMd5",
            [](UpdateFixture& f) { self(f).setFeed(self(f).feedText("9.9.9", QString(32, 'a'))); },
            kSignatureError,
            "update checksum check failed. Expected MD5 aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa but got "},
        FailureCase{"SignedByAnotherKey",
                    [](UpdateFixture& f) {
                        static TestKey other;
                        self(f).publish(self(f).goodApp(), true, &other);
                    },
                    kSignatureError,
                    "update signature check failed. Expected a signature by the key Ed25519 "},
        FailureCase{"EmptySignature",
                    [](UpdateFixture& f) {
                        self(f).web().route("/Trovala-9.9.9.zip.sig", {200, {}, {}, Route::Answer});
                    },
                    kSignatureError,
                    "update signature check failed. Expected a signature by the key Ed25519 "},
        FailureCase{"NoSignature",
                    [](UpdateFixture& f) { self(f).publish(self(f).goodApp(), false); },
                    kDownloadError,
                    "update download failed. The server answered the signature's address with "
                    "status 404."},
        FailureCase{
            "ArchiveNotFound",
            [](UpdateFixture& f) {
                self(f).web().route("/Trovala-9.9.9.zip", {404, "not here", {}, Route::Answer});
            },
            kDownloadError, "update download failed. The server answered with status 404."},
        FailureCase{
            "ArchiveAnnouncedLargerThanAllowed",
            [](UpdateFixture& f) {
                // 4 MiB announced, 1 MiB sent: refused on the announcement alone.
                self(f).web().route("/Trovala-9.9.9.zip",
                                    {200, QByteArray(2 << 20, 'z'), {}, Route::StallMidway});
            },
            kDownloadError, "update download failed. The update is larger than 1048576 bytes."},
        FailureCase{
            "ArchiveGrowsLargerThanAllowed",
            [](UpdateFixture& f) {
                // Nothing announced, 1.5 MiB sent: refused as it passes the cap.
                self(f).web().route("/Trovala-9.9.9.zip",
                                    {200, QByteArray(3 << 20, 'z'), {}, Route::StallMidway, false});
            },
            kDownloadError, "update download failed. The update is larger than 1048576 bytes."},
        FailureCase{"ArchiveTrickles",
                    [](UpdateFixture& f) {
                        updater::services().archiveDeadlineFloorMs = 2500;
                        self(f).web().route("/Trovala-9.9.9.zip",
                                            {200, QByteArray(4000, 'z'), {}, Route::Trickle});
                    },
                    kDownloadError, "update download failed. Socket error code 104."},
        FailureCase{"ZipClimbingOut",
                    [](UpdateFixture& f) {
                        self(f).publish(withItem(f, {"Trovala/../../evil", "x", {}, false}), true);
                    },
                    kExtractError,
                    "update extraction failed. The update holds a name with an empty, \".\" or "
                    "\"..\" component."},
        FailureCase{"ZipWithOutwardLink",
                    [](UpdateFixture& f) {
                        self(f).publish(
                            withItem(f, {"Trovala/Resources/out", {}, "../../../etc", false}),
                            true);
                    },
                    kExtractError,
                    "update extraction failed. The update holds an item that points out of it: "},
        FailureCase{
            "ZipWritingThroughALink",
            [](UpdateFixture& f) {
                QList<ZipItem> items = withItem(f, {"Trovala/Resources/sub", {}, "/tmp", false});
                items.append({"Trovala/Resources/sub/planted", "x", {}, false});
                self(f).publish(items, true);
            },
            kExtractError,
            "update extraction failed. The update holds an entry under a symbolic link entry."},
        FailureCase{"ZipWithoutTheApplicationFolder",
                    [](UpdateFixture& f) {
                        self(f).publish({{"Other/bin/trovala", kProbe, {}, true}}, true);
                    },
                    kExtractError,
                    "update extraction failed. Could not find the extracted update in the "
                    "Temporary folder."},
        FailureCase{"DownloadAddressWithoutAFileName",
                    [](UpdateFixture& f) {
                        QByteArray feed = self(f).feedText("9.9.9", self(f).sum());
                        feed.replace("/Trovala-9.9.9.zip</ub_download>", "/files/..</ub_download>");
                        self(f).setFeed(feed);
                    },
                    kDownloadError, "update download failed. Invalid download URL."},
        FailureCase{"DownloadFolderIsALink",
                    [](UpdateFixture& f) {
                        QDir().mkpath(self(f).rootFolder() + "/cache/Trovala");
                        QDir().mkpath(self(f).rootFolder() + "/elsewhere");
                        QFile::link(self(f).rootFolder() + "/elsewhere",
                                    self(f).rootFolder() + "/cache/Trovala/update");
                    },
                    kDownloadError, "update download failed. The download folder is not private: "},
        FailureCase{
            "InstalledFolderHoldsMoreThanTheProgram",
            [](UpdateFixture& f) { writeFile(self(f).installedFolder() + "/notes.txt", "mine"); },
            kInstallError,
            "update installation failed. Could not find the extracted update in the Temporary "
            "folder or could not find the application's original location."},
        FailureCase{"TrashCannotTakeTheOldVersion",
                    [](UpdateFixture& f) {
                        QDir().mkpath(self(f).rootFolder() + "/Trash");
                        QFile::link(self(f).rootFolder() + "/nowhere",
                                    self(f).rootFolder() + "/Trash/files");
                    },
                    kInstallError, "update installation failed. Unknown reason."},
        FailureCase{"HelperSaysUnauthorized",
                    [](UpdateFixture& f) { replaceHelper(f, "echo UNAUTHORIZED\n"); }, kCancelled,
                    "update installation cancelled. Authorization failed."},
        FailureCase{"HelperSaysError", [](UpdateFixture& f) { replaceHelper(f, "echo ERROR\n"); },
                    kInstallError, "update installation failed. Unknown reason."},
        FailureCase{"HelperSaysNothing", [](UpdateFixture& f) { replaceHelper(f, "exit 3\n"); },
                    kInstallError, "update installation failed. Unknown reason."},
        FailureCase{"DownloadDropped",
                    [](UpdateFixture& f) {
                        self(f).web().route("/Trovala-9.9.9.zip",
                                            {200, QByteArray(20000, 'z'), {}, Route::DropMidway});
                    },
                    kDownloadError, "update download failed. Socket error code 102."},
        FailureCase{"DownloadRefusedAtOnce",
                    [](UpdateFixture& f) {
                        self(f).web().route("/Trovala-9.9.9.zip", {200, {}, {}, Route::DropAtOnce});
                    },
                    kDownloadError, "update download failed. Socket error code 102."},
        FailureCase{
            "DownloadNeverAnswers",
            [](UpdateFixture& f) {
                self(f).web().route("/Trovala-9.9.9.zip", {200, {}, {}, Route::NeverAnswer});
            },
            kDownloadError, "update download failed. Socket error code 104."},
        FailureCase{"DownloadRedirectLoop",
                    [](UpdateFixture& f) {
                        self(f).web().route(
                            "/Trovala-9.9.9.zip",
                            {302, {}, {{"Location", "/Trovala-9.9.9.zip"}}, Route::Answer});
                    },
                    kDownloadError, "update download failed. Socket error code 110."},
        FailureCase{"DownloadRedirectToAFile",
                    [](UpdateFixture& f) {
                        self(f).web().route(
                            "/Trovala-9.9.9.zip",
                            {302, {}, {{"Location", "file:///etc/passwd"}}, Route::Answer});
                    },
                    kDownloadError, "update download failed. Socket error code 111."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });
