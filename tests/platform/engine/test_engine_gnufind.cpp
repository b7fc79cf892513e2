// The catalog engine against GNU find on a tree made for it, under each system simulation.
#include "EngineTestTree.h"

namespace {

// GNU find below root (root itself excluded, never leaving its mount), sorted.
std::vector<std::string> findAll(const std::string& root, const QStringList& expression) {
    platform::process::ChildProcess find;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "C.UTF-8"); // -iname folds non-ASCII letters only in a UTF-8 locale
    EXPECT_TRUE(find.start("find",
                           QStringList{QString::fromStdString(root), "-mindepth", "1", "-xdev"} +
                               expression + QStringList{"-print0"},
                           {.environment = env}));
    // The exit status is not looked at: without root, find fails on the fixture's locked folder
    // but still prints the rest.
    EXPECT_TRUE(find.waitForFinished(60000));
    std::vector<std::string> paths;
    // Names may hold newlines, so NUL separates them; the one after the last path leaves an empty
    // piece to drop.
    for (const QByteArray& p : find.readOutput().split('\0'))
        if (!p.isEmpty()) paths.push_back(p.toStdString());
    std::sort(paths.begin(), paths.end());
    return paths;
}

TimeRange range(std::int64_t lowest, std::int64_t highest) {
    // Both ends belong to the range, in whole seconds.
    return TimeRange{true, lowest, highest};
}

// The @ form gives find seconds since the epoch, independent of the time zone.
QString at(std::int64_t sec) {
    return "@" + QString::number(sec);
}

// One condition written twice, for the engine and for find; the two must select the same entries.
struct FindCase {
    const char* label;
    Request request;
    QStringList find;
};

std::vector<FindCase> findCases() {
    auto req = [](auto&& set) {
        Request r;
        set(r);
        return r;
    };
    // The visible-only pair judges each entry by its own name: .config is left out, but
    // settings.ini inside it is still listed.
    return {
        {"contains", req([](Request& r) { r.name = "report"; }), {"-iname", "*report*"}},
        {"contains upper", req([](Request& r) { r.name = "REPORT"; }), {"-iname", "*report*"}},
        {"is",
         req([](Request& r) {
             r.name = "REPORT.txt";
             r.nameOp = NameOp::Is;
         }),
         {"-iname", "report.txt"}},
        {"does not contain",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
         }),
         {"!", "-iname", "*report*"}},
        {"non-ASCII contains",
         req([](Request& r) { r.name = "\xc3\xa4pf"; }), // äpf
         {"-iname", "*\xc3\xa4pf*"}},
        {"folders", req([](Request& r) { r.folder = Want::Yes; }), {"-type", "d"}},
        {"not folders", req([](Request& r) { r.folder = Want::No; }), {"!", "-type", "d"}},
        {"aliases", req([](Request& r) { r.alias = Want::Yes; }), {"-type", "l"}},
        {"not aliases", req([](Request& r) { r.alias = Want::No; }), {"!", "-type", "l"}},
        {"visible only", req([](Request& r) { r.includeInvisible = false; }), {"!", "-name", ".*"}},
        // The negation stays with the name: the kind and date conditions still hold.
        {"does not contain, folders",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
             r.folder = Want::Yes;
         }),
         {"!", "-iname", "*report*", "-type", "d"}},
        {"does not contain, aliases",
         req([](Request& r) {
             r.name = "loop";
             r.nameOp = NameOp::DoesNotContain;
             // The fixture's up-loop and self-loop drop out, leaving link-to-report, link-to-docs
             // and dangling. A negation that also covered the kind would let plain files in.
             r.alias = Want::Yes;
         }),
         {"!", "-iname", "*loop*", "-type", "l"}},
        {"does not contain, modified",
         req([](Request& r) {
             r.name = "report";
             r.nameOp = NameOp::DoesNotContain;
             // -newermt is strictly newer, so the lower bound is given one second early: notes.md,
             // dated exactly day 2, is newer than day 2 minus 1 s. Negating the upper test keeps
             // day 9 itself, and with it budget.xlsx.
             r.modified = range(kT0 + 2 * kDay, kT0 + 9 * kDay);
         }),
         {"!", "-iname", "*report*", "-newermt", at(kT0 + 2 * kDay - 1), "!", "-newermt",
          at(kT0 + 9 * kDay)}},
        {"size above",
         req([](Request& r) {
             // +1000c means more than 1000 bytes, so FINAL.TXT with 1001 is in and draft.txt with
             // 999 is out.
             r.size = SizeRange{true, 1001, UINT64_MAX};
         }),
         {"-size", "+1000c"}},
        {"size range, contains",
         req([](Request& r) {
             r.name = "t";
             // Both limits are hit exactly: .hidden-report has 100 bytes and Quarterly REPORT.pdf
             // has 5000.
             r.size = SizeRange{true, 100, 5000};
         }),
         {"-iname", "*t*", "-size", "+99c", "-size", "-5001c"}},
        {"modified range",
         req([](Request& r) { r.modified = range(kT0 + kDay, kT0 + 4 * kDay); }),
         {"-newermt", at(kT0 + kDay - 1), "!", "-newermt", at(kT0 + 4 * kDay)}},
        {"modified, not folders",
         req([](Request& r) {
             r.modified = range(kT0, kT0 + 12 * kDay);
             r.folder = Want::No;
         }),
         {"-newermt", at(kT0 - 1), "!", "-newermt", at(kT0 + 12 * kDay), "!", "-type", "d"}},
    };
}

TEST(Engine, FindsWhatGnuFindFinds) {
    Tree tree;
    const auto cases = findCases();
    std::vector<std::vector<std::vector<std::string>>> found;
    for (System system : {System::AsIs, System::NoOpenat2, System::UnknownTypes}) {
        Simulated simulated(system);
        for (const FindCase& c : cases) {
            // Results are stored system by system, so case i under system s is at s * cases.size()
            // + i. Each element holds two lists, one per set of options.
            found.push_back({searchAll(tree.root, c.request),
                             // a single walker, folders reopened from the root at every level
                             searchAll(tree.root, c.request, Options{1, 4, 1})});
        }
    }
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // The simulations affect only the engine, so one run of find per case serves all three
        // systems.
        const auto expected = findAll(tree.root, cases[i].find);
        // An empty expectation would let an engine that finds nothing pass.
        EXPECT_FALSE(expected.empty()) << cases[i].label;
        // With 17 cases, case 2 is read from elements 2, 19 and 36, and k / 17 gives system 0, 1
        // and 2.
        for (std::size_t k = i; k < found.size(); k += cases.size())
            for (const auto& hits : found[k])
                EXPECT_EQ(hits, expected) << cases[i].label << ", system " << k / cases.size();
    }
}

TEST(Engine, StatsOnlyEntriesThatPassTheCheaperTests) {
    Tree tree;
    Stats stats;
    Request byName;
    byName.name = "report";
    searchAll(tree.root, byName, {}, &stats);
    // The directory entry already holds the name, so a search by name alone needs no stat.
    EXPECT_EQ(stats.stats, 0u);

    // Size and name: one statx for each entry whose name passed, and no more.
    Request bySize = byName;
    bySize.size = SizeRange{true, 1000, UINT64_MAX};
    const auto hits = searchAll(tree.root, bySize, {}, &stats);
    const auto named = findAll(tree.root, {"-iname", "*report*"});
    // Entries the size then rejects count too, such as report.txt with its 10 bytes. The root's
    // own name also contains "report", but -mindepth 1 keeps it out of the expected number.
    EXPECT_EQ(stats.stats, named.size());
    EXPECT_EQ(hits, findAll(tree.root, {"-iname", "*report*", "-size", "+999c"}));
}

} // namespace
