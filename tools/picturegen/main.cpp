// Draws every skin picture and icon of the program into a Resources folder, at build time.
//
// Usage: picturegen <output folder>
// Every picture is drawn here with QPainter from shapes only (no text, no fonts), so the
// output depends on nothing but Qt. The HUD skin is light on a dark translucent window; the
// results window's pictures are neutral greys for a light window.

#include "app/ResourcePictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// A new QImage holds undefined pixels, so it has to be cleared before anything translucent is
// painted on it.
QImage canvas(int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A QPainter with smoothing switched on from the start. It paints into the caller's image through
// a pointer, so the image must be declared before it and outlive it.
struct Painter : QPainter {
    explicit Painter(QImage* image) : QPainter(image) {
        setRenderHint(QPainter::Antialiasing);
        setRenderHint(QPainter::SmoothPixmapTransform);
    }
};

// Takes opacity from 0 to 1 and rounds it to Qt's 0 to 255 scale: 0.85 * 255 = 216.75 becomes 217.
QColor rgba(int r, int g, int b, double a = 1.0) {
    return QColor(r, g, b, int(std::lround(a * 255)));
}

// The two heights are in the painter's coordinates and not relative to the shape being filled.
// Above top and below bottom the end colours simply carry on.
QLinearGradient vertical(double top, double bottom, const QColor& from, const QColor& to) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    return g;
}

// ---------------------------------------------------------------------------------------
// Three-slice skins: the whole shape is drawn once, then cut into left cap, one middle
// column and right cap, so the pieces join without a seam at any width.

struct Slices {
    // The caps keep their own widths, and the middle is one pixel wide, to be repeated or
    // stretched between them.
    QImage left, middle, right;
};

// The middle column comes from the centre of the stretch between the caps: 40 wide with caps of 10
// gives 10 + 20 / 2 = column 20. The whole must be wider than both caps together, and detail that
// changes from left to right belongs in the caps, since one column cannot carry it.
Slices slice(const QImage& whole, int leftWidth, int rightWidth) {
    const int middleX = leftWidth + (whole.width() - leftWidth - rightWidth) / 2;
    return {whole.copy(0, 0, leftWidth, whole.height()), whole.copy(middleX, 0, 1, whole.height()),
            whole.copy(whole.width() - rightWidth, 0, rightWidth, whole.height())};
}

// HUD push button: a pill in rows 0-18, so it suits buttons 19 and 21 pixels high.
QImage hudButton(bool pushed) {
    QImage image = canvas(40, 20);
    Painter p(&image);
    // The half-pixel offset centres the one-pixel outline on pixel rows and columns, which keeps
    // it sharp. The lower edge at 18.5 falls in row 18 and leaves row 19 clear.
    const QRectF body(0.5, 0.5, 39, 18);
    QPainterPath pill;
    pill.addRoundedRect(body, 9, 9);
    p.fillPath(pill, vertical(0, 19, pushed ? rgba(175, 175, 175, 0.85) : rgba(95, 95, 95, 0.8),
                              pushed ? rgba(115, 115, 115, 0.85) : rgba(28, 28, 28, 0.8)));
    // A soft highlight on the upper half gives the glassy HUD look.
    QPainterPath shine;
    // The highlight ends at 9.5, exactly where its gradient reaches zero opacity, so it shows no
    // lower edge.
    shine.addRoundedRect(QRectF(2, 1.5, 36, 8), 4, 4);
    p.fillPath(shine, vertical(1.5, 9.5, rgba(255, 255, 255, pushed ? 0.22 : 0.14),
                               rgba(255, 255, 255, 0.0)));
    // The outline is drawn last so that neither fill covers its inner half. No brush is set, so
    // drawPath only strokes.
    p.setPen(QPen(rgba(255, 255, 255, pushed ? 0.85 : 0.6), 1));
    p.drawPath(pill);
    return image;
}

// HUD popup: a rounded box with a divider and up/down chevrons in its 19-pixel right cap.
QImage hudPopup(bool pushed) {
    // 45 is the left cap of 6, a middle of 20 and the right cap of 19 that drawAll cuts. Changing
    // a cap there means checking the divider and chevrons here.
    const int w = 45;
    QImage image = canvas(w, 20);
    Painter p(&image);
    QPainterPath box;
    box.addRoundedRect(QRectF(0.5, 0.5, w - 1, 19), 4.5, 4.5);
    p.fillPath(box, vertical(0, 20, pushed ? rgba(130, 130, 130, 0.85) : rgba(60, 60, 60, 0.78),
                             pushed ? rgba(90, 90, 90, 0.85) : rgba(22, 22, 22, 0.78)));
    p.setPen(QPen(rgba(255, 255, 255, pushed ? 0.75 : 0.5), 1));
    p.drawPath(box);
    // Divider inside the right cap, just clear of the text, which ends 15 px from the edge.
    const double divider = w - 15 + 0.5;
    p.setPen(QPen(rgba(255, 255, 255, 0.28), 1));
    p.drawLine(QPointF(divider, 4), QPointF(divider, 16));
    const double cx = w - 7.5;
    // With no pen the triangles keep their exact size; an outline would make them half a pen width
    // larger all round.
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(255, 255, 255, 0.9));
    // The two triangles mirror each other about y 10, half the picture's height: 8.5 and 11.5 for
    // the bases, 4.5 and 15.5 for the tips.
    p.drawPolygon(QPolygonF({QPointF(cx - 3, 8.5), QPointF(cx + 3, 8.5), QPointF(cx, 4.5)}));
    p.drawPolygon(QPolygonF({QPointF(cx - 3, 11.5), QPointF(cx + 3, 11.5), QPointF(cx, 15.5)}));
    return image;
}

// The background strip behind a criteria value field, tiled every 18 pixels: columns 0 and
// 19 stay clear so neighbouring tiles, which overlap by two, add up to an even band.
QImage hudStripTile() {
    QImage image = canvas(20, 20);
    Painter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // A tile at x 0 paints columns 1 to 18 and the next, at x 18, paints 19 to 36, so no column
    // gets the translucent white twice. A wider rectangle would show as bright stripes.
    p.fillRect(QRect(1, 0, 18, 19), rgba(255, 255, 255, 0.09));
    // This lies over the first fill, so the top row ends up at about 0.14 opacity against 0.09
    // below it.
    p.fillRect(QRect(1, 0, 18, 1), rgba(255, 255, 255, 0.06));
    return image;
}

// ---------------------------------------------------------------------------------------
// Scope bar of the results window: a light bar, items as lozenges 20 pixels high.

const QColor kScopeTop = rgba(236, 236, 236), kScopeBottom = rgba(216, 216, 216);

QImage scopeBackground() {
    // The colour changes only with height, so a single column is enough for a bar of any width.
    QImage image = canvas(1, 20);
    Painter p(&image);
    p.fillRect(QRect(0, 0, 1, 20), vertical(0, 20, kScopeTop, kScopeBottom));
    return image;
}

// The pressed fill also serves a collapsed group that holds the selection, see scopePopup.
enum class Lozenge { Hover, Pressed, Popup };

// The outline runs from 1.5 to 18.5, which keeps the first and last of the 20 rows clear. A radius
// of 8.5 is half the height of 17, so the ends are full half circles.
QPainterPath lozengePath(int w) {
    QPainterPath path;
    path.addRoundedRect(QRectF(0.5, 1.5, w - 1, 17), 8.5, 8.5);
    return path;
}

// Each case fills the shape and leaves its pen set for the shared outline at the end. That pen
// stays on the caller's painter, so a caller that goes on drawing has to set its own.
void paintLozenge(QPainter& p, int w, Lozenge kind) {
    const QPainterPath path = lozengePath(w);
    switch (kind) {
    case Lozenge::Hover:
        p.fillPath(path, vertical(1, 19, rgba(168, 168, 168), rgba(146, 146, 146)));
        p.setPen(QPen(rgba(128, 128, 128), 1));
        break;
    case Lozenge::Pressed:
        p.fillPath(path, vertical(1, 19, rgba(104, 104, 104), rgba(126, 126, 126)));
        p.setPen(QPen(rgba(84, 84, 84), 1));
        break;
    case Lozenge::Popup:
        p.fillPath(path, vertical(1, 19, rgba(255, 255, 255), rgba(236, 236, 236)));
        p.setPen(QPen(rgba(150, 150, 150), 1));
        break;
    }
    p.drawPath(path);
}

Slices scopeItem(Lozenge kind) {
    QImage whole = canvas(36, 20);
    Painter p(&whole);
    paintLozenge(p, whole.width(), kind);
    // Painting is ended before slice reads the picture.
    p.end();
    return slice(whole, 8, 8);
}

// A collapsed group's button: left edge 8, right end 18 with a small down-pointing triangle.
Slices scopePopup(bool selected) {
    // 46 is the left cap of 8, a middle of 20 and the right cap of 18. The triangle has to stay
    // inside the right cap, or the middle column could cut through it.
    QImage whole = canvas(46, 20);
    Painter p(&whole);
    paintLozenge(p, whole.width(), selected ? Lozenge::Pressed : Lozenge::Popup);
    // The arrow sits right of x 8 in the right cap, clear of a label centred over the button.
    const double cx = whole.width() - 6.5;
    p.setPen(Qt::NoPen);
    p.setBrush(selected ? rgba(253, 253, 253) : rgba(70, 70, 70));
    p.drawPolygon(QPolygonF({QPointF(cx - 3.5, 8), QPointF(cx + 3.5, 8), QPointF(cx, 12.5)}));
    p.end();
    return slice(whole, 8, 18);
}

// ---------------------------------------------------------------------------------------
// Results window tool buttons: light toolbar buttons, 23 pixels high, with a dark glyph.

enum class Look { Active, Inactive, Pushed };
// Whole is a button standing alone; Left and Right are the two halves of a joined control and
// differ in which side is rounded.
enum class Segment { Whole, Left, Right };

// The selected segment has a dark fill and needs a pale glyph, so that test comes first whatever
// the look. Inactive is translucent and lets the button show through, and a pushed button without
// the dark fill keeps the same glyph as an active one.
QColor glyphColour(Look look, bool selectedSegment) {
    if (selectedSegment) return rgba(252, 252, 252);
    return look == Look::Inactive ? rgba(64, 64, 64, 0.4) : rgba(58, 58, 58);
}

// Gives the outline for one button, used by toolButton for the fill, the border and the white line
// below.
QPainterPath buttonPath(const QRectF& r, Segment segment) {
    const double radius = 4.5;
    QPainterPath path;
    if (segment == Segment::Whole) {
        path.addRoundedRect(r, radius, radius);
        return path;
    }
    // Rounded on the outer side only; the inner side is square where the two segments meet.
    QPainterPath rounded;
    rounded.addRoundedRect(r, radius, radius);
    QPainterPath square;
    // The square half covers the inner side and fills in its two rounded corners. For the left
    // segment, 39 wide, the body runs from 0.5 to 38.5 and the square from 19.5 to 38.5.
    square.addRect(segment == Segment::Left
                       ? QRectF(r.center().x(), r.top(), r.width() / 2, r.height())
                       : QRectF(r.left(), r.top(), r.width() / 2, r.height()));
    // Joining them into one path matters for the stroke: two separate paths would draw a line down
    // the middle of the button.
    return rounded.united(square);
}

// Draws from back to front: white line, fill, border, glyph. The flag darkWhenPushed has an effect
// only on the pushed look, where it switches both the fill and the glyph's colour.
QImage toolButton(int w, Look look, Segment segment, bool darkWhenPushed,
                  const std::function<void(QPainter&, const QPointF&, const QColor&)>& glyph) {
    QImage image = canvas(w, 23);
    Painter p(&image);
    // A body of 21 ends at 21.5, in row 21, and leaves row 22 of the 23 for the white line.
    const QRectF body(0.5, 0.5, w - 1, 21);
    // A one-pixel white line under the body makes it sit in the toolbar.
    p.setPen(QPen(rgba(255, 255, 255, 0.55), 1));
    // The same outline one pixel lower is drawn before the body, which then covers it except along
    // the bottom.
    p.drawPath(buttonPath(body.translated(0, 1), segment));
    const QPainterPath path = buttonPath(body, segment);
    const bool selected = darkWhenPushed && look == Look::Pushed;
    switch (look) {
    case Look::Active:
        p.fillPath(path, vertical(0, 22, rgba(255, 255, 255), rgba(226, 226, 226)));
        p.setPen(QPen(rgba(138, 138, 138), 1));
        break;
    case Look::Inactive:
        p.fillPath(path, vertical(0, 22, rgba(248, 248, 248), rgba(238, 238, 238)));
        p.setPen(QPen(rgba(184, 184, 184), 1));
        break;
    case Look::Pushed:
        // The dark fill goes with the pale glyph that glyphColour picks from the same flag; the
        // two have to change together to stay readable.
        if (selected)
            p.fillPath(path, vertical(0, 22, rgba(98, 98, 98), rgba(130, 130, 130)));
        else
            p.fillPath(path, vertical(0, 22, rgba(190, 190, 190), rgba(210, 210, 210)));
        p.setPen(QPen(rgba(104, 104, 104), 1));
        break;
    }
    p.drawPath(path);
    // y 11 is the middle of the body, which runs from 0.5 to 21.5. Dividing by 2.0 keeps the half
    // pixel: 39 wide gives 19.5, not 19.
    glyph(p, QPointF(w / 2.0, 11), glyphColour(look, selected));
    return image;
}

// A quadratic curve rises half as far as its control point, so controls 8 above and below give
// lids 4 from the centre: an eye 16 wide and 8 high.
void eyeGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    QPainterPath eye;
    eye.moveTo(c.x() - 8, c.y());
    eye.quadTo(c.x(), c.y() - 8, c.x() + 8, c.y());
    eye.quadTo(c.x(), c.y() + 8, c.x() - 8, c.y());
    p.setPen(QPen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawPath(eye);
    // The pen goes off before the pupil so that its radius stays 2.6 and is not widened by the
    // stroke.
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(c, 2.6, 2.6);
}

void trashGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // lid with its handle
    p.drawLine(QPointF(c.x() - 6, c.y() - 5), QPointF(c.x() + 6, c.y() - 5));
    p.drawLine(QPointF(c.x() - 2, c.y() - 7), QPointF(c.x() + 2, c.y() - 7));
    p.drawLine(QPointF(c.x() - 2, c.y() - 7), QPointF(c.x() - 2, c.y() - 5));
    p.drawLine(QPointF(c.x() + 2, c.y() - 7), QPointF(c.x() + 2, c.y() - 5));
    // body narrowing to the foot, with three ribs
    p.drawPolygon(QPolygonF({QPointF(c.x() - 5, c.y() - 3), QPointF(c.x() + 5, c.y() - 3),
                             QPointF(c.x() + 4, c.y() + 7), QPointF(c.x() - 4, c.y() + 7)}));
    // The factor 0.85 brings the outer ribs in towards the foot, from 2 to 1.7 off centre, to
    // follow the narrowing sides. The middle rib stays upright.
    for (double dx : {-2.0, 0.0, 2.0})
        p.drawLine(QPointF(c.x() + dx, c.y() - 1), QPointF(c.x() + dx * 0.85, c.y() + 5));
}

// The ring is stroked and left hollow; the dot and stem are then filled without a pen. The dot
// ends 2.3 above the centre and the stem starts 1.2 above it, so a gap stays visible between them.
void infoGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    p.setPen(QPen(colour, 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 7.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QPointF(c.x(), c.y() - 3.6), 1.3, 1.3);
    p.drawRoundedRect(QRectF(c.x() - 1.1, c.y() - 1.2, 2.2, 6.2), 0.8, 0.8);
}

void terminalGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    const QRectF screen(c.x() - 8, c.y() - 6.5, 16, 13);
    p.setPen(QPen(colour, 1.2));
    p.setBrush(colour);
    p.drawRoundedRect(screen, 2, 2);
    // The prompt must contrast with the screen, which is filled in the glyph's own colour.
    // Lightness ignores opacity, so the faded inactive glyph, at 64, gets the light ink just as
    // the active one at 58 does.
    const QColor ink = colour.lightness() > 128 ? rgba(60, 60, 60) : rgba(235, 235, 235);
    p.setPen(QPen(ink, 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF(
        {QPointF(c.x() - 5, c.y() - 3), QPointF(c.x() - 2, c.y()), QPointF(c.x() - 5, c.y() + 3)}));
    p.drawLine(QPointF(c.x() - 0.5, c.y() + 3.5), QPointF(c.x() + 4, c.y() + 3.5));
}

void listGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    // Three rows centred on the glyph's middle, at 4.5 above, 0 and 4.5 below, with a dot and a
    // bar in each.
    for (int row = -1; row <= 1; ++row) {
        const double y = c.y() + row * 4.5;
        p.drawEllipse(QPointF(c.x() - 6, y), 1.3, 1.3);
        p.drawRoundedRect(QRectF(c.x() - 3, y - 1, 10, 2), 0.8, 0.8);
    }
}

void treeGlyph(QPainter& p, const QPointF& c, const QColor& colour) {
    p.setPen(QPen(colour, 1));
    p.setBrush(Qt::NoBrush);
    // The upright hangs under the top bar, and its branches run at the mid-heights of the two
    // lower bars: a bar from 3.5 to 5.5 meets the branch at 4.5. A bar that is moved has to take
    // its branch along.
    const double trunk = c.x() - 5.5;
    p.drawLine(QPointF(trunk, c.y() - 3), QPointF(trunk, c.y() + 4.5));
    p.drawLine(QPointF(trunk, c.y()), QPointF(trunk + 3, c.y()));
    p.drawLine(QPointF(trunk, c.y() + 4.5), QPointF(trunk + 3, c.y() + 4.5));
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(c.x() - 8, c.y() - 5.5, 9, 2), 0.8, 0.8);
    p.drawRoundedRect(QRectF(c.x() - 1.5, c.y() - 1, 9, 2), 0.8, 0.8);
    p.drawRoundedRect(QRectF(c.x() - 1.5, c.y() + 3.5, 9, 2), 0.8, 0.8);
}

// ---------------------------------------------------------------------------------------
// File-type icons, 16 x 16: a sheet of paper with a mark, or a shape of their own.

void sheet(QPainter& p) {
    // The top right corner is cut from (10, 0.5) to (13.5, 4), which is where the folded ear goes.
    QPainterPath page;
    page.moveTo(2.5, 0.5);
    page.lineTo(10, 0.5);
    page.lineTo(13.5, 4);
    page.lineTo(13.5, 15.5);
    page.lineTo(2.5, 15.5);
    page.closeSubpath();
    p.fillPath(page, vertical(0, 16, rgba(255, 255, 255), rgba(238, 238, 238)));
    p.setPen(QPen(rgba(128, 128, 128), 1));
    p.drawPath(page);
    // The ear shares the cut's slanted edge and lies inside the page. It is drawn after the page,
    // and its outline reuses the pen set above.
    QPainterPath ear;
    ear.moveTo(10, 0.5);
    ear.lineTo(10, 4);
    ear.lineTo(13.5, 4);
    ear.closeSubpath();
    p.fillPath(ear, rgba(214, 214, 214));
    p.drawPath(ear);
}

// Sets up the 16 x 16 picture and hands its painter to the drawing. The painter is new on each
// call, so a pen, brush or hint set by one icon cannot carry over to the next.
QImage icon(const std::function<void(QPainter&)>& draw) {
    QImage image = canvas(16, 16);
    Painter p(&image);
    draw(p);
    return image;
}

QImage emptyFile() {
    return icon([](QPainter& p) { sheet(p); });
}

// No sheet here: the back with its tab is drawn first, then the front panel from y 6 down covers
// its lower part. Both are outlined with the one pen set between them.
QImage folderIcon() {
    return icon([](QPainter& p) {
        QPainterPath back;
        back.moveTo(0.5, 3);
        back.lineTo(0.5, 14.5);
        back.lineTo(15.5, 14.5);
        back.lineTo(15.5, 4.5);
        back.lineTo(7.5, 4.5);
        back.lineTo(6, 2.5);
        back.lineTo(1, 2.5);
        back.closeSubpath();
        p.fillPath(back, rgba(112, 150, 198));
        p.setPen(QPen(rgba(70, 106, 156), 1));
        p.drawPath(back);
        QPainterPath front;
        front.addRoundedRect(QRectF(0.5, 6, 15, 8.5), 1, 1);
        p.fillPath(front, vertical(6, 15, rgba(156, 190, 230), rgba(116, 156, 206)));
        p.drawPath(front);
    });
}

QImage httpFile() {
    return icon([](QPainter& p) {
        sheet(p);
        const QPointF c(8, 9.5);
        p.setPen(QPen(rgba(44, 110, 190), 1));
        p.setBrush(rgba(196, 222, 250));
        p.drawEllipse(c, 4.3, 4.3);
        p.setBrush(Qt::NoBrush);
        // As high as the circle but narrower, this ellipse makes a meridian, and the line through
        // the centre makes the equator.
        p.drawEllipse(c, 1.8, 4.3);
        p.drawLine(QPointF(c.x() - 4.3, c.y()), QPointF(c.x() + 4.3, c.y()));
    });
}

QImage zipFile() {
    return icon([](QPainter& p) {
        sheet(p);
        // The marks are single pixels high, so smoothing is switched off after the sheet, whose
        // slanted corner still needs it.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The teeth alternate: rows 1, 5 and 9 start at x 6, rows 3, 7 and 11 at x 8. The loop
        // stops before row 12, where the slider begins.
        for (int y = 1; y < 12; y += 2)
            p.fillRect(QRect(y % 4 == 1 ? 6 : 8, y, 2, 1), rgba(70, 70, 70));
        p.fillRect(QRect(6, 12, 4, 3), rgba(70, 70, 70));
        p.fillRect(QRect(7, 13, 2, 1), rgba(220, 220, 220));
    });
}

QImage picFile() {
    return icon([](QPainter& p) {
        sheet(p);
        const QRectF frame(4, 6, 8, 7);
        p.fillRect(frame, rgba(150, 200, 240));
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(250, 204, 60));
        p.drawEllipse(QPointF(10, 8), 1.2, 1.2);
        p.setBrush(rgba(70, 150, 70));
        p.drawPolygon(QPolygonF({QPointF(4, 13), QPointF(7, 8.5), QPointF(10, 13)}));
        p.setPen(QPen(rgba(100, 100, 100), 1));
        p.setBrush(Qt::NoBrush);
        // The border goes on last, over the edges of the sun and hill, and half a pixel outside
        // the frame so that its line falls on whole pixels.
        p.drawRect(frame.adjusted(-0.5, -0.5, 0.5, 0.5));
    });
}

QImage plistFile() {
    return icon([](QPainter& p) {
        sheet(p);
        p.setRenderHint(QPainter::Antialiasing, false);
        const QColor ink = rgba(90, 90, 90);
        // Three lines at y 6, 9 and 12, a blue key and a grey value on each. The middle value
        // starts one pixel later and is one shorter, so all three end at the same column.
        for (int row = 0; row < 3; ++row) {
            const int y = 6 + row * 3;
            p.fillRect(QRect(4, y, 3, 1), rgba(60, 110, 180));
            p.fillRect(QRect(row == 1 ? 9 : 8, y, row == 1 ? 3 : 4, 1), ink);
        }
    });
}

// The tile replaces the sheet of paper. The white diamond with a smaller blue one inside it reads
// as a hollow outline.
QImage appFile() {
    return icon([](QPainter& p) {
        QPainterPath tile;
        tile.addRoundedRect(QRectF(0.5, 0.5, 15, 15), 3.5, 3.5);
        p.fillPath(tile, vertical(0, 16, rgba(96, 160, 236), rgba(40, 98, 190)));
        p.setPen(QPen(rgba(30, 76, 150), 1));
        p.drawPath(tile);
        p.setPen(Qt::NoPen);
        p.setBrush(rgba(255, 255, 255));
        p.drawPolygon(QPolygonF({QPointF(8, 3), QPointF(13, 8), QPointF(8, 13), QPointF(3, 8)}));
        p.setBrush(rgba(60, 124, 214));
        p.drawPolygon(QPolygonF({QPointF(8, 6), QPointF(10, 8), QPointF(8, 10), QPointF(6, 8)}));
    });
}

QImage aliasFile() {
    return icon([](QPainter& p) {
        sheet(p);
        // The badge covers the lower left corner of the sheet, so it has to come after it, and the
        // arrow after the badge.
        const QRectF badge(1, 8.5, 7, 7);
        p.setPen(QPen(rgba(60, 60, 60), 1));
        p.setBrush(rgba(255, 255, 255));
        p.drawRoundedRect(badge, 1.2, 1.2);
        p.setPen(QPen(rgba(20, 20, 20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        QPainterPath arrow;
        arrow.moveTo(2.8, 14);
        arrow.quadTo(2.8, 10.8, 6.3, 10.8);
        p.drawPath(arrow);
        // The arrowhead's tip is the end point of the curve, (6.3, 10.8); moving one means moving
        // the other.
        p.drawPolyline(QPolygonF({QPointF(4.8, 9.5), QPointF(6.3, 10.8), QPointF(4.8, 12.1)}));
    });
}

// A dark screen with no sheet behind it; the green pen is set after the border so that it colours
// just the prompt and its cursor line.
QImage unixFile() {
    return icon([](QPainter& p) {
        QPainterPath screen;
        screen.addRoundedRect(QRectF(0.5, 2.5, 15, 11), 2, 2);
        p.fillPath(screen, rgba(24, 24, 24));
        p.setPen(QPen(rgba(90, 90, 90), 1));
        p.drawPath(screen);
        p.setPen(QPen(rgba(80, 220, 90), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(3.5, 5.5), QPointF(6, 8), QPointF(3.5, 10.5)}));
        p.drawLine(QPointF(7.5, 10.5), QPointF(11.5, 10.5));
    });
}

// ---------------------------------------------------------------------------------------
// Small controls and larger icons.

QImage openButton() {
    QImage image = canvas(12, 12);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(150, 150, 150));
    p.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    p.setPen(QPen(rgba(255, 255, 255), 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft stops at 8.3, just short of the arrowhead's tip at 8.5, so its round end does not
    // stick out beyond it.
    p.drawLine(QPointF(3.3, 6), QPointF(8.3, 6));
    p.drawPolyline(QPolygonF({QPointF(6.2, 3.8), QPointF(8.5, 6), QPointF(6.2, 8.2)}));
    return image;
}

QImage cancelSearch() {
    QImage image = canvas(18, 18);
    Painter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(160, 160, 160));
    // The disc has a radius of 6.5 in an 18 pixel picture, which leaves a clear margin of 2.5 on
    // all sides.
    p.drawEllipse(QPointF(9, 9), 6.5, 6.5);
    p.setPen(QPen(rgba(255, 255, 255), 1.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(6.5, 6.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 6.5), QPointF(6.5, 11.5));
    return image;
}

// The filter field's backdrop: a white pill with a magnifier (the field menu) on its left.
QImage searchBox(bool focused) {
    QImage image = canvas(252, 28);
    Painter p(&image);
    // The inset of 3.5 is room for the focus ring: 2 out to the ring's centre line and 1.5 for
    // half its width of 3, which just reaches the picture's edge. The field keeps its place
    // whether focused or not.
    const QRectF field(3.5, 3.5, 245, 21);
    if (focused) {
        QPainterPath ring;
        // Growing the rectangle by 2 needs a radius larger by 2 as well, 12.5 against 10.5, to
        // keep the ring parallel to the pill.
        ring.addRoundedRect(field.adjusted(-2, -2, 2, 2), 12.5, 12.5);
        p.setPen(QPen(rgba(84, 146, 232, 0.85), 3));
        p.drawPath(ring);
    }
    QPainterPath pill;
    pill.addRoundedRect(field, 10.5, 10.5);
    p.fillPath(pill, rgba(255, 255, 255));
    // A faint shadow under the top edge makes the field look sunk in.
    p.save();
    p.setClipPath(pill);
    p.fillRect(QRectF(field.left(), field.top(), field.width(), 3),
               vertical(field.top(), field.top() + 3, rgba(0, 0, 0, 0.1), rgba(0, 0, 0, 0)));
    // Drops the clip again. With it still in force, the outer half of the outline drawn next would
    // be cut away.
    p.restore();
    p.setPen(QPen(focused ? rgba(96, 140, 206) : rgba(150, 150, 150), 1));
    p.drawPath(pill);
    const QColor glyph = rgba(100, 100, 100);
    p.setPen(QPen(glyph, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(14, 12.5), 3.6, 3.6);
    p.setPen(QPen(glyph, 2, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 2.7 right of and below the lens's centre, about 3.8 along the diagonal, so
    // it joins the ring of radius 3.6 without showing inside the glass.
    p.drawLine(QPointF(16.7, 15.2), QPointF(19.5, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(glyph);
    p.drawPolygon(QPolygonF({QPointF(21, 12), QPointF(25, 12), QPointF(23, 14.5)}));
    return image;
}

QImage tinyAlert() {
    QImage image = canvas(64, 64);
    Painter p(&image);
    QPainterPath triangle;
    triangle.moveTo(32, 6);
    triangle.lineTo(60, 56);
    triangle.lineTo(4, 56);
    triangle.closeSubpath();
    // Stroking with round joins rounds the corners: a dark rim, then the yellow body.
    const QLinearGradient yellow = vertical(6, 56, rgba(255, 224, 96), rgba(248, 184, 18));
    // Half of each stroke lies outside the triangle: 4 for the rim and 2.5 for the yellow, so 1.5
    // of dark shows. The rim just fits, since the base runs from 4 to 60 in a picture 64 wide.
    p.strokePath(triangle, QPen(rgba(186, 128, 0), 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.strokePath(triangle, QPen(QBrush(yellow), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The strokes also reach inwards, the dark one further than the yellow one. Filling last
    // covers that inner strip of rim.
    p.fillPath(triangle, yellow);
    p.setPen(Qt::NoPen);
    p.setBrush(rgba(40, 32, 20));
    QPainterPath bar;
    bar.moveTo(28.5, 20);
    bar.lineTo(35.5, 20);
    bar.lineTo(33.8, 41);
    bar.lineTo(30.2, 41);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(32, 48.5), 3.6, 3.6);
    return image;
}

// The program's icon at `size` x `size`, drawn on a 48-unit grid.
QImage applicationIcon(int size = 48) {
    QImage image = canvas(size, size);
    Painter p(&image);
    // All later numbers, pen widths included, are in grid units: at size 16 the scale is a third,
    // and a pen of 6.5 comes out about 2.2 pixels wide. Dividing by 48.0 is needed, as whole
    // numbers would give 0 for sizes under 48.
    p.scale(size / 48.0, size / 48.0);
    // two sheets, the back one turned a little
    for (int i = 0; i < 2; ++i) {
        // Save and restore undo the shift and turn after each sheet. Without them the second would
        // be placed relative to the first, and the magnifier would be turned too.
        p.save();
        p.translate(18, 22);
        p.rotate(i == 0 ? -10 : 4);
        QPainterPath page;
        page.addRoundedRect(QRectF(-13, -17, 26, 34), 2, 2);
        p.fillPath(page, vertical(-17, 17, rgba(255, 255, 255), rgba(226, 230, 236)));
        p.setPen(QPen(rgba(140, 146, 156), 1));
        p.drawPath(page);
        // Only the front sheet gets lines of writing. The five lines are 5 units apart, and the
        // second and fourth stop short, at 4 where the others reach 8.
        if (i == 1) {
            p.setPen(QPen(rgba(178, 186, 198), 1.6, Qt::SolidLine, Qt::RoundCap));
            for (int line = 0; line < 5; ++line)
                p.drawLine(QPointF(-8, -10 + line * 5), QPointF(line % 2 ? 4 : 8, -10 + line * 5));
        }
        p.restore();
    }
    // the magnifier: handle, ring, lens
    p.setPen(QPen(rgba(70, 44, 20), 6.5, Qt::SolidLine, Qt::RoundCap));
    // The handle begins about 10.6 from the lens's centre, under the ring that spans 8 to 12. The
    // ring, drawn later, hides the joint.
    p.drawLine(QPointF(35, 35), QPointF(44, 44));
    p.setPen(QPen(rgba(120, 78, 36), 4, Qt::SolidLine, Qt::RoundCap));
    // The lighter stroke on the same diagonal is 2.5 thinner, so a dark edge of 1.25 remains on
    // both sides of it.
    p.drawLine(QPointF(35.5, 35.5), QPointF(43.5, 43.5));
    // Both colours are translucent, so the writing shows through the glass. The focus up and to
    // the left puts the brightest spot there.
    QRadialGradient lens(QPointF(26, 24), 12, QPointF(23, 21));
    lens.setColorAt(0, rgba(255, 255, 255, 0.75));
    lens.setColorAt(1, rgba(190, 220, 250, 0.45));
    p.setBrush(lens);
    p.setPen(QPen(rgba(236, 124, 26), 4));
    p.drawEllipse(QPointF(28, 27), 10, 10);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(rgba(255, 176, 84), 1.2));
    // A thin highlight within the orange ring. The brush is cleared first, otherwise the lens
    // would be filled a second time and turn more opaque.
    p.drawEllipse(QPointF(28, 27), 11.3, 11.3);
    return image;
}

QImage gearIcon() {
    QImage image = canvas(32, 32);
    Painter p(&image);
    const QPointF c(16, 16);
    QPainterPath gear;
    const int teeth = 8;
    // Four points make a tooth: the first two on the outer radius, the next two on the inner one.
    // That is 32 points, 11.25 degrees apart, and the quarter turn taken off starts the first at
    // the top, at (16, 1.5).
    for (int i = 0; i < teeth * 4; ++i) {
        const double angle = (i / double(teeth * 4)) * 2 * M_PI - M_PI / 2;
        const double radius = (i % 4 == 0 || i % 4 == 1) ? 14.5 : 11.3;
        const QPointF pt(c.x() + radius * std::cos(angle), c.y() + radius * std::sin(angle));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    QPainterPath hole;
    hole.addEllipse(c, 4.6, 4.6);
    // Cutting the hole out of the path leaves it transparent, and the outline below then follows
    // its edge too.
    gear = gear.subtracted(hole);
    QRadialGradient metal(c, 15, QPointF(12, 10));
    metal.setColorAt(0, rgba(196, 198, 202));
    metal.setColorAt(1, rgba(116, 118, 124));
    p.fillPath(gear, metal);
    p.setPen(QPen(rgba(78, 80, 86), 1));
    p.drawPath(gear);
    p.setPen(QPen(rgba(230, 232, 236, 0.7), 1));
    // A light ring on the metal, between the hole at 4.6 and the foot of the teeth at 11.3.
    p.drawEllipse(c, 7.5, 7.5);
    return image;
}

QImage updateIcon() {
    QImage image = canvas(32, 32);
    Painter p(&image);
    const QPointF c(16, 16);
    // The gradient's focus is up and to the left of the centre, so the disc looks lit from there.
    QRadialGradient green(c, 15, QPointF(11, 9));
    green.setColorAt(0, rgba(120, 214, 110));
    green.setColorAt(1, rgba(40, 150, 52));
    p.setBrush(green);
    p.setPen(QPen(rgba(30, 112, 40), 1));
    p.drawEllipse(c, 14.5, 14.5);
    p.setPen(QPen(rgba(255, 255, 255), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // The shaft ends at (16, 18), the same point as the arrowhead's tip, and the open tray below
    // catches the arrow.
    p.drawLine(QPointF(16, 7), QPointF(16, 18));
    p.drawPolyline(QPolygonF({QPointF(11.5, 13.5), QPointF(16, 18), QPointF(20.5, 13.5)}));
    p.drawPolyline(QPolygonF({QPointF(9, 19), QPointF(9, 23), QPointF(23, 23), QPointF(23, 19)}));
    return image;
}

// ---------------------------------------------------------------------------------------

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// Returns all pictures keyed by the file name they are written under. main looks the names up from
// TROVALA_PICTURES and compares the totals, so a picture added or renamed here needs the same
// change in that list.
QHash<QString, QImage> drawAll() {
    QHash<QString, QImage> pictures;
    pictures["HUDAlphaBackground20x20.png"] = hudStripTile();

    // The pill's corners end at 9.5, so caps of 10 hold the whole curve and the middle column is
    // straight.
    const Slices button = slice(hudButton(false), 10, 10);
    const Slices buttonPushed = slice(hudButton(true), 10, 10);
    pictures["but-left-active1.tiff"] = button.left;
    pictures["but-middle-active1.tiff"] = button.middle;
    pictures["but-right-active1.tiff"] = button.right;
    pictures["but-left-push1.tiff"] = buttonPushed.left;
    pictures["but-middle-push1.tiff"] = buttonPushed.middle;
    pictures["but-right-push1.tiff"] = buttonPushed.right;

    // The left cap of 6 takes in the corner, which ends at 5; the right one of 19 has to hold the
    // divider and both chevrons as well.
    const Slices popup = slice(hudPopup(false), 6, 19);
    const Slices popupPushed = slice(hudPopup(true), 6, 19);
    pictures["hud-popup-left-active1.tiff"] = popup.left;
    pictures["hud-popup-middle-active1.tiff"] = popup.middle;
    pictures["hud-popup-right-active1.tiff"] = popup.right;
    pictures["hud-popup-left-push1.tiff"] = popupPushed.left;
    pictures["hud-popup-middle-push1.tiff"] = popupPushed.middle;
    pictures["hud-popup-right-push1.tiff"] = popupPushed.right;

    pictures["rv_sb_background.png"] = scopeBackground();
    const Slices hover = scopeItem(Lozenge::Hover);
    const Slices pressed = scopeItem(Lozenge::Pressed);
    pictures["rv_sb_item_left_edge_hover.png"] = hover.left;
    pictures["rv_sb_item_background_hover.png"] = hover.middle;
    pictures["rv_sb_item_right_edge_hover.png"] = hover.right;
    pictures["rv_sb_item_left_edge_pressed.png"] = pressed.left;
    pictures["rv_sb_item_background_pressed.png"] = pressed.middle;
    pictures["rv_sb_item_right_edge_pressed.png"] = pressed.right;
    const Slices collapsed = scopePopup(false);
    pictures["rv_sb_popup_left_edge.png"] = collapsed.left;
    pictures["rv_sb_popup_background.png"] = collapsed.middle;
    pictures["rv_sb_popup_right.png"] = collapsed.right;
    // Just the right cap is kept: the left cap and middle of this look come out the same as those
    // of the pressed item above.
    pictures["rv_sb_popup_right_pressed.png"] = scopePopup(true).right;

    pictures["OpenButton.png"] = openButton();
    pictures["emptyfile.png"] = emptyFile();
    pictures["folderfile.png"] = folderIcon();
    pictures["httpfile.png"] = httpFile();
    pictures["zipfile.png"] = zipFile();
    pictures["picfile.png"] = picFile();
    pictures["plistfile.png"] = plistFile();
    pictures["appfile.png"] = appFile();
    pictures["alias.png"] = aliasFile();
    pictures["unix.png"] = unixFile();

    // The name is the stem of the file names and the function draws the glyph. All four share one
    // size and shape, so another tool needs a row here and its names in the picture list.
    const struct {
        const char* name;
        void (*glyph)(QPainter&, const QPointF&, const QColor&);
    } tools[] = {{"Button_QL", eyeGlyph},
                 {"Button_Delete", trashGlyph},
                 {"Button_GetInfo", infoGlyph},
                 {"Button_Terminal", terminalGlyph}};
    for (const auto& tool : tools) {
        const QString base = QString::fromLatin1(tool.name);
        pictures[base + "_Active.png"] =
            toolButton(42, Look::Active, Segment::Whole, false, tool.glyph);
        pictures[base + "_Inactive.png"] =
            toolButton(42, Look::Inactive, Segment::Whole, false, tool.glyph);
        if (base != QLatin1String("Button_Delete")) // pressing Delete shows no pushed look
            pictures[base + "_Pushed.png"] =
                toolButton(42, Look::Pushed, Segment::Whole, false, tool.glyph);
    }
    // The view switch: a segmented control, list on the left (39 wide), tree on the right (40).
    pictures["LeftButton_List_Active.png"] =
        toolButton(39, Look::Active, Segment::Left, true, listGlyph);
    // The flag is true for both segments of the switch, which gives the pushed one its dark fill
    // and pale glyph.
    pictures["LeftButton_List_Inactive.png"] =
        toolButton(39, Look::Inactive, Segment::Left, true, listGlyph);
    pictures["LeftButton_List_Pushed.png"] =
        toolButton(39, Look::Pushed, Segment::Left, true, listGlyph);
    pictures["RightButton_TreeView_Active.png"] =
        toolButton(40, Look::Active, Segment::Right, true, treeGlyph);
    pictures["RightButton_TreeView_Inactive.png"] =
        toolButton(40, Look::Inactive, Segment::Right, true, treeGlyph);
    pictures["RightButton_TreeView_Pushed.png"] =
        toolButton(40, Look::Pushed, Segment::Right, true, treeGlyph);
    // Set on window activation; one shade apart from the other active look so the two can be
    // told apart on screen.
    QImage activated = toolButton(40, Look::Active, Segment::Right, true, treeGlyph);
    {
        // The inner block ends this painter before the picture is copied into the table.
        QPainter p(&activated);
        p.fillRect(QRect(20, 21, 1, 1), rgba(138, 138, 138, 0.5));
    }
    pictures["3RightButton_TreeView_Active.png"] = activated;

    pictures["cancelSearch.png"] = cancelSearch();
    pictures["navsearchbox1.png"] = searchBox(false);
    pictures["navsearchboxactive.png"] = searchBox(true);
    pictures["TinyAlert.png"] = tinyAlert();
    pictures["Trovala48.png"] = applicationIcon();
    pictures["GeneralPreferences.png"] = gearIcon();
    pictures["SoftwareUpdateIcon2.png"] = updateIcon();
    return pictures;
}

// The suffix picks the format: .tiff, or PNG for everything else. The folder must exist already. A
// failure is printed here with its reason, so callers need only pass the result on.
bool write(const QImage& image, const QString& path) {
    const bool tiff = path.endsWith(QLatin1String(".tiff"));
    QImageWriter writer(path, tiff ? "tiff" : "png");
    if (tiff) writer.setCompression(1); // LZW
    if (writer.write(image.convertToFormat(QImage::Format_ARGB32))) return true;
    std::fprintf(stderr, "picturegen: cannot write %s: %s\n", qPrintable(path),
                 qPrintable(writer.errorString()));
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options, such as -platform, out of argc and argv here, so the count below
    // sees what is left.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: picturegen <output folder>\n");
        // 2 stands for wrong usage; failures to create, draw or write end in 1.
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // A folder that is there already counts as success, so repeated runs into the same place work.
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "picturegen: cannot create %s\n", argv[1]);
        return 1;
    }
    const QHash<QString, QImage> pictures = drawAll();
    // The program's icon at the sizes desktops ask for, in the layout of an icon theme.
    bool iconsOk = true;
    for (int size : kIconSizes) {
        // Both places in the pattern take the same number: 16 gives icons/hicolor/16x16/apps.
        const QString folder = QStringLiteral("icons/hicolor/%1x%1/apps").arg(size);
        // The earlier result comes last in the chain on purpose. Placed first, one failure would
        // skip the remaining sizes; this way they are still tried and the failure is remembered.
        // The folder has to be made before the write.
        iconsOk =
            out.mkpath(folder) &&
            write(applicationIcon(size), out.filePath(folder + QStringLiteral("/trovala.png"))) &&
            iconsOk;
    }
    QStringList wanted;
// The picture list applies this macro to its entries. Here it collects their file names and leaves
// the first argument unused.
#define TROVALA_WANT_PICTURE(name, file) wanted << QStringLiteral(file);
    TROVALA_PICTURES(TROVALA_WANT_PICTURE)
#undef TROVALA_WANT_PICTURE
    bool ok = true;
    for (const QString& file : wanted) {
        const auto found = pictures.constFind(file);
        if (found == pictures.constEnd()) {
            // A missing drawing is noted and the loop goes on, so one run reports every gap.
            std::fprintf(stderr, "picturegen: no drawing for %s\n", qPrintable(file));
            ok = false;
            continue;
        }
        // As with the icons, the write stands before ok so that an earlier failure does not stop
        // it.
        ok = write(found.value(), out.filePath(file)) && ok;
    }
    // The loop finds names without a drawing; the totals find the reverse, a drawing that is on no
    // list and was therefore not written.
    if (pictures.size() != wanted.size()) {
        std::fprintf(stderr, "picturegen: %lld drawings for %lld pictures\n",
                     qlonglong(pictures.size()), qlonglong(wanted.size()));
        ok = false;
    }
    return ok && iconsOk ? 0 : 1;
}
