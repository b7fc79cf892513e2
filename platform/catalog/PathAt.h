// Reaches a path of any length for the *at() system calls: a path longer than the kernel's
// limit is opened folder by folder, so deep items stay reachable.
#pragma once

#include <string>
#include <string_view>

namespace platform::catalog {

class PathAt {
public:
    // Splits path into a folder descriptor and a name relative to it. For a short path the
    // folder is the working directory and the name the whole path.
    explicit PathAt(const std::string& path);
    ~PathAt();
    PathAt(const PathAt&) = delete;
    PathAt& operator=(const PathAt&) = delete;

    // False when a folder on the way could not be opened; error() then tells why.
    bool ok() const { return mOk; }
    int error() const { return mError; } // an errno value, 0 when ok()
    int dirfd() const { return mDirfd; }
    const char* name() const { return mName.c_str(); }

private:
    int mDirfd;
    bool mOk = true;
    int mError = 0;
    bool mOwnsFd = false;
    std::string mName;
};

// The folder part of path ("/" for a child of the root, "." when there is no slash).
std::string parentPath(std::string_view path);
// The last component of path.
std::string_view lastComponent(std::string_view path);

} // namespace platform::catalog
