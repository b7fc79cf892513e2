// Colours that stay readable whatever the desktop's theme: the contrast between two colours,
// and the palette of a light surface that the program draws on its own (its lists, the bars
// of a results window) set against a theme that may be dark.
#pragma once

#include <QColor>
#include <QPalette>

namespace fw {

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white), as the web's
// accessibility guidelines measure it; body text wants 4.5 or more.
double contrastRatio(const QColor& a, const QColor& b);

// `theme` for a light surface: white base, light-grey alternate rows, black text, grey
// disabled and placeholder text; the theme's selection colours where they read against each
// other, else a blue selection with white text. Window, button and header colours stay the
// theme's.
QPalette lightSurfacePalette(const QPalette& theme);

} // namespace fw
