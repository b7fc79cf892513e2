// Both search routes on what GNU find cannot tell.
#include "RoutesTestSupport.h"

// What find cannot tell: deep items keep their whole path on both routes (nothing passes
// through a path buffer), and names match by their letters, composed or not, in any case.
TEST(SearchRoutes, DeepPathsAndComposedNames) {
    const fixture::Tree tree;
    ASSERT_GT(tree.deepFile().size(), 4096u);
    const Query deep{"deep", NameOp::Contains, "deep report", YesNo::None, YesNo::None, {}, {}};
    const std::set<std::string> deepOnly{tree.deepFile()};
    EXPECT_EQ(iteratorRoute(tree.root(), deep).paths, deepOnly);
    EXPECT_EQ(kitRoute(tree.root(), deep).paths, deepOnly);

    const Query cafe{"caf\u00c9", NameOp::Contains, QString::fromUtf8("CAF\xc3\x89"),
                     YesNo::None, YesNo::None,      {},
                     {}};
    const std::set<std::string> both{tree.at("caf\xc3\xa9.txt"), tree.at("cafe\xcc\x81 nfd.txt")};
    EXPECT_EQ(iteratorRoute(tree.root(), cafe).paths, both);
    EXPECT_EQ(kitRoute(tree.root(), cafe).paths, both);
}
