#include "controls/scopebar/RvScopeBarStyle.h"

#include <QFontMetricsF>
#include <QGuiApplication>

namespace RvScopeBarStyle {

QFont font() {
    QFont f = QGuiApplication::font();
    f.setPixelSize(12);
    f.setBold(true);
    return f;
}

double SW(const QString& t) {
    if (t.isEmpty()) return 0.0;
    return QFontMetricsF(font()).horizontalAdvance(t);
}

} // namespace RvScopeBarStyle
