// Shared set-up of the preferences tests: a private preferences folder, a new preferences
// window and a stand-in main window reached through the link hooks.
#pragma once

#include "app/GlobalProperties.h"
#include "platform/fw/Application.h"
#include "platform/fw/Shared.h"
#include "preferences/MainWindowLink.h"
#include "preferences/PrefWindow.h"
#include "preferences/Preferences.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// What the preferences know of the main window, recorded.
struct FakeMainWindow {
    QPoint position{200, 150};
    qint32 HUDTransparency = 0;
    int transparencyWrites = 0;
    int repaints = 0;
};

class PrefTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", folder.path().toLocal8Bit());
        fw::setShuttingDown(false);
        // A window of an earlier test must not carry its values over.
        delete fw::sharedSlot<PrefWindow>().data();

        Preferences::MainWindowLink& link = Preferences::mainWindowLink();
        link.position = [this] { return main.position; };
        link.setPosition = [this](const QPoint& at) { main.position = at; };
        link.setHUDTransparency = [this](qint32 value) {
            main.HUDTransparency = value;
            ++main.transparencyWrites;
        };
        link.repaint = [this] { ++main.repaints; };

        // What the main window's opening step sets before it loads the file.
        using namespace GlobalProperties;
        setposTop = 60;
        setposLeft = 30;
        setWindowWidth = 840;
        setWindowHeight = 366;
        showColumn = {-1, 70, 130, 120, 120, 0, 0};
        WindowPageSelector = false;
    }

    void TearDown() override {
        delete fw::sharedSlot<PrefWindow>().data();
        Preferences::mainWindowLink() = {};
        fw::setShuttingDown(false);
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
    }

    QString filePath() const { return folder.filePath("com.pellmark.trovala.plist"); }

    void writeFile(const QByteArray& bytes) const {
        QFile f(filePath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QByteArray readFile() const {
        QFile f(filePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    FakeMainWindow main;
    QByteArray savedConfigHome;
};
