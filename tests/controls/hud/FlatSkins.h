// Test skins in one flat colour per piece, so a grab shows exactly where each piece was drawn.
// Installed once per test process, before any picture is first loaded.
#pragma once

#include "platform/paths/AppPaths.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace flat {

inline const QColor Left{255, 0, 0};
inline const QColor Middle{0, 255, 0};
inline const QColor Right{0, 0, 255};
inline const QColor LeftPush{255, 255, 0};
inline const QColor MiddlePush{0, 255, 255};
inline const QColor RightPush{255, 0, 255};

inline void save(const QString& dir, const QString& name, QSize size, const QColor& colour) {
    QImage img(size, QImage::Format_ARGB32);
    img.fill(colour);
    ASSERT_TRUE(img.save(dir + "/" + name)) << name.toStdString();
}

// Installs the flat skins: button caps 10 wide, pop-up caps 6 and 19 wide, 1-px middles, and
// a 20 x 20 background tile whose first column alone is red.
inline void install() {
    static QTemporaryDir dir;
    static bool done = false;
    if (done) return;
    done = true;
    ASSERT_TRUE(dir.isValid());
    const QString d = dir.path();
    save(d, "but-left-active1.tiff", {10, 19}, Left);
    save(d, "but-middle-active1.tiff", {1, 19}, Middle);
    save(d, "but-right-active1.tiff", {10, 19}, Right);
    save(d, "but-left-push1.tiff", {10, 19}, LeftPush);
    save(d, "but-middle-push1.tiff", {1, 19}, MiddlePush);
    save(d, "but-right-push1.tiff", {10, 19}, RightPush);
    save(d, "hud-popup-left-active1.tiff", {6, 20}, Left);
    save(d, "hud-popup-middle-active1.tiff", {1, 20}, Middle);
    save(d, "hud-popup-right-active1.tiff", {19, 20}, Right);
    save(d, "hud-popup-left-push1.tiff", {6, 20}, LeftPush);
    save(d, "hud-popup-middle-push1.tiff", {1, 20}, MiddlePush);
    save(d, "hud-popup-right-push1.tiff", {19, 20}, RightPush);
    QImage tile(20, 20, QImage::Format_ARGB32);
    tile.fill(Middle);
    for (int y = 0; y < 20; ++y)
        tile.setPixelColor(0, y, Left);
    ASSERT_TRUE(tile.save(d + "/HUDAlphaBackground20x20.png"));
    platform::paths::setResourcesFolderForTesting(d);
}

// The control drawn alone on a clear picture (grab() would lay the window colour under it),
// so its transparency shows in the alpha.
inline QImage shot(QWidget& w) {
    QImage img(w.size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

// The colour of each column of row y, as a compact run list: "red 0-9, green 10-13, ...".
inline QString runs(const QImage& img, int y) {
    auto name = [](const QColor& c) -> QString {
        if (c.alpha() == 0) return "clear";
        if (c == Left) return "L";
        if (c == Middle) return "M";
        if (c == Right) return "R";
        if (c == LeftPush) return "l";
        if (c == MiddlePush) return "m";
        if (c == RightPush) return "r";
        return "other";
    };
    QString out;
    int start = 0;
    for (int x = 1; x <= img.width(); ++x) {
        if (x == img.width() || name(img.pixelColor(x, y)) != name(img.pixelColor(start, y))) {
            if (!out.isEmpty()) out += ' ';
            out +=
                QStringLiteral("%1%2-%3").arg(name(img.pixelColor(start, y))).arg(start).arg(x - 1);
            start = x;
        }
    }
    return out;
}

} // namespace flat
