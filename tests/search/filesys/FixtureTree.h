// A small tree for the file-system layer's tests: mixed-case and non-ASCII names, hidden
// entries, links to a file and to a folder and a loop, dated and sized files, and a file whose
// path is longer than 4,096 bytes.
#pragma once

#include <QTemporaryDir>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace fixture {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kT0 = 1262304000 + 12 * 3600; // 2010-01-01 12:00 UTC

class Tree {
public:
    Tree();
    ~Tree();

    const std::string& root() const { return mRoot; }
    // Path of an entry below the root ("a/b" gives root + "/a/b").
    std::string at(const std::string& relative) const { return mRoot + "/" + relative; }
    // The deepest file, whose path is longer than 4,096 bytes.
    const std::string& deepFile() const { return mDeepFile; }

private:
    QTemporaryDir mTmp;
    std::string mRoot;
    std::string mDeepFile;
};

// Creates a file of size bytes dated mtime (seconds since 1970) at path.
void makeFile(const std::string& path, std::int64_t size, std::int64_t mtime);

// What GNU find prints, one entry per path, for: find <root> -xdev -mindepth 1 <args>.
std::set<std::string> findPaths(const std::string& root, const std::vector<std::string>& args);

} // namespace fixture
