#include "StartupTestSupport.h"
#include "app/GlobalProperties.h"
#include "mainwindow/mainwindow.h"
#include "platform/fw/Shared.h"
#include "startup/Trovala.h"

#include <gtest/gtest.h>

#include <memory>

using platform::volumes::VolumeInfo;

namespace {

class OpeningStep : public ::testing::Test {
protected:
    QList<VolumeInfo> volumes;
    QHash<QString, QString> kitNames; // mount point -> name the volume reports
    QSet<QString> unreadable;         // mount points whose name cannot be read

    void SetUp() override {
        Trovala::SystemServices s;
        s.volumes = [this]() -> const QList<VolumeInfo>& { return volumes; };
        s.volumeName = [this](const VolumeInfo& v) -> std::optional<QString> {
            if (unreadable.contains(v.mountPoint)) return std::nullopt;
            return kitNames.value(v.mountPoint, v.displayName);
        };
        App()->setSystemServices(s);
        window.reset(fw::Create<mainwindow>());
        window->hide();
    }
    void TearDown() override { App()->setSystemServices(Trovala::systemServices()); }

    static QStringList rows(const HUDPopupCore* p) {
        QStringList r;
        for (int i = 0; i < p->ListCount; ++i)
            r << p->row(i);
        return r;
    }

    std::unique_ptr<mainwindow> window;
};

} // namespace

TEST_F(OpeningStep, VolumeRowsAndMapStayAligned) {
    volumes = {
        volume("/", "", true),                    // 0
        volume("/home", "home", true),            // 1 skipped: its name is "home"
        volume("/media/u/STICK", "STICK", false), // 2
        volume("/mnt/net", "NET", false),         // 3 skipped, letter case aside
        volume("/mnt/gone", "", true),            // 4 cannot be read: skipped
        volume("/data", "", true),                // 5 reports another name
    };
    unreadable = {"/mnt/gone"};
    kitNames = {{"/data", "Data disk"}};
    App()->openingStep(window.get());

    const QStringList volumeRows = {"/  (FS)", "STICK  (SS)", "Data disk  (FS)"};
    EXPECT_EQ(rows(window->Volumeselector),
              QStringList({"All Volumes", "Folder", "-"}) + volumeRows);
    EXPECT_EQ(rows(window->Volumesselector2), QStringList{"Volumes"} + volumeRows);
    EXPECT_EQ(GlobalProperties::volumeNumber, (QList<qint32>{0, 0, 2, 5}));
    fw::MenuItem* ticks = window->Volumesselector2->MyMenu.get();
    ASSERT_EQ(ticks->Count(), 4);
    EXPECT_FALSE(ticks->Item(0)->Checked);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(ticks->Item(i)->Text, volumeRows[i - 1]);
        EXPECT_TRUE(ticks->Item(i)->Checked);
    }
    // Scope row 3, the first volume, is chosen; the checklist is hidden.
    EXPECT_EQ(window->Volumeselector->ListIndex(), 3);
    EXPECT_EQ(window->Volumeselector->ActiveName, "/  (FS)");
    EXPECT_TRUE(window->Volumesselector2->isHidden());
}

TEST_F(OpeningStep, VolumesOfOneNameAreToldApartByTheirMountPoints) {
    volumes = {volume("/", "", true), volume("/media/a", "USB", false),
               volume("/media/b", "usb", false)};
    App()->openingStep(window.get());
    EXPECT_EQ(rows(window->Volumesselector2),
              (QStringList{"Volumes", "/  (FS)", "USB (/media/a)  (SS)", "usb (/media/b)  (SS)"}));
    EXPECT_EQ(GlobalProperties::volumeNumber, (QList<qint32>{0, 0, 1, 2}));
}

TEST_F(OpeningStep, NoVolumeListedLeavesTheFixedRowsAndAnEmptyChoice) {
    volumes.clear();
    App()->openingStep(window.get());
    EXPECT_EQ(rows(window->Volumeselector), (QStringList{"All Volumes", "Folder", "-"}));
    EXPECT_EQ(rows(window->Volumesselector2), QStringList{"Volumes"});
    EXPECT_EQ(GlobalProperties::volumeNumber, QList<qint32>{0});
    EXPECT_EQ(window->Volumeselector->ListIndex(), 3);
    EXPECT_EQ(window->Volumeselector->ActiveName, "");
    EXPECT_EQ(window->Height(), 100);
}
