// Both search routes against GNU find on the same tree.
#include "RoutesTestSupport.h"

TEST(SearchRoutes, BothRoutesFindWhatGnuFindFinds) {
    const fixture::Tree tree;
    const std::int64_t from = kT0 + 1 * kDay, to = kT0 + 8 * kDay;
    // The first YesNo is the link condition and the second the folder condition. The last member
    // restates the query as find arguments. As -newermt means strictly newer, from - 1 admits from
    // itself and the negated to - 1 shuts out to, so the range covers from up to but not including
    // to.
    const Query queries[] = {
        {"everything", NameOp::None, "", YesNo::None, YesNo::None, {}, {}},
        {"name contains, any case",
         NameOp::Contains,
         "rePort",
         YesNo::None,
         YesNo::None,
         {},
         {"-iname", "*report*"}},
        {"name is", NameOp::Is, "final.txt", YesNo::None, YesNo::None, {}, {"-iname", "final.txt"}},
        {"name does not contain",
         NameOp::DoesNotContain,
         "report",
         YesNo::None,
         YesNo::None,
         {},
         {"!", "-iname", "*report*"}},
        // The negation covers the name alone, never the folder or alias row beside it.
        {"does not contain, folders only",
         NameOp::DoesNotContain,
         "report",
         YesNo::None,
         YesNo::Yes,
         {},
         {"!", "-iname", "*report*", "-type", "d"}},
        {"does not contain, links only",
         NameOp::DoesNotContain,
         "docs",
         YesNo::Yes,
         YesNo::None,
         {},
         {"!", "-iname", "*docs*", "-type", "l"}},
        {"links", NameOp::None, "", YesNo::Yes, YesNo::None, {}, {"-type", "l"}},
        {"no links, name contains",
         NameOp::Contains,
         "doc",
         YesNo::No,
         YesNo::None,
         {},
         {"-iname", "*doc*", "!", "-type", "l"}},
        {"folders", NameOp::None, "", YesNo::None, YesNo::Yes, {}, {"-type", "d"}},
        {"no folders, modified in a range",
         NameOp::None,
         "",
         YesNo::None,
         YesNo::No,
         std::pair{from, to},
         {"!", "-type", "d", "-newermt", when(from - 1), "!", "-newermt", when(to - 1)}},
        {"does not contain, modified in a range",
         NameOp::DoesNotContain,
         "t",
         YesNo::None,
         YesNo::None,
         std::pair{from, to},
         {"!", "-iname", "*t*", "-newermt", when(from - 1), "!", "-newermt", when(to - 1)}},
    };
    for (const Query& q : queries) {
        SCOPED_TRACE(q.what);
        const auto expected = fixture::findPaths(tree.root(), q.find);
        // An empty expectation would also be met by a route that finds nothing, so each query has
        // to match something in the tree.
        ASSERT_FALSE(expected.empty());
        const RouteResult own = iteratorRoute(tree.root(), q);
        const RouteResult kit = kitRoute(tree.root(), q);
        EXPECT_EQ(own.paths, expected);
        EXPECT_EQ(kit.paths, expected);
        // The paths are kept as sets, which hide repeats, so each route counts its duplicates
        // separately. The two counts can add up to zero only if both are zero.
        EXPECT_EQ(own.duplicates + kit.duplicates, 0);
    }
}

// Small batches with a short search time: every step returns at most its maximum, and the
// steps together still hand out each item once.
TEST(CatalogIterator, SmallStepsContinueOneSearch) {
    const fixture::Tree tree;
    const Query all{"all", NameOp::None, "", YesNo::None, YesNo::None, {}, {}};
    // The last argument lowers the batch maximum to 3, which forces the search to continue over
    // many calls.
    const RouteResult own = iteratorRoute(tree.root(), all, 3);
    EXPECT_EQ(own.paths, fixture::findPaths(tree.root(), {}));
    EXPECT_EQ(own.duplicates, 0);
    // The division rounds down, so this is a lower bound: 20 paths would need at least 7 batches
    // of 3 and are checked against 6. Fewer batches would mean that one exceeded its maximum.
    EXPECT_GE(own.batches, int(own.paths.size() / 3));
}
