// Shared measures of the scope bar: its one text style, text widths and the one rule that
// turns fractional positions into whole pixels, so widths, drawing and hit tests agree.
#pragma once

#include "platform/fw/Canvas.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace RvScopeBarStyle {

// Every sum holding a text width or a half becomes whole pixels once, by this one rule.
using fw::toPx;

// Gap before a title, an item button or a pop-up button.
constexpr int kGap = 5;
// Space between two groups; the separator line stands 10 px into it.
constexpr int kGroupSpace = 15;
constexpr int kSeparatorOffset = 10;
// Item and pop-up pictures: top in the bar, height, text baseline inside the picture.
constexpr int kButtonTop = 3;
constexpr int kButtonHeight = 20;
constexpr int kButtonBaseline = 14;
// Baseline of a group title in the bar.
constexpr int kTitleBaseline = 17;

inline const QColor kTopBorder{81, 81, 81};
inline const QColor kBottomBorder{191, 191, 191};
inline const QColor kGroupTitle{122, 122, 122};
inline const QColor kSeparator{146, 146, 146};
inline const QColor kLightText{253, 253, 253};
inline const QColor kDarkText{51, 51, 51};

// The default font at 12 pixels (the sizes are 72-dpi points), bold.
QFont font();
// Width of t in that font, fractional.
double SW(const QString& t);

} // namespace RvScopeBarStyle
