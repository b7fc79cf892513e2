// One item's facts read without following links, and times set on the item itself.
#include "platform/foldersize/ItemStat.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(ItemStat, ReadsKindSizeAndTimesOfTheItemItself) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    QFile file(temp.filePath("file.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write("hello"), 5);
    // Closed before the times are set: QFile may still hold the five bytes in its buffer, and
    // writing them out later would change the modification time again.
    file.close();
    ASSERT_TRUE(QDir(temp.path()).mkdir("folder"));
    // The relative target is stored as given, so the link's own size is that of the short name,
    // not of the full temporary path.
    ASSERT_TRUE(QFile::link("file.txt", temp.filePath("link")));

    ASSERT_TRUE(ItemStat::setTimes(temp.filePath("file.txt"), 1000000000, 1234567890));
    // Stamped after its target and with a different time, so a call that followed the link would
    // replace the file's 1234567890 and show up below.
    ASSERT_TRUE(ItemStat::setTimes(temp.filePath("link"), 1000000000, 987654321));

    const auto plain = ItemStat::read(temp.filePath("file.txt"));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isFolder);
    EXPECT_FALSE(plain->isAlias);
    EXPECT_EQ(plain->size, 5);
    EXPECT_EQ(plain->modificationTime, 1234567890); // setting the link's time left the file's

    const auto link = ItemStat::read(temp.filePath("link"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isAlias);
    EXPECT_EQ(link->size, 8); // the length of "file.txt"
    EXPECT_EQ(link->modificationTime, 987654321);

    const auto folder = ItemStat::read(temp.filePath("folder"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(folder->isFolder);

    EXPECT_FALSE(ItemStat::read(temp.filePath("gone")));
    EXPECT_FALSE(ItemStat::setTimes(temp.filePath("gone"), 0, 0));
}

} // namespace
