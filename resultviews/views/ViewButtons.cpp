#include "resultviews/views/ViewButtons.h"

#include "app/GlobalProperties.h"
#include "app/ResourcePictures.h"
#include "platform/fw/Application.h"
#include "results/ResultModels.h"
#include "results/WindowResults.h"
#include "resultviews/views/ResultListView.h"
#include "resultviews/views/ResultTreeView.h"

#include <QPointer>

namespace resultviews {

ViewButtons::ViewButtons(WindowResults& window, ResultListView* list, ResultTreeView* tree)
    : m_window(window), m_list(list), m_tree(tree) {}

// The hit is carried by its display row: the same path, never merely the same name.
bool ViewButtons::ToolButtonMerge_MouseDown(int, int) {
    using namespace ResourcePictures;
    m_window.ToolButtonMerge1()->setBackdrop(LeftButton_List_Active(),
                                             QStringLiteral("LeftButton_List_Active"));
    m_window.ToolButtonMerge()->setBackdrop(RightButton_TreeView_Pushed(),
                                            QStringLiteral("RightButton_TreeView_Pushed"));
    m_window.setPagesValue(1);
    GlobalProperties::WindowPageSelector = true;
    // Shown now, so the tree is as unfolded as the listing left it (also in a hidden window).
    m_tree->unfoldIfPending();
    const QModelIndex from = m_list->firstSelected();
    if (!from.isValid()) return false;
    const qint32 hit = from.data(results::DisplayRowRole).toInt();
    const QModelIndex to = m_tree->shownRowOfDisplayRow(hit);
    if (to.isValid() && ResultView::pathOf(to) == ResultView::pathOf(from)) m_tree->selectOnly(to);
    return false;
}

bool ViewButtons::ToolButtonMerge1_MouseDown(int, int) {
    using namespace ResourcePictures;
    m_window.ToolButtonMerge1()->setBackdrop(LeftButton_List_Pushed(),
                                             QStringLiteral("LeftButton_List_Pushed"));
    m_window.ToolButtonMerge()->setBackdrop(RightButton_TreeView_Active1(),
                                            QStringLiteral("RightButton_TreeView_Active1"));
    m_window.setPagesValue(0);
    GlobalProperties::WindowPageSelector = false;
    const QModelIndex from = m_tree->firstSelected();
    if (!from.isValid()) return false;
    // Folders on the way are no hits and have no row in the list.
    const qint32 hit = from.data(results::DisplayRowRole).toInt();
    if (hit < 0) return false;
    const QModelIndex to = m_list->rowOfDisplayRow(hit);
    if (to.isValid() && ResultView::pathOf(to) == ResultView::pathOf(from)) m_list->selectOnly(to);
    return false;
}

bool ViewButtons::ToolButtonDelete_MouseDown(int, int) {
    using namespace ResourcePictures;
    // There is no pushed look: the same picture twice, with the pauses of a press.
    QPointer<WindowResults> window(&m_window);
    m_window.ToolButtonDelete()->setBackdrop(Button_Delete_Active(),
                                             QStringLiteral("Button_Delete_Active"));
    fw::DoEvents(20);
    if (!window) return false;
    m_window.ToolButtonDelete()->setBackdrop(Button_Delete_Active(),
                                             QStringLiteral("Button_Delete_Active"));
    fw::DoEvents(10);
    if (!window) return false;
    m_window.actions().launchDelete();
    return false;
}

} // namespace resultviews
