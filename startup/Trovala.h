// The application object: start-up, the application's opening step (system check, volume
// rows) and the five menu commands it answers itself.
#pragma once

#include "platform/fw/Application.h"
#include "platform/volumes/Volumes.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class mainwindow;

class Trovala : public fw::Application {
    Q_OBJECT
public:
    Trovala(int& argc, char** argv);

    // What the opening step asks of the system; tests replace parts of it.
    struct SystemServices {
        // The mounted volumes and a volume's name (nullopt when it cannot be read any more).
        std::function<const QList<platform::volumes::VolumeInfo>&()> volumes;
        std::function<std::optional<QString>(const platform::volumes::VolumeInfo&)> volumeName;
    };
    static SystemServices systemServices();
    void setSystemServices(const SystemServices& services) { m_services = services; }

    // Start-up after the application object exists: the menu bar, the five menu handlers,
    // the main window, then the opening step.
    void Startup();
    // Process end, after the event loop: asks running searches to stop and waits for them
    // (bounded), then releases the menu bar and the shared state.
    void Shutdown();

    // The application's opening step, on the main window.
    void Event_Open();
    // The same step on a given main window (tests use windows of their own).
    void openingStep(mainwindow* w);

    // The menu handlers; each returns true (handled).
    bool _itemCheckUpdate_Action();
    bool _itemAbout_Action();
    bool _itemPreferences_Action();
    bool tr_ViewShowHideWindow_Action();
    bool tr_Windowminimize_Action();

    // The opening step's volume rows and map (into `w`'s scope popup and checklist), on their
    // own for tests.
    void listVolumes(mainwindow* w);

    // The running program's file and version.
    static QString ExecutableFile();
    static int MajorVersion();
    static int MinorVersion();
    static int BugVersion();

private:
    SystemServices m_services;
};

// The application object.
Trovala* App();
