#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "preferences/Preferences.h"

#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

TEST(MainWindow, ClosingSavesThePreferencesAndQuitsWithZero) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray savedHome = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());

    QPointer<mainwindow> w = fw::Create<mainwindow>();
    EXPECT_EQ(w->Height(), 364);
    EXPECT_EQ(w->Width(), 460);
    // The client area's place: the frame around it is the window system's.
    w->setGeometry(QRect(QPoint(123, 77), w->size()));
    EXPECT_TRUE(w->close());

    QTimer guard; // ends the loop if the close asked for no quit
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    fw::setShuttingDown(false);
    EXPECT_TRUE(w.isNull());

    QFile file(Preferences::preferencesFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("<key>Window_Pos_Left 123</key>")) << text.constData();
    EXPECT_TRUE(text.contains("<key>Window_Pos_Top 77</key>")) << text.constData();
    EXPECT_TRUE(text.contains("840")) << text.constData(); // the results-window default

    // The next main window opens where the last one was.
    auto* again = fw::Create<mainwindow>();
    EXPECT_EQ(again->geometry().topLeft(), QPoint(123, 77));
    delete again;
    qputenv("XDG_CONFIG_HOME", savedHome);
}
