/*
 * Runs the program from construction to exit. The constructor joins the layers, Startup puts the
 * menu handlers in place, builds the main window and ends with the opening step, and Shutdown
 * stops the searches before the shared state is released. The opening step fills the volume rows
 * together with GlobalProperties::volumeNumber, which holds, for each volume row, the volume's
 * position in the system's list. Volumes and their names are read through m_services, which tests
 * can replace.
 */
#include "startup/Trovala.h"

#include "app/AboutPanel.h"
#include "app/BusySpinner.h"
#include "app/GlobalProperties.h"
#include "app/MenuBar1.h"
#include "app/ResourcePictures.h"
#include "app/Translations.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Dialog.h"
#include "platform/fw/Text.h"
#include "platform/fw/Thread.h"
#include "preferences/PrefWindow.h"
#include "startup/Wiring.h"
#include "updater/CheckUpdate.h"

#include <QAction>
#include <QHash>
#include <QLoggingCategory>
#include <QMenu>

Q_LOGGING_CATEGORY(lcStartup, "trovala.startup", QtInfoMsg)

namespace {

// How long quitting waits for a search to notice the stop request.
constexpr int kThreadJoinBoundMs = 5000;

} // namespace

Trovala::Trovala(int& argc, char** argv)
    : fw::Application(argc, argv), m_services(systemServices()) {
    startup::wireLayers();
}

Trovala::SystemServices Trovala::systemServices() {
    SystemServices s;
    s.volumes = &platform::volumes::mounted;
    s.volumeName = &platform::volumes::volumeName;
    return s;
}

void Trovala::Startup() {
    // Every window, dialogs and message boxes included, carries the program's icon.
    setWindowIcon(ResourcePictures::applicationIcon());
    MenuBar1* bar = win::MenuBar1();
    qCDebug(lcStartup) << "MenuBar1";

    bar->AddMenuHandler(QStringLiteral("itemCheckUpdate"),
                        [this] { return _itemCheckUpdate_Action(); });
    bar->AddMenuHandler(QStringLiteral("itemAbout"), [this] { return _itemAbout_Action(); });
    bar->AddMenuHandler(QStringLiteral("itemPreferences"),
                        [this] { return _itemPreferences_Action(); });
    bar->AddMenuHandler(QStringLiteral("ViewShowHideWindow"),
                        [this] { return tr_ViewShowHideWindow_Action(); });
    bar->AddMenuHandler(QStringLiteral("Windowminimize"),
                        [this] { return tr_Windowminimize_Action(); });
    qCDebug(lcStartup) << "AddMenuHandlers";

    mainwindow* w = win::mainwindow();
    // The small panel has no menu bar of its own: it takes the shortcuts and offers the
    // menus from its context menu.
    bar->installAsContextMenu(w);
    qCDebug(lcStartup) << "mainwindow";

    Event_Open();
}

void Trovala::Shutdown() {
    // The flag goes up before the join, since joinAll would otherwise spend its bound on searches
    // that have not been asked to stop.
    GlobalProperties::quitThread = true;
    if (!fw::Thread::joinAll(kThreadJoinBoundMs))
        qWarning("A search did not stop in time; waiting for it before leaving.");
    win::releaseMenuBar1();
    GlobalProperties::release();
}

void Trovala::Event_Open() {
    qCDebug(lcStartup) << "Event_Open";
    // The accessors build nothing once the program is quitting.
    if (mainwindow* w = win::mainwindow()) openingStep(w);
}

void Trovala::openingStep(mainwindow* w) {
    // Deleting null does nothing, so this serves the first opening step as well as a repeated one,
    // which would otherwise leave the earlier spinner behind.
    delete GlobalProperties::iSpinner.data();
    GlobalProperties::iSpinner = new BusySpinner;

    listVolumes(w);
    // The rows must exist by now. Counted from 0, index 3 is the row after All Volumes, Folder and
    // the "-" row: the first volume listed.
    w->Volumeselector->setListIndex(3);
    w->setHeight(100);
}

void Trovala::listVolumes(mainwindow* w) {
    w->Volumeselector->AddRow(Translations::tr_AllVolumes());
    w->Volumeselector->AddRow(Translations::tr_Folder());
    w->Volumeselector->AddRow(QStringLiteral("-"));

    GlobalProperties::volumeNumber.clear();
    // This leading entry shifts the volumes to entry 1 onwards. Counted from 0, the first volume
    // sits in row 3 of Volumeselector and entry 1 of the map, the next in row 4 and entry 2. Each
    // later append must therefore go with exactly one added row.
    GlobalProperties::volumeNumber.append(0);

    struct Listed {
        int index;
        QString name;
        QString mountPoint;
        bool catalogSearch;
    };
    QList<Listed> listed;
    for (int i = 1; m_services.volumes().size() >= i; ++i) {
        const platform::volumes::VolumeInfo& v = m_services.volumes().at(i - 1);
        if (fw::textEquals(v.displayName, QStringLiteral("home")) ||
            fw::textEquals(v.displayName, QStringLiteral("net")))
            continue;
        const std::optional<QString> name = m_services.volumeName(v);
        if (!name) continue; // gone or unreadable: no row, no map entry
        // The position in the full list is kept, not the position among the listed rows. With
        // volumes "root", "home" and "data", "home" is skipped and the map becomes 0, 0, 2.
        listed.append({i - 1, *name, v.mountPoint, v.catalogSearch});
    }

    // Choosing a row picks the first row with the same text, so two volumes of one name
    // would search the wrong one: such names get their mount point added.
    QHash<QString, int> uses;
    // Counting needs a pass of its own, because the first of two equal names must already be known
    // as shared when its row is made. "Data" and "data" share one count of 2.
    for (const Listed& l : listed)
        ++uses[l.name.toCaseFolded()];
    for (const Listed& l : listed) {
        QString row = l.name;
        if (uses.value(l.name.toCaseFolded()) > 1 && l.name != l.mountPoint)
            row += QStringLiteral(" (%1)").arg(l.mountPoint);
        row += l.catalogSearch ? QStringLiteral("  (FS)") : QStringLiteral("  (SS)");
        GlobalProperties::volumeNumber.append(l.index);
        w->Volumeselector->AddRow(row);
        w->Volumesselector2->AddRow(row);
    }
}

bool Trovala::_itemCheckUpdate_Action() {
    GlobalMethods::CheckUpdate(true);
    return true;
}

bool Trovala::_itemAbout_Action() {
    AboutPanel::showAbout();
    return true;
}

bool Trovala::_itemPreferences_Action() {
    PrefWindow* p = win::PrefWindow();
    if (!p) return true;
    p->show();
    p->raise();
    p->activateWindow();
    return true;
}

bool Trovala::tr_ViewShowHideWindow_Action() {
    mainwindow* w = win::mainwindow();
    if (!w) return true;
    // Read before the switch: a visible window is about to be hidden, so the item must offer to
    // show it next.
    const bool visible = w->isVisible();
    // Found by position: the fourth item of the Window menu.
    QAction* item = win::MenuBar1()->menus().at(3)->actions().at(3);
    item->setText(visible ? Translations::Menu_ShowMainWindow()
                          : Translations::Menu_HideMainWindow());
    w->setVisible(!w->isVisible());
    return true;
}

bool Trovala::tr_Windowminimize_Action() {
    if (mainwindow* w = win::mainwindow()) w->Minimize();
    return true;
}

QString Trovala::ExecutableFile() {
    return QCoreApplication::applicationFilePath();
}
int Trovala::MajorVersion() {
    return TROVALA_VERSION_MAJOR;
}
int Trovala::MinorVersion() {
    return TROVALA_VERSION_MINOR;
}
int Trovala::BugVersion() {
    return TROVALA_VERSION_PATCH;
}

Trovala* App() {
    // Null when there is no application object or it is not a Trovala.
    return qobject_cast<Trovala*>(QCoreApplication::instance());
}
