#include "platform/fw/TextFit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <vector>

namespace fw {

namespace {

// Gap kept between a control that grows into free room and its neighbour on that side.
constexpr int kGap = 6;

QSize pushButtonNeed(const QPushButton* b) {
    // What the style's button takes around its caption, without the style's minimum width.
    const QFontMetrics fm(b->font());
    const QStyle* s = b->style();
    int width = fm.size(Qt::TextShowMnemonic, b->text()).width() +
                2 * (s->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                     s->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    if (!b->icon().isNull()) width += b->iconSize().width() + 4;
    return {width, fm.height()};
}

QSize labelNeed(const QLabel* l) {
    if (l->text().isEmpty() || !l->pixmap().isNull()) return {};
    if (l->wordWrap()) return {0, l->heightForWidth(l->width())};
    return l->sizeHint();
}

// The controls of `container` that its table places (no layout manages them).
QList<QWidget*> placedControls(QWidget* container) {
    QList<QWidget*> out;
    if (container->layout()) return out;
    for (QObject* o : container->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) out.append(w);
    return out;
}

bool rightAligned(const QWidget* w) {
    const auto* l = qobject_cast<const QLabel*>(w);
    return l && !l->wordWrap() && (l->alignment() & Qt::AlignRight);
}

// One axis of a rectangle: start and length, so both passes share one rule.
struct Span {
    int start, length;
    int end() const { return start + length; }
};

Span along(const QRect& r, Qt::Orientation o) {
    return o == Qt::Horizontal ? Span{r.x(), r.width()} : Span{r.y(), r.height()};
}
Span across(const QRect& r, Qt::Orientation o) {
    return along(r, o == Qt::Horizontal ? Qt::Vertical : Qt::Horizontal);
}
void setAlong(QRect& r, Qt::Orientation o, Span s) {
    if (o == Qt::Horizontal) {
        r.moveLeft(s.start);
        r.setWidth(s.length);
    } else {
        r.moveTop(s.start);
        r.setHeight(s.length);
    }
}
int needAlong(const QSize& need, Qt::Orientation o) {
    return o == Qt::Horizontal ? need.width() : need.height();
}

bool overlap(Span a, Span b) {
    return a.start < b.end() && b.start < a.end();
}

// The room after `edge` that control `i` can take without coming nearer than the gap to a
// control on its line, nor reaching past where the table's controls reach (its margin).
int freeRoomAfter(const std::vector<QRect>& rects, const std::vector<bool>& inside, size_t i,
                  int edge, Qt::Orientation o) {
    int reach = std::numeric_limits<int>::min();
    for (size_t j = 0; j < rects.size(); ++j)
        if (inside[j]) reach = std::max(reach, along(rects[j], o).end());
    // A control parked outside on purpose has no margin to keep.
    int room = inside[i] ? reach - edge : std::numeric_limits<int>::max();
    for (size_t j = 0; j < rects.size(); ++j) {
        if (j == i || !overlap(across(rects[j], o), across(rects[i], o))) continue;
        const Span other = along(rects[j], o);
        if (other.start >= edge) room = std::min(room, other.start - edge - kGap);
    }
    return room;
}

// One pass along one axis over the current rectangles; `inside` marks the controls that lay
// within the container.
void fitAlong(const QList<QWidget*>& controls, std::vector<QRect>& rects,
              const std::vector<bool>& inside, Qt::Orientation o) {
    int margin = std::numeric_limits<int>::max();
    for (size_t i = 0; i < rects.size(); ++i)
        if (inside[i]) margin = std::min(margin, along(rects[i], o).start);
    margin = std::max(0, margin);
    std::vector<size_t> order(rects.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return along(rects[a], o).start < along(rects[b], o).start;
    });
    for (size_t i : order) {
        Span s = along(rects[i], o);
        int lack = needAlong(textRoomNeeded(controls[qsizetype(i)]), o) - s.length;
        if (lack <= 0) continue;
        const bool labelColumn = o == Qt::Horizontal && rightAligned(controls[qsizetype(i)]);
        if (labelColumn) {
            // A label that ends at the control it names takes the free room on its left.
            int floor = margin;
            for (size_t j = 0; j < rects.size(); ++j) {
                if (j == i || !overlap(across(rects[j], o), across(rects[i], o))) continue;
                const Span other = along(rects[j], o);
                if (other.end() <= s.start) floor = std::max(floor, other.end() + kGap);
            }
            const int take = std::clamp(s.start - floor, 0, lack);
            s.start -= take;
            s.length += take;
            lack -= take;
        }
        const int edge = s.end();
        s.length += lack;
        setAlong(rects[i], o, s);
        if (lack == 0) continue;
        // Where the gap after it on its line holds the growth, nothing else moves; a
        // right-aligned label's end stays in its column with the others'.
        if (!labelColumn && lack <= freeRoomAfter(rects, inside, i, edge, o)) continue;
        for (size_t j = 0; j < rects.size(); ++j) {
            if (j == i) continue;
            Span other = along(rects[j], o);
            if (other.start >= edge)
                other.start += lack;
            else if (other.end() > edge)
                other.length += lack;
            else
                continue;
            setAlong(rects[j], o, other);
        }
    }
}

} // namespace

namespace {

QSize measure(const QWidget* w) {
    if (const auto* painted = dynamic_cast<const PaintsText*>(w)) return painted->textRoomNeeded();
    if (const auto* l = qobject_cast<const QLabel*>(w)) return labelNeed(l);
    if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
        if (b->text().isEmpty()) return {};
        if (const auto* push = qobject_cast<const QPushButton*>(w)) return pushButtonNeed(push);
        return {b->sizeHint().width(), QFontMetrics(b->font()).height()};
    }
    if (const auto* c = qobject_cast<const QComboBox*>(w)) {
        if (c->count() == 0) return {};
        return {c->sizeHint().width(), QFontMetrics(c->font()).height()};
    }
    if (const auto* e = qobject_cast<const QLineEdit*>(w))
        return {0, e->minimumSizeHint().height()};
    return {};
}

} // namespace

QSize textRoomNeeded(const QWidget* w) {
    return w ? measure(w).expandedTo(QSize(0, 0)) : QSize(0, 0);
}

QSize textShortfall(const QWidget* w) {
    const QSize need = textRoomNeeded(w);
    if (!w) return {};
    return {std::max(0, need.width() - w->width()), std::max(0, need.height() - w->height())};
}

QSize fitTexts(QWidget* container, QSize size) {
    if (!container) return QSize(0, 0);
    const QList<QWidget*> controls = placedControls(container);
    std::vector<QRect> rects;
    rects.reserve(size_t(controls.size()));
    for (QWidget* w : controls)
        rects.push_back(w->geometry());

    // Only what lay within the container counts for its margins; a control parked outside on
    // purpose does not make it grow.
    const QRect area(QPoint(0, 0), size.isValid() ? size : container->size());
    std::vector<bool> inside(rects.size());
    QRect reachBefore;
    for (size_t i = 0; i < rects.size(); ++i) {
        inside[i] = area.contains(rects[i]);
        if (inside[i]) reachBefore |= rects[i];
    }

    fitAlong(controls, rects, inside, Qt::Horizontal);
    fitAlong(controls, rects, inside, Qt::Vertical);

    QRect reachAfter;
    for (size_t i = 0; i < rects.size(); ++i) {
        QWidget* w = controls[qsizetype(i)];
        if (w->geometry() != rects[i]) w->setGeometry(rects[i]);
        if (inside[i]) reachAfter |= rects[i];
    }
    if (reachBefore.isNull()) return QSize(0, 0);
    return {std::max(0, reachAfter.right() - reachBefore.right()),
            std::max(0, reachAfter.bottom() - reachBefore.bottom())};
}

} // namespace fw
