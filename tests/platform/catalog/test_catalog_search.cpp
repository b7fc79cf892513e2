// The one-by-one catalog search object: arming, its step codes, and its volume test.
#include "platform/catalog/CatalogSearch.h"
#include "platform/catalog/Iterators.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <set>
#include <unistd.h>

using namespace platform::catalog;

namespace {

struct SmallTree {
    QTemporaryDir tmp;
    std::string root = tmp.path().toStdString();
    SmallTree() {
        for (const char* d : {"a", "a/b", "c"})
            EXPECT_EQ(::mkdir((root + "/" + d).c_str(), 0755), 0);
        for (const char* f : {"a/one.txt", "a/b/two.txt", "c/three.TXT", "four"})
            ::close(::open((root + "/" + f).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        EXPECT_EQ(::symlink("a", (root + "/link").c_str()), 0);
    }
};

// Steps until the end; every code on the way is 0 or 1.
std::set<std::string> drain(CatalogSearch& search, std::int32_t& endCode) {
    std::set<std::string> paths;
    std::int32_t n;
    while ((n = search.SearchNext()) >= 0) {
        EXPECT_LE(n, 1);
        if (n == 0 && search.Result()) {
            EXPECT_TRUE(paths.insert(search.Result()->path()).second);
        }
    }
    endCode = n;
    return paths;
}

} // namespace

TEST(CatalogSearchObject, ArmsOnlyOnAFolder) {
    const SmallTree tree;
    CatalogSearch search;
    EXPECT_LT(search.SearchNext(), 0); // nothing armed
    EXPECT_FALSE(search.Search(std::nullopt, true));
    EXPECT_FALSE(search.Search(FileItem::fromPath(tree.root + "/four"), true));
    EXPECT_FALSE(search.Search(FileItem::fromPath(tree.root + "/gone"), true));
    EXPECT_LT(search.SearchNext(), 0);

    // Without the walk, only volumes that offer catalog searches.
    EXPECT_FALSE(search.Search(FileItem::fromPath("/proc"), false));
    EXPECT_TRUE(search.Search(FileItem::fromPath("/proc"), true));
    EXPECT_EQ(search.Search(FileItem::fromPath(tree.root), false),
              volumeSupportsCatalogSearch(tree.root));
}

TEST(CatalogSearchObject, StepsToTheEndCode) {
    const SmallTree tree;
    CatalogSearch search;
    ASSERT_TRUE(search.Search(FileItem::fromPath(tree.root), true));
    search.ResponseTimeout = 0; // a step may end before any match
    search.Name = "txt";
    search.PartialName = true;
    std::int32_t end = 0;
    const auto paths = drain(search, end);
    EXPECT_EQ(end, -39);
    EXPECT_EQ(paths, (std::set<std::string>{tree.root + "/a/one.txt", tree.root + "/a/b/two.txt",
                                            tree.root + "/c/three.TXT"}));
    EXPECT_EQ(search.SearchNext(), -39);
    EXPECT_FALSE(search.Result().has_value());

    // A new Search replaces the old one; a link to a folder is followed at the root only.
    ASSERT_TRUE(search.Search(FileItem::fromPath(tree.root + "/link"), true));
    search.Name.clear();
    EXPECT_EQ(drain(search, end),
              (std::set<std::string>{tree.root + "/link/one.txt", tree.root + "/link/b",
                                     tree.root + "/link/b/two.txt"}));

    // Items carry no flag but the alias flag (a symbolic link).
    ASSERT_TRUE(search.Search(FileItem::fromPath(tree.root), true));
    search.FileFlags = 0x4000;
    search.FileFlagsMask = 0x4000;
    EXPECT_EQ(search.SearchNext(), -39);
}
