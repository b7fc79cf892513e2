// The permissions popup: a small translucent bubble over a results window whose arrow points
// at the clicked place, listing an item's owner, group, dates and access rights. Clicks pass
// through it; it fades out when taken away, also by Escape.
#pragma once

#include "platform/fw/TextFit.h"

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;
class QShortcut;

namespace platform::desktop {
struct ItemFacts;
}

// The popup's text for an item: owner and group, the three dates, and the access of the user,
// the group, everyone and the owner (one line each, separated by CR).
QString permissionsText(const platform::desktop::ItemFacts& facts);

// The three access words of the byte at `shift` in an access word: "read, " or "no read, ",
// "write, " or "no write, ", "search." or "no search.".
QString accessWords(quint32 accessWord, int shift);

// A date as the popup writes it: the short date, two blanks and the short time.
QString popupDateText(const QDateTime& date);

class PermissionsPopup : public QWidget, public fw::PaintsText {
    Q_OBJECT
    Q_PROPERTY(qreal alpha READ alpha WRITE setAlpha)
public:
    // Where the bubble lies from the point its arrow points at.
    enum Side { Below, Above, RightOf, LeftOf };

    // A bubble in `window` (a child of it, so it moves with it) showing `text` in a text area
    // of `textSize` (taller, or wider for a long word, where the text needs more at the
    // user's font), its arrow pointing at `point` (in `window`'s coordinates) from the first
    // side where it fits. Shown at once.
    PermissionsPopup(const QString& text, const QPoint& point, const QSize& textSize,
                     QWidget* window);

    QString text() const { return m_text; }
    Side side() const { return m_side; }
    QPoint point() const { return m_point; }

    // The bubble's opacity, 0.78 while shown.
    qreal alpha() const { return m_alpha; }
    void setAlpha(qreal a);

    // Fades the bubble out; it deletes itself once transparent. The animation, to step it.
    void fadeOut();
    QPropertyAnimation* fade() const { return m_fade; }

    // The bubble's size with a text area large enough for the whole text.
    QSize textRoomNeeded() const override;

    static constexpr int Distance = 10;
    static constexpr int ViewMargin = 4;
    static constexpr int BorderWidth = 3;
    static constexpr int CornerRadius = 8;
    static constexpr int ArrowBaseWidth = 20;
    static constexpr int ArrowHeight = 15;
    static constexpr qreal Alpha = 0.78;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect bodyRect() const;
    // The font the text is drawn with, and the room the whole text takes at `width`.
    QFont textFont() const;
    QSize textNeeds(int width) const;
    QString m_text;
    QPoint m_point;
    QSize m_textSize;
    Side m_side = Below;
    qreal m_alpha = Alpha;
    QPropertyAnimation* m_fade = nullptr;
    QShortcut* m_escape = nullptr;
    bool m_hiddenForInactive = false;
};
