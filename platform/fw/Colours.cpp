/*
 * Measures how well two colours read against each other and uses that to adapt a theme's palette
 * to a light surface. Each colour is reduced to a luminance, and the ratio of two luminances
 * decides whether the theme's selection colours are kept.
 */
#include "platform/fw/Colours.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

double luminance(const QColor& c) {
    auto linear = [](double v) {
        // Undoes the sRGB curve, as channel values are not proportional to light: 128 of 255 comes
        // out near 0.216, not 0.5.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = c.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

// Below this a selected row's text is hard to read on its highlight.
constexpr double kSelectionContrast = 3.0;

} // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    // Ordering by max and min makes the argument order irrelevant; black and white give 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette lightSurfacePalette(const QPalette& theme) {
    QPalette p = theme;
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? QColor(128, 128, 128) : QColor(Qt::black);
        p.setColor(group, QPalette::Base, Qt::white);
        p.setColor(group, QPalette::AlternateBase, QColor(243, 243, 243));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::PlaceholderText, QColor(128, 128, 128));
        // Highlight and its text are replaced together, since a new colour beside an old one could
        // again read badly; the pair set here has a ratio of about 4.9.
        if (contrastRatio(theme.color(group, QPalette::Highlight),
                          theme.color(group, QPalette::HighlightedText)) < kSelectionContrast) {
            p.setColor(group, QPalette::Highlight, QColor(48, 112, 200));
            p.setColor(group, QPalette::HighlightedText, Qt::white);
        }
    }
    return p;
}

} // namespace fw
