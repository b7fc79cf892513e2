// The widgets of the actions: the permissions popup and its text, the preview window with its
// data source, the path bar and our information window.
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Recording.h"
#include "platform/paths/PathBytes.h"
#include "results/ResultRows.h"
#include "resultviews/actions/FileManagerCalls.h"
#include "resultviews/actions/InfoWindow.h"
#include "resultviews/actions/MyPathControlMBS.h"
#include "resultviews/actions/MyPreviewPanel.h"
#include "resultviews/actions/PermissionsPopup.h"
#include "resultviews/actions/PreviewWindow.h"
#include "tests/platform/desktop/DesktopTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>
#include <QWindow>

#include <algorithm>

#include <unistd.h>

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;

namespace {

// Tests the small windows and bars behind the result actions, from pure text functions up to real
// widgets that get simulated keys and clicks. Text is checked against literal strings, and widgets
// by their geometry, visibility and contents. Files come from a temporary tree, while calls to the
// file manager and to the opener end in recording objects whose answer a test can switch to a
// refusal. Closed windows and faded popups are deleted later, so tests that depend on this deliver
// the deferred deletes themselves.
TEST(PermissionsText, AccessWordsByClass) {
    const struct {
        quint32 word;
        const char* user;
        const char* group;
        const char* everyone;
        const char* owner;
    } cases[] = {
        {0x07030307, "read, write, search.", "read, no write, search.", "read, no write, search.",
         "read, write, search."},
        {0, "no read, no write, no search.", "no read, no write, no search.",
         "no read, no write, no search.", "no read, no write, no search."},
        {0x06000402, "read, write, no search.", "no read, write, no search.",
         "no read, no write, no search.", "read, no write, no search."},
    };
    for (const auto& c : cases) {
        // The second argument is the shift to the byte of one class: 24 user, 16 everyone, 8
        // group, 0 owner. Within a byte 1 is search, 2 is read and 4 is write, so 0x06000402 gives
        // the user 6, read and write, the group 4, write alone, and the owner 2, read alone.
        EXPECT_EQ(accessWords(c.word, 24), QLatin1String(c.user)) << std::hex << c.word;
        EXPECT_EQ(accessWords(c.word, 8), QLatin1String(c.group)) << std::hex << c.word;
        EXPECT_EQ(accessWords(c.word, 16), QLatin1String(c.everyone)) << std::hex << c.word;
        EXPECT_EQ(accessWords(c.word, 0), QLatin1String(c.owner)) << std::hex << c.word;
    }
}

TEST(PermissionsText, LinesAndBlanksAsWritten) {
    desktop::ItemFacts facts;
    facts.owner = QStringLiteral("alice");
    facts.group = QStringLiteral("1234");
    facts.mode = 0100755;
    // The user's line comes from this field and not from the mode: here it lacks write, while the
    // owner's 7 in 0755 has it. Group and everyone both get their 5, read and search, from the
    // mode.
    facts.userAccess = desktop::AccessRead | desktop::AccessSearch;
    facts.created = QDateTime(QDate(2024, 2, 3), QTime(4, 5));
    facts.modified = QDateTime(QDate(2025, 6, 7), QTime(8, 9));
    facts.accessed = QDateTime(QDate(2026, 10, 11), QTime(12, 13));
    const QString expected =
        QStringLiteral("Owner: alice           Group: 1234\n\n") +
        "Created on: " + popupDateText(facts.created) + "\n" +
        "Modified on: " + popupDateText(facts.modified) + "\n" +
        "Last Accessed: " + popupDateText(facts.accessed) + "\n\n" +
        "User:        read, no write, search." + "\rGroup:     read, no write, search." +
        "\rEveryone: read, no write, search." + "\rOwner:     read, write, search.";
    // The dates go through popupDateText on both sides, so this pins the text around them,
    // including the carriage returns that part the four access lines where the other lines end in
    // newlines.
    EXPECT_EQ(permissionsText(facts), expected);
    EXPECT_TRUE(popupDateText(facts.created).contains(QStringLiteral("  ")));
}

// Gives each test a shown window of fixed size with a label that fills it in the place of the
// list. The label is a child of the window, which deletes it.
class PopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(940, 366);
        below = new QLabel(QStringLiteral("list"), &window);
        window.show();
        // The test screen is narrower than a results window: shown, it was fitted to it.
        window.resize(940, 366);
        // Set after the second resize, so that the label covers the final area and lies under the
        // popup wherever that is placed.
        below->setGeometry(window.rect());
    }
    QWidget window;
    QLabel* below = nullptr;
};

// With its arrow the popup is 203 high when it stands above or below the click. At y 180 neither
// fits in the 366 of the window, as 180 + 203 is 383 and 180 - 203 is negative, so the popup goes
// to the side that has room.
TEST_F(PopupTest, PointsAtTheClickFromTheSideThatFits) {
    const QSize text(230, 160);
    const struct {
        QPoint point;
        PermissionsPopup::Side side;
    } cases[] = {
        {QPoint(470, 20), PermissionsPopup::Below},
        {QPoint(470, 350), PermissionsPopup::Above},
        {QPoint(20, 180), PermissionsPopup::RightOf},
        {QPoint(920, 180), PermissionsPopup::LeftOf},
    };
    for (const auto& c : cases) {
        PermissionsPopup popup(QStringLiteral("x"), c.point, text, &window);
        EXPECT_EQ(popup.side(), c.side) << c.point.x() << "," << c.point.y();
        EXPECT_TRUE(window.rect().contains(popup.geometry()));
        const int gap = PermissionsPopup::Distance;
        switch (c.side) {
        case PermissionsPopup::Below:
            EXPECT_EQ(popup.y(), c.point.y() + gap);
            break;
        case PermissionsPopup::Above:
            // QRect's bottom and right are the last pixels inside, hence the 1 added here and in
            // the LeftOf case before the edge is compared with the point.
            EXPECT_EQ(popup.geometry().bottom() + 1, c.point.y() - gap);
            break;
        case PermissionsPopup::RightOf:
            EXPECT_EQ(popup.x(), c.point.x() + gap);
            break;
        case PermissionsPopup::LeftOf:
            EXPECT_EQ(popup.geometry().right() + 1, c.point.x() - gap);
            break;
        }
        // The bubble: a 250 x 180 view inside margins of 4, and the arrow.
        EXPECT_EQ(popup.width() * popup.height(),
                  (c.side == PermissionsPopup::Below || c.side == PermissionsPopup::Above)
                      ? 258 * (188 + 15)
                      : (258 + 15) * 188);
    }
}

TEST_F(PopupTest, ClicksPassThroughAndItFadesAway) {
    QPointer<PermissionsPopup> popup =
        new PermissionsPopup(QStringLiteral("text"), QPoint(300, 50), QSize(230, 160), &window);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_DOUBLE_EQ(popup->alpha(), 0.78);
    // childAt passes over widgets that are transparent to the mouse, so finding the label at the
    // popup's own centre shows that clicks go through.
    EXPECT_EQ(window.childAt(popup->geometry().center()), below) << "the list gets the click";

    // Hidden while another application is active, back when ours is.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_FALSE(popup->isVisible());
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(popup->isVisible());

    popup->fadeOut();
    ASSERT_NE(popup->fade(), nullptr);
    // Moving the animation's clock by hand reaches the middle and the end of the fade without
    // waiting for it.
    popup->fade()->setCurrentTime(popup->fade()->duration() / 2);
    EXPECT_GT(popup->alpha(), 0.0);
    EXPECT_LT(popup->alpha(), 0.78);
    popup->fade()->setCurrentTime(popup->fade()->duration());
    EXPECT_DOUBLE_EQ(popup->alpha(), 0.0);
    // The test runs no event loop that would carry out a deferred delete, so it is delivered here.
    // Without this the pointer below would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull()) << "gone once transparent";
}

// Escape takes away what a Linux user expects it to: the popup over the list (the key goes to
// the list, which keeps it too) and our own information window.
TEST_F(PopupTest, EscapeTakesAwayThePopupAndTheInformationWindow) {
    // A label takes no keyboard focus by default, and it needs it here to stand in for the list.
    below->setFocusPolicy(Qt::StrongFocus);
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    below->setFocus();
    QPointer<PermissionsPopup> popup =
        new PermissionsPopup(QStringLiteral("text"), QPoint(300, 50), QSize(230, 160), &window);
    // The key is sent to the label and not to the popup, which therefore has to notice keys that
    // go to another widget.
    QTest::keyClick(below, Qt::Key_Escape);
    ASSERT_FALSE(popup.isNull());
    EXPECT_NE(popup->fade(), nullptr) << "Escape fades the popup out";

    TempTree tree;
    writeBytes(tree / "report.txt", "12345");
    QPointer<InfoWindow> info = InfoWindow::showFor(fromBytes(tree / "report.txt"));
    ASSERT_FALSE(info.isNull());
    QApplication::setActiveWindow(info);
    QTest::keyClick(info, Qt::Key_Escape);
    // Closing may delete the window at once or only hide it, so either state counts.
    EXPECT_TRUE(info.isNull() || !info->isVisible()) << "Escape closes the information window";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Supplies a text file and a folder for the preview. The file's name holds a byte that is not
// valid UTF-8, so paths must be carried as bytes and cannot make the round trip through plain
// text.
class PreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.ok());
        writeBytes(tree / "notes \xff.txt", "first line\nsecond line\n");
        makeFolder(tree / "folder");
    }
    void TearDown() override {
        // The preview window is shared by the tests, so one that is still there is closed before
        // the next test starts.
        if (auto* w = PreviewWindow::existing()) w->close();
    }
    TempTree tree;
};

TEST_F(PreviewTest, TheDataSourceAnswersCountItemsAndOneZoomRectangle) {
    MyPreviewPanel panel;
    panel.files = {QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c")};
    EXPECT_EQ(panel.numberOfPreviewItems(), 3);
    EXPECT_EQ(panel.previewItemAtIndex(0), QStringLiteral("/a"));
    EXPECT_EQ(panel.previewItemAtIndex(2), QStringLiteral("/c"));
    EXPECT_EQ(panel.previewItemAtIndex(3), std::nullopt);
    EXPECT_EQ(panel.previewItemAtIndex(-1), std::nullopt);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    // The panel leaves the space key alone; it is the preview window that closes on it.
    EXPECT_FALSE(panel.handleEvent(&key));

    EXPECT_EQ(panel.sourceFrameOnScreenForPreviewItem(QStringLiteral("/a"), 900), std::nullopt);
    panel.IsLogo = true;
    panel.Links = 100 + 30;
    panel.Hoogte = 200 + 40;
    // Without IsLogo there is no rectangle. With it the left edge is Links, 130, and the top is
    // 605, which is 900 - 240 - 55.
    EXPECT_EQ(panel.sourceFrameOnScreenForPreviewItem(QStringLiteral("/b"), 900),
              QRectF(130, 605, 5, 5));
    EXPECT_EQ(PreviewWindow::shared()->dataSource(), &panel);
    {
        MyPreviewPanel later;
        EXPECT_EQ(PreviewWindow::shared()->dataSource(), &later) << "the last one made serves";
    }
    // When the later panel goes, the window is left without a source and does not return to the
    // earlier panel, though that one still exists.
    EXPECT_EQ(PreviewWindow::shared()->dataSource(), nullptr);
}

TEST_F(PreviewTest, TheWindowPagesThroughItsItemsAndClosesOnSpace) {
    MyPreviewPanel panel;
    panel.files = {fromBytes(tree / "notes \xff.txt"), fromBytes(tree / "folder")};
    panel.Show();
    PreviewWindow* window = PreviewWindow::shared();
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->currentIndex(), 0);
    EXPECT_EQ(window->content().kind, desktop::PreviewContent::Text);
    EXPECT_EQ(window->findChild<QPlainTextEdit*>(QStringLiteral("PreviewText"))->toPlainText(),
              QStringLiteral("first line\nsecond line\n"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("notes \uFFFD.txt"));

    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(window->currentIndex(), 1);
    EXPECT_EQ(window->content().kind, desktop::PreviewContent::Facts);
    EXPECT_TRUE(window->content().isFolder);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(window->currentIndex(), 1) << "no item past the last";
    QTest::keyClick(window, Qt::Key_Left);
    EXPECT_EQ(window->currentIndex(), 0);
    QTest::keyClick(window, Qt::Key_Space);
    EXPECT_FALSE(window->isVisible());
}

// Every place that names an item shows the name as the rows do, whatever it holds.
TEST_F(PreviewTest, NamesShowAsTheRowsShowThem) {
    using platform::paths::forDisplay;
    // The folder's name looks like markup too, so a label that shows the whole path is put to the
    // same test as one that shows the name.
    makeFolder(tree / "<i>dir");
    // The last name is split in two literals because a hex escape takes in all hex digits that
    // follow it, and would swallow the f and d of the next part.
    const QByteArray names[] = {"a[*]b.txt", "x&y.txt", "<b>bold.txt",
                                "invoice\xe2\x80\xae"
                                "fdp.sh"};
    // What a button shows of its text: "&&" as one "&", a lone "&" marks the next letter.
    const auto buttonShows = [](QString text) {
        // Doubled marks are parked under a control character first, since removing single ones
        // straight away would delete both halves of a pair. So "x&&y.txt" ends as "x&y.txt".
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(u'&');
        return text.replace(u'\x01', u'&');
    };
    QWidget host;
    MyPathControlMBS bar(880, 18, &host);
    for (const QByteArray& bytes : names) {
        const QByteArray file = tree / "<i>dir/" + bytes;
        writeBytes(file, "x\n");
        const QString shown = forDisplay(fromBytes(bytes));

        QPointer<InfoWindow> info = InfoWindow::showFor(fromBytes(file));
        ASSERT_FALSE(info.isNull()) << bytes.constData();
        ASSERT_NE(info->windowHandle(), nullptr);
        // Qt treats "[*]" in a window title as the place of its modified mark and takes it out on
        // the way to the screen. The title is therefore read from the native window, where
        // "a[*]b.txt" must still be whole.
        EXPECT_EQ(info->windowHandle()->title(), shown + QStringLiteral(" Info"));
        for (const QLabel* label : info->findChildren<QLabel*>())
            EXPECT_TRUE(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
                << "shown as markup: " << label->text().toStdString();
        info->close();

        MyPreviewPanel panel;
        panel.files = {fromBytes(file)};
        panel.Show();
        ASSERT_NE(PreviewWindow::shared()->windowHandle(), nullptr);
        EXPECT_EQ(PreviewWindow::shared()->windowHandle()->title(), shown);

        bar.setFile(fromBytes(file));
        EXPECT_EQ(buttonShows(bar.componentButtons().constLast()->text()), shown);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The information and preview windows write a size as the list does.
TEST_F(PreviewTest, SizesAsTheListWritesThem) {
    const QByteArray file = tree / "big.bin";
    writeBytes(file, "");
    // Truncating upwards gives the file its size without writing the data.
    ASSERT_EQ(::truncate(file.constData(), 1234567), 0);
    const QString listed = GlobalMethods::ConvertToMB(1234567);
    ASSERT_EQ(listed, QStringLiteral("1.2 MB"));

    QPointer<InfoWindow> info = InfoWindow::showFor(fromBytes(file));
    ASSERT_FALSE(info.isNull());
    EXPECT_EQ(info->value(QStringLiteral("Size")), listed + QStringLiteral(" (") +
                                                       QLocale().toString(1234567) +
                                                       QStringLiteral(" bytes)"));
    info->close();

    MyPreviewPanel panel;
    panel.files = {fromBytes(file)};
    panel.Show();
    ASSERT_EQ(PreviewWindow::shared()->content().kind, desktop::PreviewContent::Facts);
    const QString facts =
        PreviewWindow::shared()->findChild<QLabel*>(QStringLiteral("PreviewFacts"))->text();
    EXPECT_TRUE(facts.contains(QStringLiteral("<br>") + listed + QStringLiteral("<br>")))
        << facts.toStdString();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The recorders are not handed to the bar: while they exist, they receive its calls to the
// desktop.
class PathBarTest : public ::testing::Test {
protected:
    void SetUp() override { window.show(); }
    QWidget window;
    desktop::RecordingFileManager fileManager;
    desktop::RecordingOpener opener;
};

TEST_F(PathBarTest, ComponentsFromTheRootDown) {
    MyPathControlMBS bar(880, 18, &window);
    EXPECT_TRUE(bar.componentButtons().isEmpty()) << "empty before any click";
    bar.setFile(fromBytes("/home/caf\xe9/line\nend"));
    // The path keeps the raw byte and the newline, so it still names the real file; only the
    // button texts below replace them with visible marks.
    EXPECT_EQ(bar.componentPaths(), (QList<QString>{"/", "/home", fromBytes("/home/caf\xe9"),
                                                    fromBytes("/home/caf\xe9/line\nend")}));
    const auto buttons = bar.componentButtons();
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("/"));
    EXPECT_EQ(buttons[2]->text(), QStringLiteral("caf\uFFFD"));
    EXPECT_EQ(buttons[3]->text(), QStringLiteral("line\u240Aend")) << "one row, a visible mark";
    bar.setFile(std::nullopt);
    EXPECT_TRUE(bar.componentButtons().isEmpty());
}

TEST_F(PathBarTest, DoubleClickShowsTheComponentInTheFileManager) {
    MyPathControlMBS bar(880, 18, &window);
    bar.DoubleClick();
    EXPECT_TRUE(fileManager.calls.isEmpty()) << "no component was clicked";
    bar.setFile(QStringLiteral("/srv/data/photos"));
    // A child added to a window that is already on screen stays hidden until it is shown.
    bar.show();
    // The buttons stand for /, /srv, /srv/data and /srv/data/photos, so index 2 is the folder
    // /srv/data.
    QTest::mouseDClick(bar.componentButtons().at(2), Qt::LeftButton);
    EXPECT_EQ(bar.clickedPathComponentCell(), QStringLiteral("/srv/data"));
    EXPECT_EQ(fileManager.calls, QStringList{QStringLiteral("ShowItems /srv/data")});
    EXPECT_TRUE(opener.opened.isEmpty());

    // No file manager answers: the folder that holds the component opens instead.
    fileManager.answer = false;
    QTest::mouseDClick(bar.componentButtons().at(3), Qt::LeftButton);
    EXPECT_EQ(opener.opened, QStringList{QStringLiteral("/srv/data")});
}

TEST(GetInfo, OurOwnWindowWhenNoFileManagerAnswers) {
    TempTree tree;
    writeBytes(tree / "report;1.txt", "12345");
    makeLink("report;1.txt", tree / "alias");
    desktop::RecordingFileManager fileManager;
    const QString path = fromBytes(tree / "report;1.txt");
    GlobalMethods::openGetInfo(path);
    EXPECT_EQ(fileManager.calls, QStringList{"ShowItemProperties " + path});
    // Windows closed by earlier tests may still await deletion, so only visible ones are counted.
    const auto infoWindows = [] {
        QList<InfoWindow*> found;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* info = qobject_cast<InfoWindow*>(w); info && info->isVisible())
                found.append(info);
        return found;
    };
    EXPECT_TRUE(infoWindows().isEmpty());

    fileManager.answer = false;
    GlobalMethods::openGetInfo(path);
    GlobalMethods::openGetInfo(fromBytes(tree / "alias"));
    GlobalMethods::openGetInfo(fromBytes(tree / "not-there"));
    QList<InfoWindow*> windows = infoWindows();
    ASSERT_EQ(windows.size(), 2) << "one window per item that is there";
    // The application gives its top-level windows in no fixed order; sorted by title, "alias Info"
    // comes before "report;1.txt Info".
    std::sort(windows.begin(), windows.end(),
              [](InfoWindow* a, InfoWindow* b) { return a->windowTitle() < b->windowTitle(); });
    EXPECT_EQ(windows[0]->windowTitle(), QStringLiteral("alias Info"));
    EXPECT_EQ(windows[0]->value(QStringLiteral("Kind")), QStringLiteral("Symbolic link"));
    // The link is described itself and not followed, and Original shows the target just as it was
    // written into the link, here a relative name.
    EXPECT_EQ(windows[0]->value(QStringLiteral("Original")), QStringLiteral("report;1.txt"));
    EXPECT_EQ(windows[1]->value(QStringLiteral("Owner")), desktop::userName(::geteuid()));
    EXPECT_TRUE(windows[1]->value(QStringLiteral("Size")).contains(QStringLiteral("(5 bytes)")));
    for (InfoWindow* w : windows)
        w->close();
}

} // namespace
