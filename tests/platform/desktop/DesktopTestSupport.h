// Fixtures for the desktop tests: folders of names that break careless code, byte-exact file
// helpers, environment variables set for one test, and a second file system mounted for one.
#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace desktoptest {

// Names with quotes, semicolons, a line end, spaces, a leading dash, shell syntax and bytes
// that are not UTF-8.
inline QByteArrayList awkwardNames() {
    return {
        QByteArrayLiteral("it's \"quoted\""),  QByteArrayLiteral("semi;colon; touch pwned"),
        QByteArrayLiteral("line\nend"),        QByteArrayLiteral("  spaced  name "),
        QByteArrayLiteral("-leading-dash"),    QByteArrayLiteral("$(touch pwned) `x` \\back"),
        QByteArrayLiteral("caf\xe9 \xff\xfe"),
    };
}

// The byte string as a test message shows it.
std::string show(const QByteArray& bytes);

bool exists(const QByteArray& path);    // lstat
bool isSymlink(const QByteArray& path); // lstat
void writeBytes(const QByteArray& path, const QByteArray& content);
QByteArray readBytes(const QByteArray& path);
void makeFolder(const QByteArray& path);
void makeLink(const QByteArray& target, const QByteArray& path);
// The names in a folder, sorted, "." and ".." left out.
QByteArrayList entries(const QByteArray& folder);

// A temporary folder named by bytes.
class TempTree {
public:
    TempTree();
    bool ok() const { return m_dir.isValid(); }
    const QByteArray& root() const { return m_root; }
    QByteArray operator/(const QByteArray& relative) const { return m_root + '/' + relative; }

private:
    QTemporaryDir m_dir;
    QByteArray m_root;
};

// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value);
    ~ScopedEnv();

private:
    const char* m_name;
    std::optional<QByteArray> m_old;
};

// A tmpfs mounted on `folder` (made when missing) for the life of the object; ok() is false
// where mounting is not allowed (not root, no mount namespace).
class TmpfsMount {
public:
    explicit TmpfsMount(const QByteArray& folder, const char* options = "size=4m,mode=0755");
    ~TmpfsMount();
    bool ok() const { return m_mounted; }
    // Remounts it read-only (or writable again).
    bool setReadOnly(bool on);

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

} // namespace desktoptest
