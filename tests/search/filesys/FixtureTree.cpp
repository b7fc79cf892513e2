/*
 * Builds a tree of dated files, folders and links in a temporary folder, empties it again, and
 * runs the system's find to get paths to compare with. Building and removing go through folder
 * descriptors, with entries named relative to their parent, because the deepest path is too long
 * to be passed in one call. Dates are set last, since writing a file or adding an entry to a
 * folder moves its modification time.
 */
#include "FixtureTree.h"

#include "platform/process/ChildProcess.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fixture {

namespace {

void setTimes(int dirfd, const char* name, std::int64_t mtime) {
    // Access and modification time get the same value. The flag below dates a link itself, not its
    // target, and the name "." dates the folder that dirfd stands for.
    const struct timespec times[2] = {{mtime, 0}, {mtime, 0}};
    EXPECT_EQ(::utimensat(dirfd, name, times, AT_SYMLINK_NOFOLLOW), 0) << name;
}

void fileAt(int dirfd, const std::string& name, std::int64_t size, std::int64_t mtime) {
    const int fd = ::openat(dirfd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0) << name;
    // Gives the file its length without writing data. It must come before setTimes, as changing
    // the size would renew the date.
    EXPECT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
    setTimes(dirfd, name.c_str(), mtime);
}

void linkAt(int dirfd, const std::string& target, const std::string& name, std::int64_t mtime) {
    ASSERT_EQ(::symlinkat(target.c_str(), dirfd, name.c_str()), 0) << name;
    setTimes(dirfd, name.c_str(), mtime);
}

// The caller owns the returned descriptor and closes it.
int folderAt(int dirfd, const std::string& name) {
    EXPECT_EQ(::mkdirat(dirfd, name.c_str(), 0755), 0) << name;
    return ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Removes by descriptors: a path past PATH_MAX cannot be removed by name.
void removeContents(int dirfd) {
    // From here the stream owns dirfd, and closedir closes it, so callers must not close it
    // themselves.
    DIR* dir = ::fdopendir(dirfd);
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat st {};
        // Links are not followed, so "loop" is unlinked as an entry instead of being walked into.
        if (::fstatat(dirfd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode)) {
            const int sub = ::openat(dirfd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (sub >= 0) removeContents(sub);
            ::unlinkat(dirfd, name.c_str(), AT_REMOVEDIR);
        } else {
            ::unlinkat(dirfd, name.c_str(), 0);
        }
    }
    ::closedir(dir);
}

} // namespace

void makeFile(const std::string& path, std::int64_t size, std::int64_t mtime) {
    fileAt(AT_FDCWD, path, size, mtime);
}

Tree::Tree() {
    mRoot = mTmp.path().toStdString() + "/tree";
    EXPECT_EQ(::mkdir(mRoot.c_str(), 0755), 0);
    const int r = ::open(mRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fileAt(r, "report.txt", 10, kT0);
    fileAt(r, "Quarterly REPORT.pdf", 5000, kT0 + 1 * kDay);
    fileAt(r, "notes.md", 0, kT0 + 2 * kDay);
    fileAt(r, "caf\xc3\xa9.txt", 1500, kT0 + 3 * kDay);      // NFC
    fileAt(r, "cafe\xcc\x81 nfd.txt", 1500, kT0 + 3 * kDay); // NFD
    fileAt(r, ".hidden report", 100, kT0 + 4 * kDay);
    linkAt(r, "report.txt", "link to report", kT0 + 5 * kDay);
    // A link's target is stored as plain text, so it can be made before Docs exists.
    linkAt(r, "Docs", "link to docs", kT0 + 5 * kDay);
    linkAt(r, ".", "loop", kT0 + 5 * kDay);

    const int docs = folderAt(r, "Docs");
    fileAt(docs, "Annual Report.docx", 123456, kT0 + 6 * kDay);
    fileAt(docs, "budget.xlsx", 2048, kT0 + 7 * kDay);
    const int reports = folderAt(docs, "reports");
    fileAt(reports, "draft.txt", 999, kT0 + 8 * kDay);
    fileAt(reports, "FINAL.TXT", 1001, kT0 + 9 * kDay);
    setTimes(reports, ".", kT0 + 9 * kDay);
    ::close(reports);
    // Set only now because creating reports inside Docs has moved the date of Docs.
    setTimes(docs, ".", kT0 + 7 * kDay);
    ::close(docs);

    const int hidden = folderAt(r, ".config");
    fileAt(hidden, "settings.ini", 50, kT0 + 10 * kDay);
    setTimes(hidden, ".", kT0 + 10 * kDay);
    ::close(hidden);

    // 21 levels of 200-byte names: the file below lies past 4,096 bytes.
    const std::string level(199, 'd');
    std::string deep = mRoot;
    // A duplicate, so that the loop can close each parent while r stays open for the root's date.
    // Each level adds 200 bytes and a slash: 21 times 201 is 4,221.
    int fd = ::dup(r);
    for (int i = 0; i < 21; ++i) {
        const std::string name = level + char('a' + i);
        const int next = folderAt(fd, name);
        ::close(fd);
        fd = next;
        deep += "/" + name;
    }
    fileAt(fd, "deep report.txt", 7, kT0 + 11 * kDay);
    ::close(fd);
    mDeepFile = deep + "/deep report.txt";
    setTimes(r, ".", kT0 + 12 * kDay);
    ::close(r);
}

Tree::~Tree() {
    const int r = ::open(mRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // removeContents closes r. The empty root is left for mTmp, which is destroyed after this
    // body.
    if (r >= 0) removeContents(r);
}

std::set<std::string> findPaths(const std::string& root, const std::vector<std::string>& args) {
    QStringList argv{QString::fromStdString(root), "-xdev", "-mindepth", "1"};
    for (const std::string& a : args)
        argv << QString::fromStdString(a);
    // Comes after the caller's tests, since find evaluates from left to right. Null separators
    // keep names with line breaks whole; the empty piece after the last one is skipped below.
    argv << "-print0";
    platform::process::ChildProcess find;
    EXPECT_TRUE(find.start("find", argv));
    EXPECT_TRUE(find.waitForFinished(30000));
    std::set<std::string> paths;
    for (const QByteArray& p : find.readOutput().split('\0'))
        if (!p.isEmpty()) paths.insert(p.toStdString());
    return paths;
}

} // namespace fixture
