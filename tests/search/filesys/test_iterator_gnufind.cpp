// The catalog iterator against GNU find: a reopened iterator and a flat one list and search what
// find does.
#include "FixtureTree.h"
#include "IteratorTestSupport.h"

#include "search/filesys/CatInfos.h"
#include "search/filesys/Iterator.h"
#include "search/filesys/Ref.h"
#include "search/filesys/SearchData.h"

#include <gtest/gtest.h>

using namespace Filesys;
using platform::catalog::FileItem;

namespace {

using fixture::kNoMoreItems;
using fixture::refOf;

// Collects the paths of a batch's items.
void collect(const CatInfos& batch, std::vector<std::string>& into) {
    // Positions in a batch count from 1, so the loop includes Count() itself. An entry whose
    // FileItem() is empty is skipped, so a batch may add fewer paths than it counts.
    for (std::int32_t k = 1; k <= batch.Count(); ++k)
        if (const auto item = batch.Ref(k)->FileItem()) into.push_back(item->path());
}

} // namespace

// The search threads reopen an iterator after a failed step; the reopened one starts over but
// never hands out what the first one already did.
TEST(CatalogIterator, AReopenedIteratorNeverReportsAnItemTwice) {
    const fixture::Tree tree;
    const Ref root = refOf(tree.root());
    SearchData all;
    all.setTimeout(200);
    std::vector<std::string> seen;
    bool changed = false, finished = false;
    {
        // The inner scope drops the first iterator before the second is made. Only root lives
        // through both, so the memory of what was handed out must not depend on the first iterator
        // staying open.
        auto first = root.NewIterator(true);
        collect(*first->CatalogSearch(5, &all, 3, 16, changed, finished), seen);
        ASSERT_EQ(seen.size(), 5u);
    }
    auto again = root.NewIterator(true);
    finished = false;
    while (!finished)
        collect(*again->CatalogSearch(100, &all, 3, 16, changed, finished), seen);

    // The list holds the paths from both iterators. A path handed out twice collapses to one entry
    // in the set, so equal sizes prove there was no repeat, and the comparison with find shows
    // that nothing was lost between the two.
    const std::set<std::string> unique(seen.begin(), seen.end());
    EXPECT_EQ(unique.size(), seen.size());
    EXPECT_EQ(unique, fixture::findPaths(tree.root(), {}));

    // Another request on the same reference starts afresh.
    SearchData folders;
    folders.setFindFolder(true);
    std::vector<std::string> dirs;
    auto third = root.NewIterator(true);
    // The loop above ended with finished set to true. Without this reset the next loop would not
    // run and dirs would stay empty.
    finished = false;
    while (!finished)
        collect(*third->CatalogSearch(100, &folders, 3, 16, changed, finished), dirs);
    EXPECT_EQ(std::set<std::string>(dirs.begin(), dirs.end()),
              fixture::findPaths(tree.root(), {"-type", "d"}));
}

TEST(CatalogIterator, AFlatIteratorListsTheFolderItself) {
    const fixture::Tree tree;
    auto it = refOf(tree.at("Docs")).NewIterator(false);
    ASSERT_NE(it, nullptr);
    std::vector<std::string> listed;
    bool changed = false, finished = false;
    while (!finished) {
        const auto batch = it->GetCatalogInfo(2, 1 | 2 | 8, 0x10 | 0x2, changed, finished);
        ASSERT_NE(batch, nullptr);
        // The first argument above, 2, caps a batch, so the listing is put together over as many
        // calls as it takes.
        EXPECT_LE(batch->Count(), 2);
        collect(*batch, listed);
    }
    EXPECT_EQ(it->LastErrorCode(), kNoMoreItems);
    // The -maxdepth 1 stops find from descending, as passing false to NewIterator does for the
    // iterator. A path from a deeper level would make the sets differ.
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()),
              fixture::findPaths(tree.at("Docs"), {"-maxdepth", "1"}));
}

TEST(CatalogIterator, AFlatIteratorSearchesTheFolderItselfOnly) {
    const fixture::Tree tree;
    SearchData request;
    request.SetName("r", true);
    auto it = refOf(tree.root()).NewIterator(false);
    ASSERT_NE(it, nullptr);
    std::vector<std::string> found;
    bool changed = false, finished = false;
    while (!finished) {
        const auto batch = it->CatalogSearch(3, &request, 3, 16, changed, finished);
        ASSERT_NE(batch, nullptr);
        collect(*batch, found);
    }
    EXPECT_EQ(it->LastErrorCode(), kNoMoreItems);
    EXPECT_EQ(std::set<std::string>(found.begin(), found.end()),
              fixture::findPaths(tree.root(), {"-maxdepth", "1", "-iname", "*r*"}));
}
