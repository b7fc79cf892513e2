// Reveal and Get Info through org.freedesktop.FileManager1 on a private session bus (the test
// binary runs under dbus-run-session), with a service of the test's own that records calls.
#include "DesktopTestSupport.h"
#include "FakeFileManager.h"
#include "platform/desktop/FileManager.h"
#include "platform/desktop/FileUri.h"
#include "platform/paths/PathBytes.h"

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;

namespace {

// The path a file URI names, decoded back to its bytes.
QString pathOf(const QByteArray& uri) {
    if (!uri.startsWith("file:///")) return QString();
    return fromBytes(QByteArray::fromPercentEncoding(uri.mid(7)));
}

TEST(FileManager, CallsCarryOneUriOfTheExactBytes) {
    FakeFileManager service;
    ASSERT_TRUE(service.ok()) << "the private session bus and our service on it";
    QStringList expected;
    for (const QByteArray& name : awkwardNames()) {
        const QString path = fromBytes("/tmp/folder/" + name);
        EXPECT_TRUE(desktop::fileManager().showItems(path)) << show(name);
        EXPECT_TRUE(desktop::fileManager().showItemProperties(path)) << show(name);
        const QString uri = QString::fromLatin1(desktop::fileUri(path));
        // Each record ends in a space because note() puts one before the startup id, which is
        // expected to be empty here.
        expected << "ShowItems " + uri + " "
                 << "ShowItemProperties " + uri + " ";
        EXPECT_EQ(pathOf(uri.toLatin1()), path);
    }
    // Comparing the whole list also catches a call that is extra, missing or out of order.
    EXPECT_EQ(service.calls(), expected);
}

// No FakeFileManager lives in this test, so both calls have to report failure rather than success.
TEST(FileManager, NoServiceOnTheBusIsNoAnswer) {
    EXPECT_FALSE(desktop::fileManager().showItems(QStringLiteral("/tmp")));
    EXPECT_FALSE(desktop::fileManager().showItemProperties(QStringLiteral("/tmp")));
}

// Bytes are encoded as they stand, without regard to their text encoding: the two bytes of a UTF-8
// letter give %C3%A9, the single Latin-1 byte gives %E9. Slashes stay, as they separate folders.
TEST(FileUri, EveryByteOutsideTheSafeOnesIsEncoded) {
    const struct {
        QByteArray path;
        QByteArray uri;
    } cases[] = {
        {"/plain/name.txt", "file:///plain/name.txt"},
        {"/a b/c'd\"e", "file:///a%20b/c%27d%22e"},
        {"/semi;colon/#hash?q%", "file:///semi%3Bcolon/%23hash%3Fq%25"},
        {"/line\nend", "file:///line%0Aend"},
        {"/caf\xc3\xa9/caf\xe9", "file:///caf%C3%A9/caf%E9"},
    };
    for (const auto& c : cases) {
        const QString path = fromBytes(c.path);
        EXPECT_EQ(desktop::fileUri(path), c.uri) << show(c.path);
        // The QUrl form must not decode or encode anything a second time, so it has to give the
        // same bytes.
        EXPECT_EQ(desktop::fileUrl(path).toEncoded(), c.uri) << show(c.path);
        EXPECT_EQ(pathOf(c.uri), path) << show(c.path);
    }
}

} // namespace
