// Room for text at the user's font: what a control needs to show its whole text, and a table of
// controls placed in pixels grown where its texts need more room than the table gives.
#pragma once

#include <QSize>

class QWidget;

namespace fw {

// A control that paints its own caption says how much room the caption needs, measured with
// the font it paints with.
class PaintsText {
public:
    virtual ~PaintsText() = default;
    // The smallest width and height that show the whole caption; 0 on an axis the caption
    // does not limit.
    virtual QSize textRoomNeeded() const = 0;
};

// The smallest size that shows the whole text of `w` (labels, buttons, check boxes, combo
// boxes, one-line fields' font height, and PaintsText controls); 0 on an axis the text does not
// limit, (0, 0) for a control without text.
QSize textRoomNeeded(const QWidget* w);

// How much wider and taller `w` must be to show its whole text; never negative.
QSize textShortfall(const QWidget* w);

// Grows the controls placed directly in `container` (those no layout manages) whose text needs
// more room than they have: a control grows right by what its text lacks, into the gap before
// the next control on its line (keeping a small gap, and within where the table's controls
// reach) when the gap holds it; otherwise what lies right of its old right edge moves right by
// as much, while what spans that edge stretches (the columns of the table stay aligned). A
// right-aligned label first takes the free room on its left, and pushes for the rest. Likewise
// downwards for height (wrapped texts). Controls whose text fits keep their
// places, so at a font the table was made for nothing moves. `size` is the container's size
// as the table lays it out (its current size when not given: a window's content area has its
// size only once shown). Returns how much the controls that lay within that size now reach
// beyond where they reached, by which the container (or its window) should grow to keep its
// margins; (0, 0) when nothing grew.
QSize fitTexts(QWidget* container, QSize size = QSize());

} // namespace fw
