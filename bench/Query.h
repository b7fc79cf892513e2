// The benchmark's queries, parsed from the command line the same way by every tool of ours.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

struct Query {
    std::string root;
    std::string name;    // empty: no name condition
    bool nameIs = false; // whole name instead of "contains"
    bool foldersOnly = false;
    bool noFolders = false; // files and links only
    bool aliasesOnly = false;
    bool sizeAbove = false; // size > sizeBytes
    std::uint64_t sizeBytes = 0;
    bool modifiedAfter = false; // modification time > afterSec
    std::int64_t afterSec = 0;
    int withinDays = 0;        // the program's own tool only: "within the last N days" from its now
    std::string route = "own"; // the program's own tool only: own (Filesys) or kit
    unsigned threads = 0;
    bool quiet = false; // count only, print no paths
    // raw walker only: none, match (entries that pass the name, for their stat conditions), hits
    // (every hit, as a finder that reports each hit's size), all (every entry)
    std::string stat = "match";
};

inline bool parseQuery(int argc, char** argv, Query& q) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : ""; };
        if (!std::strcmp(a, "--contains")) {
            q.name = next();
        } else if (!std::strcmp(a, "--is")) {
            q.name = next();
            q.nameIs = true;
        } else if (!std::strcmp(a, "--folders")) {
            q.foldersOnly = true;
        } else if (!std::strcmp(a, "--no-folders")) {
            q.noFolders = true;
        } else if (!std::strcmp(a, "--aliases")) {
            q.aliasesOnly = true;
        } else if (!std::strcmp(a, "--size-above")) {
            q.sizeAbove = true;
            q.sizeBytes = std::strtoull(next(), nullptr, 10);
        } else if (!std::strcmp(a, "--modified-after")) {
            q.modifiedAfter = true;
            q.afterSec = std::strtoll(next(), nullptr, 10);
        } else if (!std::strcmp(a, "--modified-within-days")) {
            q.withinDays = int(std::strtol(next(), nullptr, 10));
        } else if (!std::strcmp(a, "--route")) {
            q.route = next();
        } else if (!std::strcmp(a, "--threads")) {
            q.threads = unsigned(std::strtoul(next(), nullptr, 10));
        } else if (!std::strcmp(a, "--stat")) {
            q.stat = next();
        } else if (!std::strcmp(a, "--quiet")) {
            q.quiet = true;
        } else if (a[0] != '-' && q.root.empty()) {
            q.root = a;
        } else {
            return false;
        }
    }
    return !q.root.empty();
}

} // namespace bench
