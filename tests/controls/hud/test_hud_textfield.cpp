// The HUD text field's look, applied when its window opens.
#include "controls/hud/HUDTextField.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(HudTextField, ReadOnlyFieldShowsItsTextAndTakesNoTyping) {
    QWidget window;
    HUDTextField date(&window), name(&window);
    date.setReadOnly(true);
    date.setText("01/01/2011");
    date.runOpen();
    name.runOpen();
    EXPECT_EQ(date.palette().color(QPalette::Text), QColor(Qt::white));

    QTest::keyClicks(&date, "x");
    QTest::keyClicks(&name, "abc");
    EXPECT_EQ(date.text(), "01/01/2011");
    EXPECT_EQ(name.text(), "abc");
}

TEST(HudTextField, AlphaValueFadesTheWholeField) {
    QWidget window;
    window.resize(200, 40);
    HUDTextField field(&window);
    field.setGeometry(10, 10, 140, 22);
    field.runOpen();
    field.setText("WWWW");
    const QImage opaque = window.grab().toImage();
    field.setAlphaValue(0.0);
    const QImage faded = window.grab().toImage();
    EXPECT_NE(opaque, faded);
    field.setAlphaValue(1.0);
    EXPECT_EQ(window.grab().toImage(), opaque);

    // A value outside 0..1 is kept as set (a fade-out's last step goes to -0.2) and drawn as
    // the nearest end.
    const struct {
        double alpha;
        const QImage& drawn;
    } beyond[] = {{-0.2, faded}, {1.5, opaque}};
    for (const auto& c : beyond) {
        field.setAlphaValue(c.alpha);
        EXPECT_DOUBLE_EQ(field.alphaValue(), c.alpha);
        EXPECT_EQ(window.grab().toImage(), c.drawn) << c.alpha;
    }
}
