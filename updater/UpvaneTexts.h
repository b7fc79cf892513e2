// The updater's keyed texts: "<Class>.<constant>" looked up in the user's language with the
// English default, afresh at every use.
#pragma once

#include <QString>

// X(constant, English default) for each class.
#define UPVANE_TEXTS(X)                                                                            \
    X(kNoUpdateAvailableDialogTitle, "You're up-to-date!")                                         \
    X(kNoUpdateAvailableDialogMessage, "is currently the newest version available.")               \
    X(kErrorTitle, "An error occurred")                                                            \
    X(kCheckErrorMessage,                                                                          \
      "An error occurred while checking for updates.\rPlease contact the developer. Thank you.")   \
    X(kDownloadErrorMessage,                                                                       \
      "An error occurred while downloading the update.\rPlease contact the developer. Thank you.") \
    X(kExtractErrorMessage,                                                                        \
      "An error occurred while extracting the update.\rPlease contact the developer. Thank you.")  \
    X(kInstallErrorMessage,                                                                        \
      "An error occurred while installing the update.\rPlease contact the developer. Thank you.")  \
    X(kInvalidSignatureErrorMessage,                                                               \
      "An error occurred while extracting the update. The calculated signature and the expected "  \
      "signature differ.\rPlease contact the developer. Thank you.")                               \
    X(kInstallCancelledMessage, "The installation of the update has been cancelled because you "   \
                                "did not identify yourself as a user with administrator rights.")  \
    X(kInstallCancelledTitle, "Installation cancelled")                                            \
    X(kDontShowAgainCaption, "Don't Show Again")                                                   \
    X(kOKCaption, "OK")                                                                            \
    X(kMoreInformationCaption, "More information")

#define UPVANEDIALOG_TEXTS(X)                                                                      \
    X(kTitle, "Software Update")                                                                   \
    X(kSubtitlePart1, "A new version of")                                                          \
    X(kSubtitlePart2, "is available!")                                                             \
    X(kDescriptionPart1, "is now available--you have version")                                     \
    X(kDescriptionPart2, "Would you like to download it now?")                                     \
    X(kReleaseNotes, "Release Notes:")                                                             \
    X(kInstallUpdateCaption, "Install Update")                                                     \
    X(kRemindMeLaterCaption, "Remind Me Later")                                                    \
    X(kSkipThisVersionCaption, "Skip This Version")                                                \
    X(kMoreInformationCaption, "More information")

#define UPVANEPROGRESS_TEXTS(X)                                                                    \
    X(kCancelCaption, "Cancel")                                                                    \
    X(kTitle, "")                                                                                  \
    X(kCheckingForUpdates, "Checking for updates...")                                              \
    X(kDownloadingUpdate, "Downloading update...")                                                 \
    X(kMBSeparator, "of")                                                                          \
    X(kInstallingUpdate, "Installing update...")                                                   \
    X(kInstallAndRelaunchCaption, "Install and Relaunch")                                          \
    X(kReadyToInstall, "Ready to Install")                                                         \
    X(kExtractingUpdate, "Extracting update...")

// Declares one static accessor per text inside a class.
#define UPVANE_DECLARE_TEXT(name, english) static QString name(const QString& lang = QString());

namespace updater {
// The text for `key` ("\r" in a text is a line end), or `english`.
QString keyedText(const char* key, const char* english, const QString& lang);
// A stored text made ready to show: its carriage returns become line ends.
QString forDisplay(QString text);
} // namespace updater
