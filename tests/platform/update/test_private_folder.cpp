// Judging an unpacked tree before it is installed: every link by where it really leads, and
// nothing that cannot be read passed over.
#include "platform/update/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Link {
    const char* at;
    const char* target;
};

} // namespace

TEST(UpdateTreeLinks, JudgedByWhereTheyLeadWithEveryLinkFollowed) {
    const struct {
        const char* name;
        std::vector<Link> links;
        bool refused;
    } cases[] = {
        {"sibling", {{"Resources/l", "new.txt"}}, false},
        {"to the top itself", {{"Resources/up", ".."}}, false},
        {"chain out", {{"Resources/up", ".."}, {"Resources/out", "up/.."}}, true},
        {"longer chain to /etc",
         {{"Resources/up", ".."},
          {"Resources/up2", "up/.."},
          {"Resources/far", "up2/../../../../../../../../etc"}},
         true},
        {"chain that stays",
         {{"Resources/up", ".."}, {"Resources/in", "up/Resources/new.txt"}},
         false},
        {"through a link to a folder", {{"bin/res", "../Resources"}, {"bin/x", "res/../.."}}, true},
        {"absolute", {{"Resources/abs", "/tmp"}}, true},
        {"plain climb", {{"Resources/c", "../../x"}}, true},
        {"loop", {{"Resources/a", "b"}, {"Resources/b", "a"}}, true},
        {"missing, by names inside", {{"Resources/m", "nothere/../new.txt"}}, false},
        {"missing, by names outside", {{"Resources/m", "nothere/../../.."}}, true},
    };
    for (const auto& c : cases) {
        QTemporaryDir tmp;
        const QString root = tmp.path() + QStringLiteral("/Trovala");
        QDir().mkpath(root + QStringLiteral("/bin"));
        QDir().mkpath(root + QStringLiteral("/Resources"));
        QFile f(root + QStringLiteral("/Resources/new.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        for (const Link& l : c.links)
            ASSERT_EQ(::symlink(l.target, QFile::encodeName(root + '/' + l.at).constData()), 0);
        const auto refusal = platform::update::itemLeaving(root);
        EXPECT_EQ(refusal.has_value(), c.refused) << c.name;
        if (refusal) {
            EXPECT_EQ(refusal->why, "points out of it") << c.name;
        }
    }
}

TEST(UpdateTreeLinks, WhatCannotBeReadOrIsNoFileIsRefused) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + QStringLiteral("/Trovala");
    QDir().mkpath(root + QStringLiteral("/Resources/closed"));
    EXPECT_FALSE(platform::update::itemLeaving(root));

    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "/Resources/pipe").constData(), 0600), 0);
    const auto pipe = platform::update::itemLeaving(root);
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->why, "is not a file, folder or link");
    ::unlink(QFile::encodeName(root + "/Resources/pipe").constData());

    // Only an ordinary user is kept out of a folder by its mode.
    if (::geteuid() == 0) GTEST_SKIP() << "run as root: every folder can be read";
    ::chmod(QFile::encodeName(root + "/Resources/closed").constData(), 0);
    const auto closed = platform::update::itemLeaving(root);
    ::chmod(QFile::encodeName(root + "/Resources/closed").constData(), 0700);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->why, "cannot be read");
    EXPECT_EQ(closed->path, root + "/Resources/closed");
}
