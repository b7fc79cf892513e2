// Both search routes over the one engine, driven as the search threads drive them, against
// GNU find on the same tree: the catalog iterator with a request, and the one-by-one catalog
// search object with the thread's own folder and "does not contain" tests.
#include "FixtureTree.h"

#include "platform/catalog/CatalogSearch.h"
#include "search/filesys/CatInfos.h"
#include "search/filesys/Iterator.h"
#include "search/filesys/Ref.h"
#include "search/filesys/SearchData.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Filesys;
using platform::catalog::CatalogSearch;
using platform::catalog::FileItem;
using fixture::kDay;
using fixture::kT0;

namespace {

enum class NameOp { None = -1, Contains = 0, Is = 1, DoesNotContain = 2 };
enum class YesNo { None, Yes, No };

struct Query {
    const char* what;
    NameOp op = NameOp::None;
    QString name;
    YesNo alias = YesNo::None;
    YesNo folder = YesNo::None;
    std::optional<std::pair<std::int64_t, std::int64_t>> modified; // [from, to) in seconds since 1970
    std::vector<std::string> find;
};

QDateTime at(std::int64_t secs)
{
    return QDateTime::fromSecsSinceEpoch(secs, Qt::UTC);
}

// The request of the own route, composed as the catalog search threads compose it.
void compose(SearchData& request, const Query& q)
{
    if (q.op == NameOp::Contains || q.op == NameOp::DoesNotContain)
        request.SetName(q.name, true);
    if (q.op == NameOp::Is || q.op == NameOp::DoesNotContain)
        request.SetName(q.name, false);
    if (q.op == NameOp::DoesNotContain)
        request.setNegatedSearch(true);
    if (q.modified)
        request.SetModificationDateRange(at(q.modified->first), at(q.modified->second));
    if (q.alias != YesNo::None)
        request.setFindAlias(q.alias == YesNo::Yes);
    if (q.folder != YesNo::None)
        request.setFindFolder(q.folder == YesNo::Yes);
    request.setTimeout(200);
}

struct RouteResult {
    std::set<std::string> paths;
    int duplicates = 0;
    int batches = 0;
};

RouteResult iteratorRoute(const std::string& root, const Query& q, std::int32_t maxItems = 100)
{
    RouteResult out;
    SearchData request;
    compose(request, q);
    const auto ref = OSReference(FileItem::fromPath(root));
    EXPECT_TRUE(ref.has_value());
    auto iterator = ref->NewIterator(true);
    EXPECT_NE(iterator, nullptr);
    while (iterator) {
        bool changed = false, finished = false;
        const auto batch = iterator->CatalogSearch(maxItems, &request, 3, 16, changed, finished);
        if (!batch) {
            ADD_FAILURE() << "a step failed: " << iterator->LastErrorCode();
            break;
        }
        ++out.batches;
        EXPECT_LE(batch->Count(), maxItems);
        for (std::int32_t k = 1; k <= batch->Count(); ++k) {
            const auto r = batch->Ref(k);
            EXPECT_NE(batch->NodeID(k), 0u);
            const auto item = r ? r->FileItem() : std::nullopt;
            if (item && !out.paths.insert(item->path()).second)
                ++out.duplicates;
        }
        if (finished) {
            EXPECT_EQ(iterator->LastErrorCode(), -1417);
            break;
        }
    }
    return out;
}

RouteResult kitRoute(const std::string& root, const Query& q)
{
    RouteResult out;
    CatalogSearch search;
    if (q.modified) {
        search.ModificationDateStart = CatalogSearch::SecondsSince1904(at(q.modified->first));
        search.ModificationDateEnd = CatalogSearch::SecondsSince1904(at(q.modified->second - 1));
    }
    if (q.alias == YesNo::Yes) {
        search.FileFlags = 0x8000;
        search.FileFlagsMask = 0x8000;
    } else if (q.alias == YesNo::No) {
        search.FileFlagsMask = 0x8000;
    }
    EXPECT_TRUE(search.Search(FileItem::fromPath(root), true));
    if (q.op == NameOp::Contains || q.op == NameOp::Is) {
        search.Name = q.name;
        search.PartialName = q.op == NameOp::Contains;
    }
    for (std::int32_t n = search.SearchNext(); n >= 0; n = search.SearchNext()) {
        const auto& item = search.Result();
        if (n != 0 || !item)
            continue;
        // What the folder thread tests itself: the folder row and "does not contain".
        if (q.folder != YesNo::None && item->isFolder() != (q.folder == YesNo::Yes))
            continue;
        if (q.op == NameOp::DoesNotContain
            && QString::fromStdString(item->name()).contains(q.name, Qt::CaseInsensitive))
            continue;
        if (!out.paths.insert(item->path()).second)
            ++out.duplicates;
    }
    return out;
}

std::string when(std::int64_t secs)
{
    return "@" + std::to_string(secs);
}

} // namespace

TEST(SearchRoutes, BothRoutesFindWhatGnuFindFinds)
{
    const fixture::Tree tree;
    const std::int64_t from = kT0 + 1 * kDay, to = kT0 + 8 * kDay;
    const Query queries[] = {
        {"everything", NameOp::None, "", YesNo::None, YesNo::None, {}, {}},
        {"name contains, any case", NameOp::Contains, "rePort", YesNo::None, YesNo::None, {}, {"-iname", "*report*"}},
        {"name is", NameOp::Is, "final.txt", YesNo::None, YesNo::None, {}, {"-iname", "final.txt"}},
        {"name does not contain", NameOp::DoesNotContain, "report", YesNo::None, YesNo::None, {}, {"!", "-iname", "*report*"}},
        // The negation covers the name alone, never the folder or alias row beside it.
        {"does not contain, folders only", NameOp::DoesNotContain, "report", YesNo::None, YesNo::Yes, {},
         {"!", "-iname", "*report*", "-type", "d"}},
        {"does not contain, links only", NameOp::DoesNotContain, "docs", YesNo::Yes, YesNo::None, {},
         {"!", "-iname", "*docs*", "-type", "l"}},
        {"links", NameOp::None, "", YesNo::Yes, YesNo::None, {}, {"-type", "l"}},
        {"no links, name contains", NameOp::Contains, "doc", YesNo::No, YesNo::None, {}, {"-iname", "*doc*", "!", "-type", "l"}},
        {"folders", NameOp::None, "", YesNo::None, YesNo::Yes, {}, {"-type", "d"}},
        {"no folders, modified in a range", NameOp::None, "", YesNo::None, YesNo::No, std::pair{from, to},
         {"!", "-type", "d", "-newermt", when(from - 1), "!", "-newermt", when(to - 1)}},
        {"does not contain, modified in a range", NameOp::DoesNotContain, "t", YesNo::None, YesNo::None, std::pair{from, to},
         {"!", "-iname", "*t*", "-newermt", when(from - 1), "!", "-newermt", when(to - 1)}},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.what);
        const auto expected = fixture::findPaths(tree.root(), q.find);
        ASSERT_FALSE(expected.empty());
        const RouteResult own = iteratorRoute(tree.root(), q);
        const RouteResult kit = kitRoute(tree.root(), q);
        EXPECT_EQ(own.paths, expected);
        EXPECT_EQ(kit.paths, expected);
        EXPECT_EQ(own.duplicates + kit.duplicates, 0);
    }
}

// What find cannot tell: deep items keep their whole path on both routes (nothing passes
// through a path buffer), and names match by their letters, composed or not, in any case.
TEST(SearchRoutes, DeepPathsAndComposedNames)
{
    const fixture::Tree tree;
    ASSERT_GT(tree.deepFile().size(), 4096u);
    const Query deep{"deep", NameOp::Contains, "deep report", YesNo::None, YesNo::None, {}, {}};
    const std::set<std::string> deepOnly{tree.deepFile()};
    EXPECT_EQ(iteratorRoute(tree.root(), deep).paths, deepOnly);
    EXPECT_EQ(kitRoute(tree.root(), deep).paths, deepOnly);

    const Query cafe{"caf\u00c9", NameOp::Contains, QString::fromUtf8("CAF\xc3\x89"), YesNo::None, YesNo::None, {}, {}};
    const std::set<std::string> both{tree.at("caf\xc3\xa9.txt"), tree.at("cafe\xcc\x81 nfd.txt")};
    EXPECT_EQ(iteratorRoute(tree.root(), cafe).paths, both);
    EXPECT_EQ(kitRoute(tree.root(), cafe).paths, both);
}

// Small batches with a short search time: every step returns at most its maximum, and the
// steps together still hand out each item once.
TEST(CatalogIterator, SmallStepsContinueOneSearch)
{
    const fixture::Tree tree;
    const Query all{"all", NameOp::None, "", YesNo::None, YesNo::None, {}, {}};
    const RouteResult own = iteratorRoute(tree.root(), all, 3);
    EXPECT_EQ(own.paths, fixture::findPaths(tree.root(), {}));
    EXPECT_EQ(own.duplicates, 0);
    EXPECT_GE(own.batches, int(own.paths.size() / 3));
}
