#include "platform/paths/PathBytes.h"

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace platform::paths;

namespace {

QByteArray bytes(const char* s) {
    return QByteArray(s);
}

// Every kind of byte run a name can hold must come back as itself.
TEST(PathBytes, RoundTripsEveryName) {
    const QList<QByteArray> names = {
        bytes("plain"),
        bytes("caf\xc3\xa9"), // valid é
        bytes("caf\xe9"),     // Latin-1 é
        bytes("dup\x80"),
        bytes("dup\x81"),
        bytes("dup\xef\xbf\xbd"),        // a real U+FFFD
        bytes("\xed\xa0\x80"),           // an encoded surrogate
        bytes("\xc0\xaf"),               // overlong "/"
        bytes("\xf4\x90\x80\x80"),       // above U+10FFFF
        bytes("\xf0\x9f\x98\x80 smile"), // outside the BMP
        bytes("cut\xe2\x82"),            // sequence cut short at the end
        bytes("/a/dir\x80"
              "bad/f\xff"),
    };
    for (const QByteArray& name : names) {
        const QString text = fromBytes(name);
        EXPECT_EQ(toBytes(text), name) << name.toHex().constData();
    }
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(toBytes(fromBytes(all)), all);
}

TEST(PathBytes, DistinctNamesStayDistinct) {
    const QString a = fromBytes(bytes("dup\x80"));
    const QString b = fromBytes(bytes("dup\x81"));
    const QString c = fromBytes(bytes("dup\xef\xbf\xbd"));
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_NE(b, c);
    EXPECT_TRUE(hasEscapedBytes(a));
    EXPECT_FALSE(hasEscapedBytes(c));
    EXPECT_EQ(fromBytes(bytes("caf\xc3\xa9")), QString::fromUtf8("caf\xc3\xa9"));
}

TEST(PathBytes, DisplayMarksWhatCannotBeShown) {
    struct Case {
        QByteArray name;
        QString shown;
    };
    const Case cases[] = {
        {bytes("dup\x80"), QString::fromUtf16(u"dup\uFFFD")},
        {bytes("two\nlines"), QString::fromUtf16(u"two\u240Alines")},
        {bytes("tab\there"), QString::fromUtf16(u"tab\u2409here")},
        {bytes("del\x7f"), QString::fromUtf16(u"del\u2421")},
        {bytes("sep\xe2\x80\xa8x"), QString::fromUtf16(u"sep\u2424x")},
        {bytes("\xf0\x9f\x98\x80"), QString::fromUtf16(u"\U0001F600")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forDisplay(fromBytes(c.name)), c.shown) << c.name.toHex().constData();
}

// A character that turns the text around it shows as a mark, so a name reads in the order of
// its bytes; its neighbours in the code table show as they are; the path keeps every byte.
TEST(PathBytes, DirectionCharactersShowAsMarks) {
    const struct {
        char16_t c;
        bool marked;
    } cases[] = {
        {0x200E, true},  {0x200F, true},  {0x202A, true},  {0x202B, true},
        {0x202C, true},  {0x202D, true},  {0x202E, true},  {0x2066, true},
        {0x2067, true},  {0x2068, true},  {0x2069, true},  {0x200D, false},
        {0x2010, false}, {0x202F, false}, {0x2065, false}, {0x206A, false},
    };
    for (const auto& c : cases) {
        const QString name = QStringLiteral("invoice") + QChar(c.c) + QStringLiteral("fdp.sh");
        const QByteArray onDisk = name.toUtf8();
        const QString shown = forDisplay(fromBytes(onDisk));
        EXPECT_EQ(shown, c.marked ? QString::fromUtf16(u"invoice\uFFFDfdp.sh") : name)
            << std::hex << unsigned(c.c);
        EXPECT_EQ(toBytes(fromBytes(onDisk)), onDisk) << std::hex << unsigned(c.c);
    }
}

// The decoded text, encoded back, opens the very file that was listed.
TEST(PathBytes, LeadsBackToTheFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray base = dir.path().toUtf8();
    for (const QByteArray& name : {bytes("dup\x80"), bytes("dup\x81"), bytes("dup\xef\xbf\xbd")}) {
        const QByteArray full = base + '/' + name;
        const int fd = ::open(full.constData(), O_CREAT | O_WRONLY, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, name.constData(), size_t(name.size())), name.size());
        ::close(fd);
    }
    for (const QByteArray& name : {bytes("dup\x80"), bytes("dup\x81"), bytes("dup\xef\xbf\xbd")}) {
        const QString held = fromBytes(base + '/' + name);
        const int fd = ::open(toBytes(held).constData(), O_RDONLY);
        ASSERT_GE(fd, 0);
        char buf[16] = {};
        const ssize_t got = ::read(fd, buf, sizeof buf);
        ::close(fd);
        EXPECT_EQ(QByteArray(buf, int(got)), name);
        // Qt's own name encoding cannot reach these names, so QTemporaryDir cannot remove them.
        ::unlink(toBytes(held).constData());
    }
}

} // namespace
