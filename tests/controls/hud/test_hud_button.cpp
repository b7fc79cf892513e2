// The HUD button and background strip: where the skin pieces go, transparency, and the press.
#include "FlatSkins.h"

#include "controls/hud/HUDBackground.h"
#include "controls/hud/HUDButton.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Records the look each paint used.
class RecordingButton : public HUDButton {
public:
    using HUDButton::HUDButton;
    // One entry per paint, oldest first. The press test clears it, so what follows belongs to the
    // press and release alone.
    QList<bool> paintedPushed;

protected:
    void Event_Paint(QPainter& g) override {
        // Taken before the base class paints, so the entry is the state that paint starts from.
        paintedPushed.append(Pushed);
        HUDButton::Event_Paint(g);
    }
};

class HudButton : public ::testing::Test {
protected:
    // Runs before each test, but only the first call in the process writes the skins.
    void SetUp() override { flat::install(); }
};

} // namespace

TEST_F(HudButton, CapsAndOneTilePerColumn) {
    // The caps are 10 wide and the right one starts at width - 10. At 24 that is column 14, which
    // leaves columns 10 to 13 for four one-pixel tiles. At 15 it starts at column 5 and covers the
    // left cap's columns 5 to 9.
    const struct {
        int width;
        const char* runs;
    } cases[] = {
        {24, "L0-9 M10-13 R14-23"}, // a row button
        {85, "L0-9 M10-74 R75-84"}, // Search and Stop
        {21, "L0-9 M10-10 R11-20"},
        {15, "L0-4 R5-14"}, // below 21: no tile, the right cap over the left
    };
    for (const auto& c : cases) {
        QWidget parent;
        HUDButton button(&parent);
        button.resize(c.width, 19);
        EXPECT_EQ(flat::runs(flat::shot(button), 2), c.runs) << c.width;
    }
}

TEST_F(HudButton, PaintsAtItsTransparency) {
    QWidget parent;
    HUDButton button(&parent);
    button.resize(85, 19);
    // The expected alpha is 255 * (100 - transparency) / 100, so 50 gives 127.5; the tolerance of
    // 1 allows either rounding.
    const struct {
        int transparency;
        int alpha;
    } cases[] = {{0, 255}, {50, 128}, {100, 0}};
    for (const auto& c : cases) {
        button.transparency = c.transparency;
        EXPECT_NEAR(flat::shot(button).pixelColor(2, 2).alpha(), c.alpha, 1) << c.transparency;
    }
}

TEST_F(HudButton, PushedLookOnlyDuringThePressAndActionOnAnyRelease) {
    QWidget window;
    window.resize(200, 100);
    RecordingButton button(&window);
    button.setGeometry(10, 10, 85, 19);
    button.transparency = 100; // invisible still takes presses
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy action(&button, &HUDButton::Action);

    // Drops the paints made while the window was shown, so a pushed entry can only come from the
    // press below.
    button.paintedPushed.clear();
    QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(40, 9));
    // Pushed is already down again when the press returns, so the pushed look has to be caught
    // from the recorded paints.
    EXPECT_FALSE(button.Pushed);
    EXPECT_TRUE(button.paintedPushed.contains(true));
    EXPECT_EQ(action.count(), 0);

    // Released far outside the button: Action all the same, once.
    QTest::mouseRelease(&button, Qt::LeftButton, {}, QPoint(150, 80));
    EXPECT_EQ(action.count(), 1);
    // Lets a repaint still waiting in the event queue run, so the last entry shows the look the
    // button settles on.
    QCoreApplication::processEvents();
    EXPECT_FALSE(button.paintedPushed.last());
}

TEST_F(HudButton, CaptionWriteRaisesNoAction) {
    HUDButton button;
    QSignalSpy action(&button, &HUDButton::Action);
    button.setCaption("+");
    button.setCaption("+");
    EXPECT_EQ(button.Caption(), "+");
    EXPECT_EQ(action.count(), 0);
}

TEST_F(HudButton, CaptionIsCentredAndMayStartLeftOfTheButton) {
    // Light text pixels lie on both sides of the middle for a short caption, and a caption
    // wider than the button reaches both edges.
    QWidget parent;
    HUDButton button(&parent);
    button.resize(85, 19);
    // Gives the first and last column holding a light pixel, or -1 for both when there is none.
    auto lightColumns = [&] {
        const QImage img = flat::shot(button);
        int first = -1, last = -1;
        for (int x = 0; x < img.width(); ++x)
            for (int y = 0; y < img.height(); ++y) {
                const QColor c = img.pixelColor(x, y);
                // Each flat skin colour has at least one channel at 0, so no skin pixel passes and
                // only caption pixels count.
                if (c.red() > 120 && c.green() > 120 && c.blue() > 120) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
        return std::pair{first, last};
    };
    button.setCaption("Search");
    auto [first, last] = lightColumns();
    ASSERT_GE(first, 0);
    // 42.5 is half the width of 85; the margin of 3 allows for the uneven side space of the
    // glyphs.
    EXPECT_NEAR((first + last) / 2.0, 42.5, 3.0);
    button.setCaption(QString(30, QChar('W')));
    std::tie(first, last) = lightColumns();
    EXPECT_LE(first, 1);
    EXPECT_GE(last, 83);
}

TEST_F(HudButton, BackgroundTilesEvery18Pixels) {
    // Only a tile's first column is red, so each red column marks a tile's start. Tiles are 20
    // wide but step by 18 from column 1, so each next tile covers the last two columns of the one
    // before. At width 33 the starts are 1 and 19; the next, 37, lies outside.
    const struct {
        int width;
        QList<int> tiles;
    } cases[] = {
        {140, {1, 19, 37, 55, 73, 91, 109, 127}},
        {79, {1, 19, 37, 55, 73}},
        {33, {1, 19}},
    };
    for (const auto& c : cases) {
        QWidget parent;
        HUDBackground strip(&parent);
        strip.resize(c.width, 22);
        const QImage img = flat::shot(strip);
        QList<int> starts;
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, 5) == flat::Left) starts.append(x);
        EXPECT_EQ(starts, c.tiles) << c.width;
        // Column 0 and row 0 stay clear.
        EXPECT_EQ(img.pixelColor(0, 5).alpha(), 0);
        EXPECT_EQ(img.pixelColor(5, 0).alpha(), 0);
    }
}

TEST_F(HudButton, BackgroundPaintsAtItsTransparency) {
    QWidget parent;
    HUDBackground strip(&parent);
    strip.resize(79, 22);
    strip.transparency = 60;
    // 40 percent of 255 is 102. Column 5 lies under the first tile alone, away from the overlap at
    // columns 19 and 20.
    EXPECT_NEAR(flat::shot(strip).pixelColor(5, 5).alpha(), 102, 1);
}
