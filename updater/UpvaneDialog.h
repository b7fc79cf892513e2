// The update dialog: names the new version and the running one, shows the release notes and
// offers Install (or More information), Remind Me Later and Skip This Version. Not modal.
#pragma once

#include "platform/fw/Window.h"
#include "updater/UpvaneTexts.h"

#include <QPointer>
#include <QSharedPointer>
#include <QUrl>

class QFrame;
class QLabel;
class QNetworkAccessManager;
class QPushButton;
class QTextBrowser;
class Upvane;

namespace updater {
class WebGet;
}

class UpvaneDialog : public fw::Window {
    Q_OBJECT
public:
    UpvaneDialog();

    // Fills the dialog from the checker's record and shows it; returns at once.
    void ShowFromObject(const QSharedPointer<Upvane>& updater);

    const QSharedPointer<Upvane>& CalledFrom() const { return m_calledFrom; }
    bool InitialReleasenotesLoaded() const { return m_initialReleasenotesLoaded; }

    QLabel* cvApplicationIcon = nullptr;
    QLabel* lblSubtitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblReleasenotes = nullptr;
    QTextBrowser* hvReleasenotes = nullptr;
    QFrame* sepLeft = nullptr;
    QFrame* sepBottom = nullptr;
    QFrame* sepRight = nullptr;
    QFrame* sepTop = nullptr;
    QPushButton* pbInstallUpdate = nullptr;
    QPushButton* pbRemindMeLater = nullptr;
    QPushButton* pbSkipThisVersion = nullptr;

    // Before the viewer goes to `url`: true cancels (the address went to the browser).
    bool hvReleasenotes_CancelLoad(const QUrl& url);
    void hvReleasenotes_DocumentComplete(const QUrl& url);
    void pbInstallUpdate_Action();
    void pbRemindMeLater_Action();
    void pbSkipThisVersion_Action();

    UPVANEDIALOG_TEXTS(UPVANE_DECLARE_TEXT)

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void loadReleaseNotes(const QUrl& url);
    // The controls back at their table's places, grown where a text needs more room at the
    // user's font; the dialog's smallest size grows by as much.
    void fitToTexts();
    // The controls placed for the content's size, each by its locks from its base place.
    void placeControls();

    enum Lock { Left = 1, Top = 2, Right = 4, Bottom = 8 };
    struct Anchor {
        QWidget* control;
        QRect table; // its place in the table
        QRect base;  // its place at the design size, after fitting the texts
        int locks;
    };
    QList<Anchor> m_anchors;
    QSize m_design;
    QSharedPointer<Upvane> m_calledFrom;
    bool m_initialReleasenotesLoaded = false;
    QNetworkAccessManager* m_net = nullptr;
    QPointer<updater::WebGet> m_notes;
};

namespace win {
// The open update dialog, or a new one; nullptr once the program is quitting.
UpvaneDialog* UpvaneDialog();
} // namespace win
