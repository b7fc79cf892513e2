/*
 * Checks the picture accessors in two ways. One test walks a table of pictures, decodes each file
 * itself and compares the result with what the accessor returns. The others write small pictures
 * into a temporary Resources folder and watch when an accessor loads, retries or keeps one. A
 * loaded picture stays for the rest of the process, so the tests share that state: an accessor
 * used by a fixture test must be listed in kSlotTestAccessors, or the table test may fill its slot
 * first.
 */
#include "app/ResourcePictures.h"

#include "platform/paths/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Accessor = const QPixmap& (*)();

struct Picture {
    Accessor accessor;
    const char* file;
    int width, height; // what the drawing code relies on
};

// Some accessors are named differently from their files: RightButton_TreeView_Active reads the
// file whose name starts with 3, and RightButton_TreeView_Active1 the one without it. A new row
// also needs the row count at the end of the table test raised, and the tiff count if it is a
// tiff.
const Picture kPictures[] = {
    {&ResourcePictures::HUDAlphaBackground20x20, "HUDAlphaBackground20x20.png", 20, 20},
    {&ResourcePictures::butleftactive, "but-left-active1.tiff", 10, 20},
    {&ResourcePictures::butleftpush, "but-left-push1.tiff", 10, 20},
    {&ResourcePictures::butmiddleactive, "but-middle-active1.tiff", 1, 20},
    {&ResourcePictures::butmiddlepush, "but-middle-push1.tiff", 1, 20},
    {&ResourcePictures::butrightactive, "but-right-active1.tiff", 10, 20},
    {&ResourcePictures::butrightpush, "but-right-push1.tiff", 10, 20},
    {&ResourcePictures::hudpopupleftactive, "hud-popup-left-active1.tiff", 6, 20},
    {&ResourcePictures::hudpopupleftpush, "hud-popup-left-push1.tiff", 6, 20},
    {&ResourcePictures::hudpopupmiddleactive, "hud-popup-middle-active1.tiff", 1, 20},
    {&ResourcePictures::hudpopupmiddlepush, "hud-popup-middle-push1.tiff", 1, 20},
    {&ResourcePictures::hudpopuprightactive, "hud-popup-right-active1.tiff", 19, 20},
    {&ResourcePictures::hudpopuprightpush, "hud-popup-right-push1.tiff", 19, 20},
    {&ResourcePictures::rv_sb_background, "rv_sb_background.png", 1, 20},
    {&ResourcePictures::rv_sb_item_background_hover, "rv_sb_item_background_hover.png", 1, 20},
    {&ResourcePictures::rv_sb_item_background_pressed, "rv_sb_item_background_pressed.png", 1, 20},
    {&ResourcePictures::rv_sb_item_left_edge_hover, "rv_sb_item_left_edge_hover.png", 8, 20},
    {&ResourcePictures::rv_sb_item_left_edge_pressed, "rv_sb_item_left_edge_pressed.png", 8, 20},
    {&ResourcePictures::rv_sb_item_right_edge_hover, "rv_sb_item_right_edge_hover.png", 8, 20},
    {&ResourcePictures::rv_sb_item_right_edge_pressed, "rv_sb_item_right_edge_pressed.png", 8, 20},
    {&ResourcePictures::rv_sb_popup_background, "rv_sb_popup_background.png", 1, 20},
    {&ResourcePictures::rv_sb_popup_left_edge, "rv_sb_popup_left_edge.png", 8, 20},
    {&ResourcePictures::rv_sb_popup_right, "rv_sb_popup_right.png", 18, 20},
    {&ResourcePictures::rv_sb_popup_right_pressed, "rv_sb_popup_right_pressed.png", 18, 20},
    {&ResourcePictures::OpenButton, "OpenButton.png", 12, 12},
    {&ResourcePictures::emptyfile, "emptyfile.png", 16, 16},
    {&ResourcePictures::folderfile, "folderfile.png", 16, 16},
    {&ResourcePictures::httpfile, "httpfile.png", 16, 16},
    {&ResourcePictures::zipfile, "zipfile.png", 16, 16},
    {&ResourcePictures::picfile, "picfile.png", 16, 16},
    {&ResourcePictures::plistfile, "plistfile.png", 16, 16},
    {&ResourcePictures::Button_QL_Active, "Button_QL_Active.png", 42, 23},
    {&ResourcePictures::Button_QL_Inactive, "Button_QL_Inactive.png", 42, 23},
    {&ResourcePictures::Button_QL_Pushed, "Button_QL_Pushed.png", 42, 23},
    {&ResourcePictures::Button_Delete_Inactive, "Button_Delete_Inactive.png", 42, 23},
    {&ResourcePictures::Button_Delete_Active, "Button_Delete_Active.png", 42, 23},
    {&ResourcePictures::RightButton_TreeView_Active, "3RightButton_TreeView_Active.png", 40, 23},
    {&ResourcePictures::cancelSearch, "cancelSearch.png", 18, 18},
    {&ResourcePictures::RightButton_TreeView_Active1, "RightButton_TreeView_Active.png", 40, 23},
    {&ResourcePictures::RightButton_TreeView_Inactive1, "RightButton_TreeView_Inactive.png", 40,
     23},
    {&ResourcePictures::RightButton_TreeView_Pushed, "RightButton_TreeView_Pushed.png", 40, 23},
    {&ResourcePictures::LeftButton_List_Active, "LeftButton_List_Active.png", 39, 23},
    {&ResourcePictures::LeftButton_List_Inactive, "LeftButton_List_Inactive.png", 39, 23},
    {&ResourcePictures::LeftButton_List_Pushed, "LeftButton_List_Pushed.png", 39, 23},
    {&ResourcePictures::Trovala48, "Trovala48.png", 48, 48},
    {&ResourcePictures::GeneralPreferences, "GeneralPreferences.png", 32, 32},
    {&ResourcePictures::SoftwareUpdateIcon2, "SoftwareUpdateIcon2.png", 32, 32},
    {&ResourcePictures::navsearchboxactive, "navsearchboxactive.png", 252, 28},
    {&ResourcePictures::navsearchbox1, "navsearchbox1.png", 252, 28},
    {&ResourcePictures::TinyAlert, "TinyAlert.png", 64, 64},
    {&ResourcePictures::Button_GetInfo_Active, "Button_GetInfo_Active.png", 42, 23},
    {&ResourcePictures::Button_GetInfo_Inactive, "Button_GetInfo_Inactive.png", 42, 23},
    {&ResourcePictures::Button_GetInfo_Pushed, "Button_GetInfo_Pushed.png", 42, 23},
    {&ResourcePictures::appfile, "appfile.png", 16, 16},
    {&ResourcePictures::Button_Terminal_Active, "Button_Terminal_Active.png", 42, 23},
    {&ResourcePictures::Button_Terminal_Inactive, "Button_Terminal_Inactive.png", 42, 23},
    {&ResourcePictures::Button_Terminal_Pushed, "Button_Terminal_Pushed.png", 42, 23},
    {&ResourcePictures::alias, "alias.png", 16, 16},
    {&ResourcePictures::unix, "unix.png", 16, 16},
};

// These accessors are exercised on files of the tests' own below; their slots stay free.
const Accessor kSlotTestAccessors[] = {&ResourcePictures::HUDAlphaBackground20x20,
                                       &ResourcePictures::TinyAlert,
                                       &ResourcePictures::RightButton_TreeView_Active,
                                       &ResourcePictures::RightButton_TreeView_Active1};

// Gives each test a temporary folder but no Resources folder in it, so a test can begin with that
// folder missing. As loaded pictures outlive a test, no two tests here may rely on the same
// accessor being still empty.
class PicturesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    void TearDown() override { platform::paths::setResourcesFolderForTesting(QString()); }

    QString resources() const { return m_dir.filePath("Resources"); }
    // The path is only set here; the folder itself comes into being with the first writePicture or
    // mkpath.
    void useResources() { platform::paths::setResourcesFolderForTesting(resources()); }
    // The ASSERT macros return from this helper alone, so after a failed write the calling test
    // runs on with the failure recorded.
    void writePicture(const QString& name, int w, int h, QColor colour) {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(colour);
        ASSERT_TRUE(QDir().mkpath(resources()));
        ASSERT_TRUE(image.save(resources() + "/" + name, "png"));
    }

    QTemporaryDir m_dir;
};

} // namespace

// Every picture the build draws is in the Resources folder, decodes in its format, has the
// size its users draw with, and its accessor reads exactly that file.
TEST(Pictures, BuiltResourcesHoldEveryPicture) {
    const QString dir = QStringLiteral(TROVALA_RESOURCES_DIR);
    platform::paths::setResourcesFolderForTesting(dir);
    int tiffs = 0;
    for (const Picture& pic : kPictures) {
        SCOPED_TRACE(pic.file);
        const QString path = dir + "/" + pic.file;
        const bool tiff = QString(pic.file).endsWith(".tiff");
        // true adds 1, which gives the number of tiff files checked after the loop.
        tiffs += tiff;
        QImageReader reader(path);
        // The format the reader detects is compared with the extension, so a png renamed to tiff
        // would be caught.
        EXPECT_EQ(reader.format(), tiff ? QByteArray("tiff") : QByteArray("png"));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << qPrintable(reader.errorString());
        EXPECT_EQ(image.size(), QSize(pic.width, pic.height));
        EXPECT_TRUE(image.hasAlphaChannel());

        // Calling one of these four would load the built picture and keep it, and the fixture
        // tests could then no longer see an empty slot or their own files. Their files are still
        // decoded above; the other 55 accessors are called.
        if (std::find(std::begin(kSlotTestAccessors), std::end(kSlotTestAccessors), pic.accessor) !=
            std::end(kSlotTestAccessors))
            continue;
        const QPixmap& loaded = pic.accessor();
        ASSERT_FALSE(loaded.isNull());
        // Images of different formats do not compare equal, and going through a pixmap can change
        // the format, so both sides are brought to one format first.
        EXPECT_EQ(loaded.toImage().convertToFormat(QImage::Format_ARGB32),
                  image.convertToFormat(QImage::Format_ARGB32));
        // The same address on a second call shows that the accessor hands out the picture it kept,
        // not a fresh load.
        EXPECT_EQ(&pic.accessor(), &loaded);
    }
    EXPECT_EQ(std::size(kPictures), 59u);
    EXPECT_EQ(tiffs, 12);
    platform::paths::setResourcesFolderForTesting(QString());
}

// No Resources folder: none on every call, nothing kept; once the folder is there the
// picture loads, and from then on the same picture comes back whatever happens to the file.
TEST_F(PicturesTest, LoadsOnceTheFolderAppearsAndKeepsIt) {
    useResources();
    EXPECT_TRUE(ResourcePictures::HUDAlphaBackground20x20().isNull());
    // Asked twice, since a failure on the first call must not leave anything behind that changes
    // the next one.
    EXPECT_TRUE(ResourcePictures::HUDAlphaBackground20x20().isNull());

    writePicture("HUDAlphaBackground20x20.png", 20, 20, Qt::red);
    const QPixmap& first = ResourcePictures::HUDAlphaBackground20x20();
    ASSERT_FALSE(first.isNull());

    // The file is replaced by a blue one of the same name and size, so only the colour can tell a
    // kept picture from a reloaded one.
    ASSERT_TRUE(QFile::remove(resources() + "/HUDAlphaBackground20x20.png"));
    writePicture("HUDAlphaBackground20x20.png", 20, 20, Qt::blue);
    const QPixmap& again = ResourcePictures::HUDAlphaBackground20x20();
    EXPECT_EQ(&again, &first);
    // The address alone would not prove this, as a picture reloaded into the same object would
    // keep it; the red pixel does.
    EXPECT_EQ(again.toImage().pixelColor(5, 5), QColor(Qt::red));
}

// A missing or broken file gives none and is tried again at the next call.
TEST_F(PicturesTest, FailedLoadIsRetried) {
    useResources();
    ASSERT_TRUE(QDir().mkpath(resources()));
    EXPECT_TRUE(ResourcePictures::TinyAlert().isNull()); // missing: no crash

    QFile broken(resources() + "/TinyAlert.png");
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The first eight bytes are the PNG signature and no valid chunk follows, so the file looks
    // like a PNG but cannot be decoded.
    broken.write("\x89PNG\r\n\x1a\nnot really a picture");
    broken.close();
    EXPECT_TRUE(ResourcePictures::TinyAlert().isNull());

    ASSERT_TRUE(QFile::remove(resources() + "/TinyAlert.png"));
    writePicture("TinyAlert.png", 64, 64, Qt::yellow);
    EXPECT_EQ(ResourcePictures::TinyAlert().size(), QSize(64, 64));
}

// The two accessors' names differ by a final 1 and their files by a leading 3, so they are easily
// swapped. The pictures get different sizes, 5 and 7, so that a swap or a shared slot shows at
// once.
TEST_F(PicturesTest, TwoTreeButtonLooksReadTheirOwnFiles) {
    useResources();
    writePicture("3RightButton_TreeView_Active.png", 5, 5, Qt::green);
    writePicture("RightButton_TreeView_Active.png", 7, 7, Qt::green);
    const QPixmap& onActivation = ResourcePictures::RightButton_TreeView_Active();
    const QPixmap& onSwitch = ResourcePictures::RightButton_TreeView_Active1();
    EXPECT_EQ(onActivation.size(), QSize(5, 5));
    EXPECT_EQ(onSwitch.size(), QSize(7, 7));
    EXPECT_NE(&onActivation, &onSwitch);
}
