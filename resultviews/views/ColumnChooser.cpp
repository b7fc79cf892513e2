#include "resultviews/views/ColumnChooser.h"

#include "app/GlobalProperties.h"
#include "platform/fw/Menu.h"
#include "resultviews/views/ColumnWidths.h"
#include "resultviews/views/ResultView.h"

#include <array>

namespace resultviews {

namespace {

struct Entry {
    const char* text;
    int width; // the width a shown column gets back (the path's in percent)
};

// Entry k of the menu is column k + 1.
constexpr std::array<Entry, 5> kEntries{{{"Show Size", 60},
                                         {"Show Kind", 130},
                                         {"Show Creation", 120},
                                         {"Show Modification", 120},
                                         {"Show Path", 20}}};

} // namespace

ColumnChooser::ColumnChooser(ResultView* list, ResultView* tree) : m_list(list), m_tree(tree) {}

void ColumnChooser::headerCanvas_ConstructContextualMenu(fw::MenuItem& root) {
    // Each entry carries its column: a choice is known by it, whatever the caption says.
    for (int k = 1; k <= 5; ++k) {
        fw::MenuItem* item = root.Append(QLatin1String(kEntries[size_t(k - 1)].text), k);
        item->Checked = GlobalProperties::showColumn.value(k) != 0;
    }
}

void ColumnChooser::headerCanvas_ContextualMenuAction(const fw::MenuItem* item) {
    if (!item) return;
    bool ok = false;
    const int k = item->Tag.toInt(&ok);
    if (!ok || k < 1 || k > 5) return;
    QList<qint32>& show = GlobalProperties::showColumn;
    while (show.size() < 6)
        show << 0;
    show[k] = show[k] != 0 ? 0 : kEntries[size_t(k - 1)].width;
    m_list->setColumnWidthText(columnWidthText(show, 10));
    m_tree->setColumnWidthText(columnWidthText(show, 7));
}

} // namespace resultviews
