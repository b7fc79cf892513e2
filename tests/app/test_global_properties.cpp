/*
 * Checks that a HitList hands out whole hits while another thread appends to it, and that a
 * snapshot already taken is left alone by a later clear.
 */
#include "app/GlobalProperties.h"

#include <gtest/gtest.h>

#include <thread>

using namespace GlobalProperties;

// A reader polling the count while a thread appends batches must only ever see whole hits: a
// snapshot taken at any moment has five arrays of one length, at least the count read before.
TEST(HitList, ConcurrentAppendsStayWhole) {
    HitList hits;
    constexpr int kHits = 20000, kBatch = 8;
    std::thread writer([&] {
        // 20000 is a multiple of 8, so the 2500 batches end exactly at kHits, the value the
        // reading loop waits for.
        for (int first = 0; first < kHits; first += kBatch) {
            HitArrays batch;
            for (int i = first; i < first + kBatch; ++i) {
                batch.FFiles << QStringLiteral("/f/%1").arg(i);
                batch.FFilesSize << i;
                // Each value follows from the index, so single hits can be checked later: 123 is
                // odd and thus a folder, 124 leaves 1 when divided by 3 and thus is no alias.
                batch.FFilesisFolder << (i % 2 != 0);
                batch.FFilesIsBundle << false;
                batch.FFilesIsAlias << (i % 3 == 0);
            }
            hits.append(batch);
        }
    });
    qsizetype last = 0;
    while (last < kHits) {
        const qsizetype seen = hits.count();
        EXPECT_GE(seen, last);
        const HitArrays snap = hits.snapshot();
        // The snapshot is taken after the count, so it may hold more hits but never fewer.
        ASSERT_GE(snap.count(), seen);
        ASSERT_EQ(snap.FFilesSize.size(), snap.count());
        ASSERT_EQ(snap.FFilesisFolder.size(), snap.count());
        ASSERT_EQ(snap.FFilesIsBundle.size(), snap.count());
        ASSERT_EQ(snap.FFilesIsAlias.size(), snap.count());
        last = seen;
    }
    writer.join();
    const HitArrays all = hits.snapshot();
    ASSERT_EQ(all.count(), kHits);
    EXPECT_EQ(all.FFiles[123], "/f/123");
    EXPECT_EQ(all.FFilesSize[123], 123);
    EXPECT_TRUE(all.FFilesisFolder[123]);
    EXPECT_FALSE(all.FFilesIsAlias[124]);
}

TEST(HitList, ClearEmptiesAllArraysAndSnapshotsSurvive) {
    HitList hits;
    hits.append({{"/a"}, {1}, {false}, {false}, {false}});
    const HitArrays kept = hits.snapshot();
    hits.clear();
    EXPECT_EQ(hits.count(), 0);
    EXPECT_EQ(hits.snapshot().count(), 0);
    EXPECT_EQ(kept.count(), 1);
}
