// File references: making them, paths of any length, identity, flags, kind, and renaming
// without ever replacing an existing item.
#include "FixtureTree.h"

#include "search/filesys/CatInfos.h"
#include "search/filesys/Ref.h"

#include <QFile>
#include <QMimeDatabase>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Filesys;
using platform::catalog::FileItem;

TEST(FileRef, MadeFromItemsAndPaths) {
    const fixture::Tree tree;
    EXPECT_FALSE(OSReference(std::nullopt).has_value());
    // The item is read while the file exists and keeps its value after the unlink. OSReference
    // must therefore look at the disk again and not rely on having been given an item.
    const auto gone = FileItem::fromPath(tree.at("notes.md"));
    ASSERT_TRUE(gone.has_value());
    ::unlink(tree.at("notes.md").c_str());
    EXPECT_FALSE(OSReference(gone).has_value());
    EXPECT_FALSE(Ref::FromPOSIXPath(tree.at("notes.md")).has_value());

    const auto root = Ref::FromPOSIXPath(std::string("/"));
    ASSERT_TRUE(root.has_value());
    // The root carries the number 2 and has no parent. An item directly below it, such as /etc,
    // reports that same 2 as its ParentID.
    EXPECT_EQ(root->NodeID(), 2u);
    EXPECT_FALSE(root->Parent().has_value());
    const auto etc = Ref::FromPOSIXPath(QString("/etc/"));
    ASSERT_TRUE(etc.has_value());
    // The trailing slash of the input is not kept in the path.
    EXPECT_EQ(etc->POSIXPath(), "/etc");
    ASSERT_TRUE(etc->Parent().has_value());
    EXPECT_EQ(etc->Parent()->NodeID(), 2u);
    EXPECT_EQ(etc->ParentID(), 2);

    // A reference block is exactly 80 bytes: 79 throw, while any 80 are taken as they are and come
    // back unchanged, even when they were not made from an item.
    EXPECT_THROW(Ref(QByteArray(79, 'x')), std::runtime_error);
    const QByteArray block(80, '\x5a');
    const Ref fromBlock(block);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(fromBlock.bytes().data()), 80), block);
}

TEST(FileRef, PathsOfAnyLength) {
    const fixture::Tree tree;
    const auto deep = Ref::FromPOSIXPath(tree.deepFile());
    ASSERT_TRUE(deep.has_value());
    // The 2,048-byte buffer cannot hold it; the reference and its item keep it whole.
    EXPECT_EQ(deep->MakePath(), "");
    // The QString is encoded back to file system bytes, so the comparison is made on the bytes the
    // system uses for the name.
    EXPECT_EQ(QFile::encodeName(deep->POSIXPath()).toStdString(), tree.deepFile());
    ASSERT_TRUE(deep->FileItem().has_value());
    EXPECT_EQ(deep->FileItem()->path(), tree.deepFile());
    EXPECT_EQ(deep->FileItem()->size(), 7);
    EXPECT_NE(deep->NodeID(), 0u);
    const auto parent = deep->Parent();
    ASSERT_TRUE(parent.has_value());
    EXPECT_TRUE(parent->IsFolder());
    // The URL is longer than the usual 4,096-byte path limit on Linux, so it cannot have passed
    // through a buffer of that size.
    EXPECT_GT(deep->MakeURL().size(), 4096);

    const auto shallow = Ref::FromPOSIXPath(tree.at("report.txt"));
    EXPECT_EQ(QFile::encodeName(shallow->MakePath()).toStdString(), tree.at("report.txt"));
}

TEST(FileRef, AGoneItemGivesEmptyValues) {
    const fixture::Tree tree;
    const auto ref = Ref::FromPOSIXPath(tree.at("Docs/budget.xlsx"));
    ASSERT_TRUE(ref.has_value());
    // The number must be non-zero while the file exists, otherwise the zero expected after the
    // unlink would prove nothing.
    ASSERT_NE(ref->NodeID(), 0u);
    ::unlink(tree.at("Docs/budget.xlsx").c_str());
    // From here on each getter answers with its empty value, 0, false or an empty string, and none
    // of them throws. Callers can tell a gone item only by these values.
    EXPECT_EQ(ref->VRefNum(), 0);
    EXPECT_EQ(ref->NodeID(), 0u);
    EXPECT_EQ(ref->ParentID(), 0);
    EXPECT_FALSE(ref->IsFolder());
    EXPECT_EQ(ref->GetKindText(), "");
    EXPECT_EQ(ref->MakeURL(), "");
    EXPECT_EQ(ref->POSIXPath(), "");
    EXPECT_FALSE(ref->FileItem().has_value());
    // A new item under the old name is another item.
    fixture::makeFile(tree.at("Docs/budget.xlsx"), 1, fixture::kT0);
    EXPECT_FALSE(ref->FileItem().has_value());
}

TEST(FileRef, IdentityFlagsAndKind) {
    const fixture::Tree tree;
    const auto a = Ref::FromPOSIXPath(tree.at("report.txt"));
    // The detour through Docs/.. names the same file, so equality has to go by the item and not by
    // the spelling of the path.
    const auto b = Ref::FromPOSIXPath(tree.at("Docs/../report.txt"));
    const auto c = Ref::FromPOSIXPath(tree.at("notes.md"));
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a->Equals(*b));
    EXPECT_FALSE(a->Equals(*c));
    // On Linux /proc is a mount of its own. Inode numbers are unique only within one file system,
    // so a number alone cannot decide whether two items are the same.
    EXPECT_FALSE(
        Ref::FromPOSIXPath(std::string("/"))->Equals(*Ref::FromPOSIXPath(std::string("/proc"))));

    const auto link = Ref::FromPOSIXPath(tree.at("link to docs"));
    EXPECT_TRUE(link->IsAliasFile());
    EXPECT_FALSE(link->IsFolder()); // a link is never followed
    EXPECT_FALSE(a->IsAliasFile());
    Ref::LSItemInfoRecord info{};
    ASSERT_EQ(link->GetLaunchServicesInfo(0xFFFFFFFF, info), 0);
    EXPECT_TRUE(Ref::IsSymlink(info) && Ref::IsAliasFile(info));
    EXPECT_FALSE(Ref::IsBundle(info) || Ref::IsInvisible(info));
    ASSERT_EQ(
        Ref::FromPOSIXPath(tree.at(".hidden report"))->GetLaunchServicesInfo(0xFFFFFFFF, info), 0);
    EXPECT_TRUE(Ref::IsInvisible(info));

    Ref::LSItemInfoRecord all{};
    // The value 0x72 has the bits 0x40, 0x20, 0x10 and 0x02 set and satisfies all four predicates.
    // The bit 0x1 used next lies outside them and must satisfy none.
    all.flags = 0x72;
    EXPECT_TRUE(Ref::IsBundle(all) && Ref::IsAliasFile(all) && Ref::IsSymlink(all) &&
                Ref::IsInvisible(all));
    all.flags = 0x1;
    EXPECT_FALSE(Ref::IsBundle(all) || Ref::IsAliasFile(all) || Ref::IsSymlink(all) ||
                 Ref::IsInvisible(all));

    const QMimeDatabase db;
    // The description of a MIME type is translated to the user's language, so it is compared with
    // the database's own text and not with a fixed string.
    EXPECT_EQ(a->GetKindText(), db.mimeTypeForName("text/plain").comment());
    EXPECT_EQ(Ref::FromPOSIXPath(tree.at("Docs"))->GetKindText(),
              db.mimeTypeForName("inode/directory").comment());
    // A folder's URL ends in a slash. Every other special character of the path is
    // percent-encoded, but the slashes between its parts are not.
    EXPECT_EQ(
        Ref::FromPOSIXPath(tree.at("Docs"))->MakeURL(),
        QString::fromLatin1(
            "file://" +
            QFile::encodeName(QString::fromStdString(tree.at("Docs"))).toPercentEncoding("/") +
            "/"));

    std::unique_ptr<CatInfos> infos;
    Ref parent;
    ASSERT_EQ(a->GetCatalogInfo(1 | 8, 0x10 | 0x2, infos, parent), 0);
    EXPECT_EQ(infos->Name(1), "report.txt");
    EXPECT_EQ(infos->NodeID(1), a->NodeID());
    // Entry 1 can be read although Count() is 0, so a loop bounded by Count() would miss this
    // single item.
    EXPECT_EQ(infos->Count(), 0);
    EXPECT_TRUE(parent.Equals(*Ref::FromPOSIXPath(tree.root())));
}

TEST(FileRef, RenameNeverReplacesAnExistingItem) {
    const fixture::Tree tree;
    auto ref = Ref::FromPOSIXPath(tree.at("report.txt"));
    ASSERT_TRUE(ref.has_value());
    struct Case {
        const char* newName;
        bool renamed;
    };
    // The one rename that succeeds comes last, because all rows share ref and the refused ones
    // must start from report.txt. The names "../escaped.txt", "" and ".." are refused because they
    // are not plain names within the folder.
    const Case cases[] = {
        {"notes.md", false},     // taken by a file
        {"Docs", false},         // taken by a folder
        {"link to docs", false}, // taken by a link
        {"../escaped.txt", false}, {"", false}, {"..", false}, {"renamed.txt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newName);
        const QString before = ref->POSIXPath();
        EXPECT_EQ(ref->Rename(c.newName), c.renamed);
        if (!c.renamed) {
            EXPECT_EQ(ref->POSIXPath(), before);
        }
    }
    // The same reference follows the item to its new name. The size of 10 shows that it is still
    // the old report.txt, and notes.md keeping size 0 shows that it was not overwritten by those
    // 10 bytes.
    EXPECT_TRUE(ref->POSIXPath().endsWith("/renamed.txt"));
    EXPECT_EQ(ref->FileItem()->size(), 10);
    // The items that held the names are untouched.
    EXPECT_EQ(FileItem::fromPath(tree.at("notes.md"))->size(), 0);
    EXPECT_TRUE(FileItem::fromPath(tree.at("Docs"))->isFolder());
    EXPECT_TRUE(FileItem::fromPath(tree.at("link to docs"))->isAlias());
    EXPECT_FALSE(FileItem::fromPath(tree.at("report.txt")).has_value());
}
