/*
 * Checks fw windows, canvases and text fields by driving real Qt widgets with synthetic events.
 * Small subclasses override the Event_ handlers to record calls in string lists, and the tests
 * compare those lists to prove both which handlers ran and in what order. The window cases follow
 * a window from its opening, through refused and accepted closes, to its deferred deletion and the
 * application's quit. The shutting-down flag outlives a single test, so the cases that set it also
 * reset it.
 */
#include "platform/fw/Canvas.h"
#include "platform/fw/Shared.h"
#include "platform/fw/TextField.h"
#include "platform/fw/Window.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Filled by the open handlers of several classes, so one list shows their order across controls
// and window.
QStringList g_log;

class LoggingCanvas : public fw::Canvas {
public:
    LoggingCanvas(const QString& name, QWidget* parent) : fw::Canvas(parent) {
        setObjectName(name);
    }

protected:
    void Event_Open() override { g_log << objectName(); }
};

class LoggingField : public fw::TextField {
public:
    LoggingField(const QString& name, QWidget* parent) : fw::TextField(parent) {
        setObjectName(name);
    }

protected:
    void Event_Open() override { g_log << objectName(); }
};

class SequenceWindow : public fw::Window {
public:
    SequenceWindow() {
        new LoggingCanvas("first", content());
        // A plain widget between content and field: the opening must also reach controls nested
        // deeper, and in their place in the order.
        auto* group = new QWidget(content());
        new LoggingField("second", group);
        new LoggingCanvas("third", content());
        // Made on the window itself: moves into the content area when the window opens.
        auto* stray = new LoggingField("fourth", this);
        // The position must survive the move to the new parent; the test reads it back as 30,40.
        stray->move(30, 40);
        setVisibleAtOpen(false);
    }

protected:
    void Event_Open() override {
        g_log << "window";
        // The accessor already answers with this window while it opens.
        seenByAccessor = fw::Shared<SequenceWindow>();
    }

public:
    SequenceWindow* seenByAccessor = nullptr;
};

class ClosingWindow : public fw::Window {
public:
    // Returned by Event_CancelClose, where true keeps the window open.
    bool refuse = false;
    int closes = 0;

protected:
    bool Event_CancelClose(bool) override { return refuse; }
    void Event_Close() override { ++closes; }
};

} // namespace

TEST(FwWindow, ControlsOpenInCreationOrderBeforeTheWindow) {
    g_log.clear();
    // The first use creates the window and opens it, so the log is complete when the call returns.
    SequenceWindow* w = fw::Shared<SequenceWindow>();
    EXPECT_EQ(g_log, (QStringList{"first", "second", "third", "fourth", "window"}));
    EXPECT_EQ(w->seenByAccessor, w);
    EXPECT_EQ(fw::Shared<SequenceWindow>(), w);
    EXPECT_FALSE(w->isVisible()); // asked to open hidden

    auto* stray = w->findChild<LoggingField*>("fourth");
    ASSERT_NE(stray, nullptr);
    EXPECT_EQ(stray->parentWidget(), w->content());
    EXPECT_EQ(stray->pos(), QPoint(30, 40));
    // Qt hides a widget when its parent changes, so the move into the content area has to show it
    // again.
    EXPECT_FALSE(stray->isHidden());

    // Opening again runs nothing twice.
    g_log.clear();
    w->Open();
    EXPECT_TRUE(g_log.isEmpty());
    delete w;
}

TEST(FwWindow, AClosedSharedWindowIsMadeAnewOnNextUse) {
    ClosingWindow* w = fw::Shared<ClosingWindow>();
    EXPECT_TRUE(w->isVisible());
    // Becomes null when the window is destroyed, which the raw pointer w cannot tell.
    QPointer<ClosingWindow> first = w;

    w->refuse = true;
    EXPECT_FALSE(w->close());
    EXPECT_EQ(fw::Shared<ClosingWindow>(), w);
    // A refused close must not reach Event_Close, and the accessor keeps returning the same
    // window.
    EXPECT_EQ(w->closes, 0);

    w->refuse = false;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->closes, 1);
    ClosingWindow* second = fw::Shared<ClosingWindow>();
    // The closed window is not deleted until the posted events are sent below, so its address
    // cannot have been reused and the comparison is sound.
    EXPECT_NE(second, w);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()); // the closed window went away

    // While quitting, nothing new is made.
    second->refuse = false;
    // Closed first, so the accessor would have to make a new window and its null answer shows that
    // it declined.
    second->close();
    fw::setShuttingDown(true);
    EXPECT_EQ(fw::Shared<ClosingWindow>(), nullptr);
    fw::setShuttingDown(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(FwWindow, GeometryIsMeasuredOnTheContentAreaBelowAMenuBar) {
    auto* w = fw::Create<ClosingWindow>();
    w->menuBar()->addMenu("&File");
    w->setResizeable(false);
    w->setLeft(100);
    w->setTop(120);
    w->setWidth(300);
    w->setHeight(200);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    EXPECT_EQ(w->Left(), 100);
    EXPECT_EQ(w->Top(), 120);
    EXPECT_EQ(w->Width(), 300);
    EXPECT_EQ(w->Height(), 200);
    EXPECT_EQ(w->content()->height(), 200);
    // Left and Top name the screen position of the content area's corner, so the menu bar lies
    // above 120 and takes nothing from the height of 200.
    EXPECT_EQ(w->content()->mapToGlobal(QPoint(0, 0)), QPoint(100, 120));
    delete w;
}

namespace {

class ClaimingCanvas : public fw::Canvas {
public:
    // The answer to a press: true asks for the drag and release that follow, false gives them up.
    bool claim = true;
    QStringList events;

protected:
    bool Event_MouseDown(int x, int y) override {
        events << QString("down %1,%2").arg(x).arg(y);
        return claim;
    }
    void Event_MouseUp(int x, int y) override { events << QString("up %1,%2").arg(x).arg(y); }
    void Event_MouseDrag(int x, int y) override { events << QString("drag %1,%2").arg(x).arg(y); }
};

} // namespace

TEST(FwCanvas, AClaimedPressGetsItsDragAndReleaseAnUnclaimedOneDoesNot) {
    QWidget host;
    host.resize(200, 100);
    auto* c = new ClaimingCanvas;
    c->setParent(&host);
    c->setGeometry(10, 10, 50, 20);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));

    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 6));
    // Sent straight to the canvas with the left button held. The x of 120 is past its width of 50,
    // so a drag must go on outside the canvas.
    QMouseEvent move(QEvent::MouseMove, QPointF(120, 8), c->mapToGlobal(QPointF(120, 8)),
                     Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(c, &move);
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(120, 8)); // outside the canvas
    EXPECT_EQ(c->events, (QStringList{"down 5,6", "drag 120,8", "up 120,8"}));

    c->events.clear();
    c->claim = false;
    QTest::mousePress(c, Qt::LeftButton, {}, QPoint(5, 6));
    QTest::mouseRelease(c, Qt::LeftButton, {}, QPoint(5, 6));
    // The release is sent as before, but no "up" follows a press that was not claimed.
    EXPECT_EQ(c->events, (QStringList{"down 5,6"}));
}

TEST(FwCanvas, AReleaseDuringTheClaimingPressIsNotLost) {
    // A quick click: the release is already queued when the press handler lets events run.
    struct QuickCanvas : ClaimingCanvas {
        bool Event_MouseDown(int x, int y) override {
            const bool claimed = ClaimingCanvas::Event_MouseDown(x, y);
            // Nested in the press handler, so the release arrives before the canvas knows the
            // answer. The x moves from 5 to 6 to tell the two positions apart; "up 6,6" is
            // expected if the press is claimed, and nothing more if it is not.
            QTest::mouseRelease(this, Qt::LeftButton, {}, QPoint(x + 1, y));
            return claimed;
        }
    };
    for (const bool claim : {true, false}) {
        QuickCanvas c;
        c.claim = claim;
        c.resize(50, 20);
        QTest::mousePress(&c, Qt::LeftButton, {}, QPoint(5, 6));
        const QStringList expected =
            claim ? QStringList{"down 5,6", "up 6,6"} : QStringList{"down 5,6"};
        EXPECT_EQ(c.events, expected) << "claim " << claim;
    }
}

TEST(FwCanvas, TransparencyAndPixelConversion) {
    QImage img(4, 4, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter g(&img);
        // The painter must end before the image is read, hence the inner scope. Opaque white at 50
        // percent over a clear image leaves alpha near 255 / 2, so 128 give or take 1 allows
        // either rounding.
        fw::applyTransparency(g, 50);
        g.fillRect(img.rect(), Qt::white);
    }
    EXPECT_NEAR(img.pixelColor(1, 1).alpha(), 128, 1);
    // Rounds down, not toward zero. That keeps shifts exact: -2.5 + 10 = 7.5 gives 7, and -3 + 10
    // is 7 too, while cutting off the fraction would give -2 + 10 = 8.
    EXPECT_EQ(fw::toPx(-2.5), -3);
    EXPECT_EQ(fw::toPx(-2.5 + 10), fw::toPx(-2.5) + 10);
    EXPECT_EQ(fw::toPx(7.9), 7);
}

TEST(FwTextField, KeysReachTheHandlerAsTextAndCanBeSwallowed) {
    fw::TextField f;
    QStringList keys;
    f.KeyDown = [&](const QString& k) {
        keys << k;
        // True swallows the key, so Return never reaches the field.
        return k == "\r";
    };
    QTest::keyClick(&f, Qt::Key_A);
    QTest::keyClick(&f, Qt::Key_Return);
    QTest::keyClick(&f, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(&f, Qt::Key_Backspace);
    // Ctrl+C types code 3 on a real keyboard, as keypad Enter does, but is no Enter.
    QKeyEvent ctrlC(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
    QApplication::sendEvent(&f, &ctrlC);
    // Keypad Enter comes as code 3 and Backspace as code 8, while Ctrl+C comes as an empty string
    // although its event carries code 3 as well.
    EXPECT_EQ(keys, (QStringList{"a", "\r", QString(QChar(3)), QString(QChar(8)), QString()}));
    // "a" and Enter went on to the field, Return was swallowed, Backspace removed the "a".
    EXPECT_EQ(f.text(), "");
}

TEST(FwWindow, QuitClosesTheNewestWindowsFirstAndStopsWhenOneRefuses) {
    QStringList closed;
    struct Logged : ClosingWindow {
        QStringList* log = nullptr;
        bool quittingSeen = false;
        bool Event_CancelClose(bool appQuitting) override {
            quittingSeen = appQuitting;
            // A refusing window leaves no entry, so the list holds just the windows that agreed to
            // close.
            if (!refuse) *log << windowTitle();
            return refuse;
        }
    };
    auto make = [&](const char* title) {
        auto* w = fw::Create<Logged>();
        w->setWindowTitle(title);
        w->log = &closed;
        // A guarded pointer, since the quit deletes the windows and the test then checks that they
        // are gone.
        return QPointer<Logged>(w);
    };
    QPointer<Logged> oldest = make("oldest");
    QPointer<Logged> middle = make("middle");
    QPointer<Logged> newest = make("newest");
    middle->hide(); // hidden windows are closed too

    oldest->refuse = true;
    EXPECT_FALSE(fw::Application::CloseAllAndQuit(0));
    // The oldest is asked last. Its refusal stops the quit, but the two windows closed before it
    // stay closed.
    EXPECT_EQ(closed, (QStringList{"newest", "middle"}));
    EXPECT_TRUE(oldest->quittingSeen);
    EXPECT_FALSE(fw::ShuttingDown()); // the quit was given up

    oldest->refuse = false;
    EXPECT_TRUE(fw::Application::CloseAllAndQuit(0));
    // The newest and middle windows are not asked again: each title still appears once.
    EXPECT_EQ(closed, (QStringList{"newest", "middle", "oldest"}));
    EXPECT_TRUE(fw::ShuttingDown());
    // The event loop then ends with the code, and the closed windows are gone.
    QTimer guard; // ends a loop the quit failed to end; goes with the test
    guard.setSingleShot(true);
    // Code 99 differs from the expected 0, so a loop ended by the guard fails the check.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guard.start(3000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    // While this is set the shared accessor returns null, which would upset any later test that
    // needs a window.
    fw::setShuttingDown(false);
    EXPECT_TRUE(oldest.isNull() && middle.isNull() && newest.isNull());
    QElapsedTimer clock;
    clock.start();
    fw::DoEvents(50);
    EXPECT_GE(clock.elapsed(), 45) << "event loops still run after the quit";
}
