// The main window as the search sees it: a search reads its own copy of the volume checklist's
// ticks, which the checklist keeps in step while the user toggles during the run.
#include "../controls/hud/MenuSeam.h"
#include "MainWindowTestSupport.h"

#include "mainwindow/SearchWindowLink.h"

#include <QTest>

#include <atomic>
#include <thread>

TEST_F(MainWindowTest, ASearchThreadReadsItsCopyOfTheTicksWhileTheUserToggles) {
    mainwindow* w = win::mainwindow();
    ASSERT_NE(w, nullptr);
    HUDPopupMenuNew* checklist = w->Volumesselector2;
    for (const char* v : {"/  (FS)", "Data  (FS)", "USB  (SS)"})
        checklist->AddRow(QString::fromLatin1(v));
    search::SearchWindow* link = search::mainWindowLink();
    ASSERT_NE(link, nullptr);
    const std::shared_ptr<const search::VolumeTicks> ticks = link->volumeTicks();
    ASSERT_EQ(ticks->ListCount(), 4);

    MenuSeam seam;
    std::atomic<bool> stop{false};
    std::atomic<long> reads{0};
    std::thread reader([&] {
        // As the all-volumes search does: the count before each row, then its tick.
        while (!stop) {
            for (int i = 1; i < ticks->ListCount(); ++i)
                if (ticks->Checked(i) || !ticks->Checked(i)) ++reads;
        }
    });
    while (reads == 0)
        std::this_thread::yield();
    // 200 toggles spread over rows 1..3: 67, 67, 66 flips.
    for (int k = 0; k < 200; ++k) {
        seam.choose = 1 + k % 3;
        QTest::mouseClick(checklist, Qt::LeftButton, {}, QPoint(5, 5));
    }
    stop = true;
    reader.join();
    EXPECT_GT(reads.load(), 0);
    QList<bool> copied;
    for (int i = 0; i < ticks->ListCount(); ++i)
        copied << ticks->Checked(i);
    EXPECT_EQ(copied, QList<bool>({false, false, false, true}));
}
