// Windows lie within the free area of their screen, frame included, shrunk where too large.
#include "platform/fw/Placement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(Placement, FitsTheFrameInsideTheFreeArea) {
    const QMargins frame(1, 20, 1, 1); // borders and a title bar
    const struct {
        const char* name;
        QRect client;
        QRect area;
        QSize minimum;
        // The client area expected, with the frame margins lying outside it. Running off the
        // bottom, the client must end at 1000 - 1 = 999, so its top becomes 999 - 800 = 199. Too
        // wide, it shrinks to 800 - 1 - 1 = 798 and starts at 1. A minimum width of 600 wins over
        // the 498 available.
        QRect fitted;
    } cases[] = {
        {"fits already", {100, 100, 400, 300}, {0, 0, 1600, 1000}, {}, {100, 100, 400, 300}},
        {"runs off the bottom",
         {200, 215, 1200, 800},
         {0, 0, 1600, 1000},
         {},
         {200, 199, 1200, 800}},
        {"wider than the screen", {30, 60, 840, 366}, {0, 0, 800, 500}, {}, {1, 60, 798, 366}},
        {"taller, title bar above", {0, -9, 800, 519}, {0, 0, 800, 500}, {}, {1, 20, 798, 479}},
        {"minimum larger than room",
         {100, 100, 600, 200},
         {0, 0, 500, 300},
         {600, 160},
         {1, 99, 600, 200}},
        {"second screen below a panel",
         {1500, 10, 400, 300},
         {1600, 32, 1280, 992},
         {},
         {1601, 52, 400, 300}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fw::fitInside(c.client, frame, c.area, c.minimum), c.fitted) << c.name;
}

TEST(Placement, KeepsAWindowOnItsScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window;
    // 400 pixels too wide: the width is cut to the area's and the left edge moves back to it,
    // while top and height stay.
    window.setGeometry(area.left() + 100, area.top() + 100, area.width() + 400, area.height() / 2);
    fw::keepOnScreen(&window);
    EXPECT_EQ(window.geometry(),
              QRect(area.left(), area.top() + 100, area.width(), area.height() / 2));
    // Starts 50 pixels too far left and reaches 89 rows past the bottom; no keepOnScreen call
    // follows, only show.
    window.setGeometry(area.left() - 50, area.bottom() - 10, 200, 100);
    window.show();
    EXPECT_TRUE(area.contains(window.geometry())) << "shown windows are fitted too";
}

} // namespace
