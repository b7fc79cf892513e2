// Shared set-up of the main window tests: a private preferences folder, the built skin
// pictures, fresh shared windows for every test and the update check recorded.
#pragma once

#include "app/GlobalProperties.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "platform/paths/AppPaths.h"
#include "preferences/MainWindowLink.h"
#include "preferences/PrefWindow.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

// Gives each main window test a private preferences folder, the built resources and no leftover
// shared windows, and puts the process-wide state back afterwards. SetUp must run before a test
// makes a window, since it sets the environment, the resources folder and values that opening must
// overwrite. A derived fixture has to destroy its own window before calling TearDown here. Update
// checks are recorded in updateChecks by a replacement function.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        platform::paths::setResourcesFolderForTesting(QStringLiteral(TROVALA_RESOURCES_DIR));
        fw::setShuttingDown(false);
        dropWindows();
        // Values the opening step must overwrite.
        using namespace GlobalProperties;
        setposTop = setposLeft = setWindowWidth = setWindowHeight = -7;
        showColumn = {9, 9, 9, 9, 9, 9, 9, 9};
        ToSearchDateSeconds.clear();
        savedCheck = mainwindow::updateCheck();
        // The function holds a pointer to this fixture, so TearDown has to put the saved one back
        // before the fixture is destroyed.
        mainwindow::updateCheck() = [this](bool userAsked) { updateChecks.push_back(userAsked); };
    }

    void TearDown() override {
        dropWindows();
        mainwindow::updateCheck() = savedCheck;
        Preferences::mainWindowLink() = {};
        fw::setShuttingDown(false);
        platform::paths::setResourcesFolderForTesting(QString());
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    // Deleting a null pointer does nothing, so this also works when no shared window was made.
    static void dropWindows() {
        delete fw::sharedSlot<::mainwindow>().data();
        delete fw::sharedSlot<::PrefWindow>().data();
    }

    QString preferencesFile() const { return folder.filePath("com.pellmark.trovala.plist"); }

    QTemporaryDir folder;
    QByteArray savedConfigHome;
    mainwindow::UpdateCheck savedCheck;
    std::vector<bool> updateChecks;
};
