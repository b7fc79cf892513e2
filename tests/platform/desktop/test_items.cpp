// The lookups, item facts (owner and group by name or number, dates, access) and preview
// content of real items in a temporary folder.
#include "DesktopTestSupport.h"
#include "platform/desktop/ItemFacts.h"
#include "platform/desktop/Lookup.h"
#include "platform/desktop/PreviewContent.h"
#include "platform/paths/PathBytes.h"

#include <QBuffer>
#include <QImage>

#include <sys/stat.h>
#include <unistd.h>

using namespace desktoptest;
namespace desktop = platform::desktop;
using platform::paths::fromBytes;

namespace {

class ItemsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works in a folder that
    // was never made.
    void SetUp() override { ASSERT_TRUE(tree.ok()); }
    QString at(const QByteArray& relative) const { return fromBytes(tree / relative); }
    TempTree tree;
};

TEST_F(ItemsTest, LookupsFollowOrKeepALink) {
    writeBytes(tree / "caf\xe9", "x");
    // The target is relative, so it is looked up from the link's own folder, not from the working
    // folder.
    makeLink("caf\xe9", tree / "alias");
    makeLink("gone", tree / "dangling");
    EXPECT_EQ(desktop::resolvedItem(at("caf\xe9")), at("caf\xe9"));
    EXPECT_EQ(desktop::literalItem(at("alias")), at("alias"));
    // Resolving the alias may also resolve links in the temporary folder's own path, so the
    // expected value comes from realpath. It allocates the buffer, which is freed below.
    char* real = ::realpath((tree / "caf\xe9").constData(), nullptr);
    EXPECT_EQ(desktop::resolvedItem(at("alias")), fromBytes(QByteArray(real)));
    ::free(real);
    EXPECT_EQ(desktop::literalItem(at("dangling")), at("dangling"));
    EXPECT_EQ(desktop::resolvedItem(at("dangling")), std::nullopt);
    EXPECT_EQ(desktop::literalItem(at("missing")), std::nullopt);
    EXPECT_EQ(desktop::resolvedItem(QStringLiteral("relative")), std::nullopt);

    // A slash at the end does not count as a level: "/a/b/" has the parent "/a". The root and
    // relative paths have none.
    const struct {
        QString path;
        std::optional<QString> parent;
    } parents[] = {
        {"/a/b/c", QStringLiteral("/a/b")},
        {"/a/b/", QStringLiteral("/a")},
        {"/a", QStringLiteral("/")},
        {"/", std::nullopt},
        {"a/b", std::nullopt},
    };
    for (const auto& p : parents)
        EXPECT_EQ(desktop::parentFolder(p.path), p.parent) << p.path.toStdString();
}

// From the low byte up, the word holds owner, group, others and the user's own access. In each
// byte search is 1, read 2 and write 4, unlike the mode's order: 0640 gives 06 for the owner and
// 02 for the group, so 0x0206.
TEST_F(ItemsTest, AccessWordHoldsOneByteAClass) {
    const struct {
        quint32 mode;
        quint32 others; // bits 16..31 without the user's own byte
    } cases[] = {
        {0755, 0x00030307}, {0640, 0x00000206}, {0000, 0}, {0777, 0x00070707}, {0123, 0x00050401},
    };
    for (const auto& c : cases) {
        desktop::ItemFacts facts;
        // The file type bits are set as in a real mode, and must not leak into the word.
        facts.mode = S_IFREG | c.mode;
        facts.userAccess = desktop::AccessRead | desktop::AccessWrite | desktop::AccessSearch;
        EXPECT_EQ(facts.accessWord(), 0x07000000u | c.others) << std::oct << c.mode;
    }
}

TEST_F(ItemsTest, OwnerAndGroupByNameOrNumber) {
    writeBytes(tree / "mine", "x");
    writeBytes(tree / "nobodys", "x");
    // An id that no user or group of this system carries.
    ASSERT_EQ(::lchown((tree / "nobodys").constData(), 54321, 54322), 0) << "needs root";
    const auto mine = desktop::itemFacts(at("mine"));
    ASSERT_TRUE(mine);
    // A new file belongs to the effective user, so that is the name to expect.
    EXPECT_EQ(mine->owner, desktop::userName(::geteuid()));
    EXPECT_NE(mine->owner, QString::number(::geteuid())) << "our own user has a name";
    const auto other = desktop::itemFacts(at("nobodys"));
    ASSERT_TRUE(other);
    // An id without an account is shown as its number rather than left empty.
    EXPECT_EQ(other->owner, QStringLiteral("54321"));
    EXPECT_EQ(other->group, QStringLiteral("54322"));
    EXPECT_FALSE(desktop::itemFacts(at("missing")));
}

TEST_F(ItemsTest, DatesAndTheUsersOwnAccess) {
    writeBytes(tree / "file", "x");
    // The umask may have narrowed the mode given when the file was made, so it is set again
    // outright.
    ASSERT_EQ(::chmod((tree / "file").constData(), 0644), 0);
    const auto facts = desktop::itemFacts(at("file"));
    ASSERT_TRUE(facts);
    EXPECT_TRUE(facts->created.isValid());
    // Without a birth time on the file system, the modification time stands in, so the created
    // date is valid either way.
    if (!facts->hasBirthTime) {
        EXPECT_EQ(facts->created, facts->modified);
    }
    EXPECT_TRUE(facts->accessed.isValid());
    EXPECT_TRUE(facts->userAccess & desktop::AccessRead);
    EXPECT_TRUE(facts->userAccess & desktop::AccessWrite);
    // The mask drops the user's own byte, checked just above. What remains of 0644 is 06 for the
    // owner and 02 each for group and others.
    EXPECT_EQ(facts->accessWord() & 0xffffff, 0x00020206u);

    makeLink("file", tree / "alias");
    const auto link = desktop::itemFacts(at("alias"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isLink) << "the link stands for itself";
}

// Encodes in memory, so that writeBytes can store the image under a name that is not UTF-8.
QByteArray pngOf(const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST_F(ItemsTest, PreviewShowsImagesWithinTheBoundTextsFirstLinesElseFacts) {
    writeBytes(tree / "big \xff.png", pngOf(QSize(3000, 1000)));
    writeBytes(tree / "small.png", pngOf(QSize(40, 30)));
    QByteArray lines;
    // There must be more lines than kPreviewTextLines, or the text would not be cut.
    for (int i = 0; i < 500; ++i)
        lines += "line " + QByteArray::number(i) + '\n';
    writeBytes(tree / "notes.txt", lines);
    writeBytes(tree / "short.txt", "one\ntwo");
    // The length is given because the first byte is a NUL, which would otherwise end the string at
    // once. Four bytes a hundred times make the 400 checked below.
    writeBytes(tree / "blob.bin", QByteArray("\x00\x01\x02\x03", 4).repeated(100));
    makeFolder(tree / "folder");

    const QSize bound(1200, 800);
    const auto big = desktop::loadPreview(at("big \xff.png"), bound);
    EXPECT_EQ(big.kind, desktop::PreviewContent::Image);
    EXPECT_EQ(big.imageSize, QSize(3000, 1000));
    // The tighter side decides and the proportions stay: 1200/3000 is 0.4 and 800/1000 is 0.8, so
    // 0.4 gives 1200 by 400.
    EXPECT_EQ(big.image.size(), QSize(1200, 400));

    const auto small = desktop::loadPreview(at("small.png"), bound);
    EXPECT_EQ(small.image.size(), QSize(40, 30)) << "never enlarged";

    const auto text = desktop::loadPreview(at("notes.txt"), bound);
    EXPECT_EQ(text.kind, desktop::PreviewContent::Text);
    // The last line kept still has its line end, so the count of line ends equals the limit.
    EXPECT_EQ(text.text.count(u'\n'), desktop::kPreviewTextLines);
    EXPECT_TRUE(text.text.startsWith(u"line 0\nline 1\n"));
    EXPECT_TRUE(text.textCut);
    const auto shortText = desktop::loadPreview(at("short.txt"), bound);
    EXPECT_EQ(shortText.text, QStringLiteral("one\ntwo"));
    EXPECT_FALSE(shortText.textCut);

    const auto blob = desktop::loadPreview(at("blob.bin"), bound);
    EXPECT_EQ(blob.kind, desktop::PreviewContent::Facts);
    EXPECT_EQ(blob.size, 400);
    const auto folder = desktop::loadPreview(at("folder"), bound);
    EXPECT_EQ(folder.kind, desktop::PreviewContent::Facts);
    EXPECT_TRUE(folder.isFolder);
    EXPECT_EQ(folder.kindIconName, QStringLiteral("inode-directory"));
    EXPECT_EQ(desktop::loadPreview(at("missing"), bound).kind, desktop::PreviewContent::Missing);
}

} // namespace
