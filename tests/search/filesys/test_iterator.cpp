// The catalog iterator's batches and end codes, and its failures.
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

} // namespace

TEST(CatalogIterator, TheLastStepEndsTheSearchWithItsCode) {
    const fixture::Tree tree;
    SearchData nothing;
    nothing.SetName("no such name anywhere", true);
    nothing.setTimeout(200);
    auto it = refOf(tree.root()).NewIterator(true);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(it->LastErrorCode(), 0);

    std::unique_ptr<CatInfos> batch;
    // Starts as true so that the check after the loop proves the call cleared it.
    bool changed = true, finished = false;
    // The limit of 100 steps makes a search that never finishes fail the test instead of hanging
    // it.
    for (int step = 0; step < 100 && !finished; ++step) {
        batch = it->CatalogSearch(100, &nothing, 3, 16, changed, finished);
        // A step without hits still gives a batch, with the requested capacity and a count of 0; a
        // null batch is kept for failures.
        ASSERT_NE(batch, nullptr);
        EXPECT_EQ(batch->Count(), 0);
        EXPECT_EQ(batch->Capacity(), 100);
    }
    EXPECT_TRUE(finished);
    EXPECT_FALSE(changed);
    EXPECT_EQ(it->LastErrorCode(), kNoMoreItems);
}

TEST(CatalogIterator, AFailedStepGivesNoBatch) {
    // /proc offers no catalog search.
    auto it = refOf("/proc").NewIterator(true);
    ASSERT_NE(it, nullptr);
    bool changed = false, finished = false;
    EXPECT_EQ(it->CatalogSearch(100, nullptr, 3, 16, changed, finished), nullptr);
    // A failure also sets finished, so a loop that watches only this flag stops; the error code
    // tells the two endings apart.
    EXPECT_TRUE(finished);
    EXPECT_EQ(it->LastErrorCode(), -123);
}

TEST(CatalogIterator, AFailedOpenKeepsItsCodeForGood) {
    const fixture::Tree tree;
    EXPECT_EQ(refOf(tree.at("report.txt")).NewIterator(true), nullptr);
    EXPECT_EQ(Iterator::LastConstructorErrorCode(), -1407); // not a folder
    // A later successful open does not reset the code, so it means something only right after
    // NewIterator has returned null.
    EXPECT_NE(refOf(tree.root()).NewIterator(true), nullptr);
    EXPECT_EQ(Iterator::LastConstructorErrorCode(), -1407);
    // The constructor reports a failed open by throwing, where NewIterator gives null.
    EXPECT_THROW(Iterator(nullptr, 1), IteratorOpenError);
}

TEST(CatalogIterator, BatchAccessorsOutsideTheItemsGiveEmptyValues) {
    const fixture::Tree tree;
    SearchData links;
    links.setFindAlias(true);
    auto it = refOf(tree.root()).NewIterator(true);
    bool changed = false, finished = false;
    // File-manager information and names asked for: links carry the alias flag but no
    // folder-alias type.
    const auto batch = it->CatalogSearch(100, &links, 1 | 2 | 8, 0x10 | 0x800, changed, finished);
    ASSERT_NE(batch, nullptr);
    // The tree holds exactly three links, two to entries and "loop". "link to docs" is no
    // directory here because the link itself is the item, not its target.
    ASSERT_EQ(batch->Count(), 3);
    std::set<QString> names;
    for (std::int32_t k = 1; k <= batch->Count(); ++k) {
        EXPECT_TRUE(batch->IsAliasOrSymlink(k));
        EXPECT_FALSE(batch->IsAlias(k));
        EXPECT_FALSE(batch->IsDirectory(k));
        names.insert(batch->Name(k));
    }
    EXPECT_EQ(names, (std::set<QString>{"link to report", "link to docs", "loop"}));

    // Valid indexes are 1 to 3. With a capacity of 100 this tries 0, 4, 100, 101 and -5: slots
    // that exist but are unfilled, and indexes outside the batch altogether.
    for (const std::int32_t i :
         {0, batch->Count() + 1, batch->Capacity(), batch->Capacity() + 1, -5}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(batch->NodeID(i), 0u);
        EXPECT_EQ(batch->Name(i), "");
        EXPECT_FALSE(batch->IsAliasOrSymlink(i) || batch->IsDirectory(i) || batch->IsLocked(i) ||
                     batch->IsHardLink(i));
        EXPECT_EQ(batch->Spec(i), QByteArray()); // no spec block asked for
    }
    EXPECT_FALSE(batch->Ref(batch->Capacity() + 1).has_value());
    // Slot 4 lies within the capacity, so it yields a reference, though one without an item; past
    // the capacity there is no reference at all. Callers therefore have to check both results.
    EXPECT_TRUE(batch->Ref(batch->Count() + 1).has_value()); // a zero reference, naming nothing
    EXPECT_FALSE(batch->Ref(batch->Count() + 1)->FileItem().has_value());
}
