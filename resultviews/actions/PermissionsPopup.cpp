/*
 * Formats an item's dates, ownership and access rights as text and shows such text in a speech
 * bubble that points at an anchor in the window. The constructor does the layout once: it measures
 * the text, sizes the bubble around it, picks a side of the anchor and shows itself. Painting then
 * derives the body and the arrow from the chosen side and the stored text size, so measuring and
 * drawing must use the same font, line breaks and flags. The popup lives until it is faded out,
 * after which it deletes itself.
 */
#include "resultviews/actions/PermissionsPopup.h"

#include "platform/desktop/ItemFacts.h"
#include "platform/paths/PathBytes.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int kFadeMs = 250;

} // namespace

QString accessWords(quint32 accessWord, int shift) {
    // The shift brings one byte of the word down to the low end. A byte of 3 has bits 2 and 1 set
    // and reads "read, no write, search."
    const quint32 bits = accessWord >> shift & 0xff;
    QString words;
    words += (bits & 2) ? QStringLiteral("read, ") : QStringLiteral("no read, ");
    words += (bits & 4) ? QStringLiteral("write, ") : QStringLiteral("no write, ");
    words += (bits & 1) ? QStringLiteral("search.") : QStringLiteral("no search.");
    return words;
}

QString popupDateText(const QDateTime& date) {
    const QLocale locale;
    return locale.toString(date.date(), QLocale::ShortFormat) + QStringLiteral("  ") +
           locale.toString(date.time(), QLocale::ShortFormat);
}

QString permissionsText(const platform::desktop::ItemFacts& facts) {
    const QChar le = u'\n';
    const QChar cr = u'\r';
    const quint32 word = facts.accessWord();
    QString text;
    text += QStringLiteral("Owner: ") + facts.owner + QStringLiteral("           Group: ") +
            facts.group + le + le;
    // An item without a birth time shows its modification date here.
    text += QStringLiteral("Created on: ") + popupDateText(facts.created) + le;
    text += QStringLiteral("Modified on: ") + popupDateText(facts.modified) + le;
    text += QStringLiteral("Last Accessed: ") + popupDateText(facts.accessed) + le + le;
    // Each line takes its own byte of the word, and the shifts do not follow the order of the
    // lines. The carriage returns below count as line breaks too: textNeeds() and paintEvent()
    // turn them into newlines.
    text += QStringLiteral("User:        ") + accessWords(word, 24);
    text += cr + QStringLiteral("Group:     ") + accessWords(word, 8);
    text += cr + QStringLiteral("Everyone: ") + accessWords(word, 16);
    text += cr + QStringLiteral("Owner:     ") + accessWords(word, 0);
    return text;
}

PermissionsPopup::PermissionsPopup(const QString& text, const QPoint& point, const QSize& textSize,
                                   QWidget* window)
    : QWidget(window), m_text(text), m_point(point) {
    setObjectName(QStringLiteral("PermissionsPopup"));
    // At the user's font a line may not fit the text area's width: the area widens to the
    // longest line (as far as the window allows) rather than wrap it, as wrapped lines can
    // make the bubble taller than the window and lose its last lines.
    int width = textSize.width();
    // At so great a width nothing wraps, so the result is the width of the longest line.
    const int widest = textNeeds(QWIDGETSIZE_MAX / 2).width();
    if (widest > width) {
        // What the bubble needs beside its text: 10 points of view on each side, the view's
        // margins, the arrow and the gap to the anchor.
        const int chrome = 20 + 2 * ViewMargin + ArrowHeight + Distance;
        width = window ? std::max(width, std::min(widest, window->width() - chrome)) : widest;
    }
    // The requested size is a minimum. The height is measured at the final width, since a narrower
    // area wraps into more lines.
    m_textSize = QSize(width, textSize.height()).expandedTo(textNeeds(width));
    // Clicks go through the bubble to the window beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);

    const QSize view(m_textSize.width() + 20, m_textSize.height() + 20);
    const QSize body(view.width() + 2 * ViewMargin, view.height() + 2 * ViewMargin);
    // The arrow's strip is part of the widget, on the side facing the anchor. Below and to the
    // right the widget starts Distance from the point; above and to the left its origin must also
    // step back by the arrow and the body.
    const int reach = Distance + ArrowHeight;
    // The first side on which the whole bubble fits the window; below when none does.
    const QRect room = window ? window->rect() : QRect(QPoint(0, 0), body * 4);
    const struct {
        Side side;
        QRect rect;
    } sides[] = {
        {Below, QRect(point.x() - body.width() / 2, point.y() + Distance, body.width(),
                      body.height() + ArrowHeight)},
        {Above, QRect(point.x() - body.width() / 2, point.y() - reach - body.height(), body.width(),
                      body.height() + ArrowHeight)},
        {RightOf, QRect(point.x() + Distance, point.y() - body.height() / 2,
                        body.width() + ArrowHeight, body.height())},
        {LeftOf, QRect(point.x() - reach - body.width(), point.y() - body.height() / 2,
                       body.width() + ArrowHeight, body.height())},
    };
    // If no side fits, m_side is not set here and keeps its initial value, which has to agree with
    // this rectangle for the arrow to be drawn on the right edge.
    QRect chosen = sides[0].rect;
    bool fits = false;
    for (const auto& s : sides) {
        if (room.contains(s.rect)) {
            m_side = s.side;
            chosen = s.rect;
            fits = true;
            break;
        }
    }
    // A bubble widened for the user's font may fit below or above only when slid along that
    // edge; its arrow still points at the anchor.
    for (int i = 0; i < 2 && !fits; ++i) {
        QRect r = sides[i].rect;
        // Both candidates have the same width, so if one is too wide the other is as well. The
        // test also keeps the clamp's lower limit from passing its upper one.
        if (r.width() > room.width()) break;
        // In a room 400 wide, right() is 399, so a bubble 150 wide may start at 399 + 1 - 150 =
        // 250 at most; one starting at 300 moves to 250.
        r.moveLeft(std::clamp(r.left(), room.left(), room.right() + 1 - r.width()));
        if (room.contains(r)) {
            m_side = sides[i].side;
            chosen = r;
            fits = true;
        }
    }
    setGeometry(chosen);

    // It hides while another application is active and shows again when ours comes back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive) {
                    // Only a popup hidden by this handler comes back, not one that was hidden for
                    // some other reason.
                    if (m_hiddenForInactive) show();
                    m_hiddenForInactive = false;
                } else if (isVisible()) {
                    m_hiddenForInactive = true;
                    hide();
                }
            });
    // Escape in its window takes it away, as a click there does.
    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_escape->setContext(Qt::WindowShortcut);
    connect(m_escape, &QShortcut::activated, this, &PermissionsPopup::fadeOut);
    raise();
    show();
}

QFont PermissionsPopup::textFont() const {
    // Measuring and painting both take the font from here; a different size in one of them would
    // make the text overflow its area.
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    return small;
}

QSize PermissionsPopup::textNeeds(int width) const {
    QString shown = m_text;
    shown.replace(u'\r', u'\n');
    // The flags match those of drawText() in paintEvent(), so the lines wrap here as they will
    // when drawn. The height of 1 << 20 leaves room for any number of lines.
    return QFontMetrics(textFont())
        .boundingRect(QRect(0, 0, width, 1 << 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                      shown)
        .size();
}

QSize PermissionsPopup::textRoomNeeded() const {
    // Adds only what the text area lacks. An area of 200 x 100 whose text needs 180 x 130 is short
    // by (-20, 30), which becomes (0, 30), so the result is 30 taller and no narrower.
    return size() + (textNeeds(m_textSize.width()) - m_textSize).expandedTo(QSize(0, 0));
}

QRect PermissionsPopup::bodyRect() const {
    // Takes the arrow's strip off the edge that faces the anchor: a bubble below its anchor has
    // the arrow on top.
    QRect r = rect();
    switch (m_side) {
    case Below:
        return r.adjusted(0, ArrowHeight, 0, 0);
    case Above:
        return r.adjusted(0, 0, 0, -ArrowHeight);
    case RightOf:
        return r.adjusted(ArrowHeight, 0, 0, 0);
    case LeftOf:
        return r.adjusted(0, 0, -ArrowHeight, 0);
    }
    return r;
}

void PermissionsPopup::setAlpha(qreal a) {
    m_alpha = a;
    update();
}

void PermissionsPopup::fadeOut() {
    // A fade already running goes on; a second call would otherwise start another animation.
    if (m_fade) return;
    // While the bubble fades, Escape is free again for other uses in the window.
    m_escape->setEnabled(false);
    // The property is found by its name, so the string must match the declared one. The animation
    // is a child of the popup and is deleted with it.
    m_fade = new QPropertyAnimation(this, "alpha", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(m_alpha);
    m_fade->setEndValue(0.0);
    connect(m_fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    m_fade->start();
}

void PermissionsPopup::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    g.setOpacity(m_alpha);

    // A pen draws half its width to each side of the path, so the body shrinks by that half to
    // keep the border within its rectangle.
    const QRectF body =
        QRectF(bodyRect())
            .adjusted(BorderWidth / 2.0, BorderWidth / 2.0, -BorderWidth / 2.0, -BorderWidth / 2.0);
    QPainterPath bubble;
    bubble.addRoundedRect(body, CornerRadius, CornerRadius);
    // The arrow points at the anchor from the middle of the facing edge (the anchor may lie
    // off centre when the bubble was kept inside the window).
    const QPointF tip = QPointF(m_point - pos());
    // The tip above is the anchor in the popup's own coordinates: m_point and pos() are both
    // relative to the parent.
    QPolygonF arrow;
    const qreal half = ArrowBaseWidth / 2.0;
    switch (m_side) {
    case Below: {
        // Keeps the arrow's whole base on the straight part of the edge. With a body from 0 to
        // 200, a radius of 10 and a half base of 8, x stays within 18 and 182, so an anchor at 5
        // gives 18.
        const qreal x =
            qBound(body.left() + CornerRadius + half, tip.x(), body.right() - CornerRadius - half);
        // The base lies 1 point inside the body so that the two shapes overlap and can merge.
        arrow << QPointF(x - half, body.top() + 1) << QPointF(x, body.top() - ArrowHeight)
              << QPointF(x + half, body.top() + 1);
        break;
    }
    case Above: {
        const qreal x =
            qBound(body.left() + CornerRadius + half, tip.x(), body.right() - CornerRadius - half);
        arrow << QPointF(x - half, body.bottom() - 1) << QPointF(x, body.bottom() + ArrowHeight)
              << QPointF(x + half, body.bottom() - 1);
        break;
    }
    case RightOf: {
        const qreal y =
            qBound(body.top() + CornerRadius + half, tip.y(), body.bottom() - CornerRadius - half);
        arrow << QPointF(body.left() + 1, y - half) << QPointF(body.left() - ArrowHeight, y)
              << QPointF(body.left() + 1, y + half);
        break;
    }
    case LeftOf: {
        const qreal y =
            qBound(body.top() + CornerRadius + half, tip.y(), body.bottom() - CornerRadius - half);
        arrow << QPointF(body.right() - 1, y - half) << QPointF(body.right() + ArrowHeight, y)
              << QPointF(body.right() - 1, y + half);
        break;
    }
    }
    QPainterPath arrowPath;
    arrowPath.addPolygon(arrow);
    arrowPath.closeSubpath();
    // One merged outline gives one border; drawn separately, the body's border would cut across
    // the arrow's base.
    bubble = bubble.united(arrowPath);

    g.setPen(QPen(Qt::white, BorderWidth));
    g.setBrush(Qt::black);
    g.drawPath(bubble);

    // The text area sits 10 points into the view, the view ViewMargin into the bubble.
    const QRect textArea(bodyRect().topLeft() + QPoint(ViewMargin + 10, ViewMargin + 10),
                         m_textSize);
    QString shown = m_text;
    shown.replace(u'\r', u'\n');
    g.setFont(textFont());
    g.setPen(Qt::white);
    g.drawText(textArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, shown);
}
