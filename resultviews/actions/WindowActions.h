// The actions on the hits of one results window: open, reveal, Get Info, the terminal, the
// preview, the Trash with its warning, the permissions popup and the path bar. The program's
// top hands every results window one of these.
#pragma once

#include "results/ResultActions.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class MyPathControlMBS;
class MyPreviewPanel;
class WindowResults;
class node;

class WindowActions : public results::ResultActions {
public:
    explicit WindowActions(WindowResults& window);
    ~WindowActions() override;

    // The factory for every results window.
    static results::ActionsFactory factory();

    // Each selected hit of the page shown, one at a time in row order, each in its own guard:
    // a row whose item is gone or whose action fails is skipped without a word.
    // Opens each with its default application (a link opens its target).
    void launchOpen() override;
    // Shows each selected in the file manager (a link shows itself).
    void launchReveal() override;
    // The information window of each (a link's target).
    void launchGetInfo() override;
    // A terminal in the folder that holds each (a link's target's folder).
    void launchTerminal() override;
    // The preview window with the selected items (links resolved), when there are any.
    void launchQuickLook() override;
    // Moves the selected hits to the Trash after the warning (while it is wanted), refusing
    // rows that are no hits, items in a trash, volumes and items the user may not move; each
    // hit is checked as its turn comes, from the last row to the first, and moved at once. Only
    // the item a row showed goes: one replaced since stays. A folder goes before the hits in
    // it, which go along with it. Each moved hit's row, and every row inside a moved folder,
    // takes its place in the Trash; a hit that stayed keeps its row and is named in one
    // message; hits no longer there are named in another and their rows go. Then the window
    // lists again.
    void launchDelete() override;

    // One item, whatever is selected; nothing when it is not there. Opens it with its default
    // application (a link opens its target).
    void OpenItem(const QString& path) override;
    // Shows it selected in the file manager (a link shows itself).
    void Reveal(const QString& path) override;

    // Shows the permissions popup for the item at `path` (itself, not a link's target),
    // pointing at (x, y) in the window, y counted upward from the bottom edge. Nothing changes
    // when there is no item there.
    void ShowPermissions(int x, int y, const QString& path) override;
    // Fades the popup out, if one is shown.
    void HidePopup() override;
    // The path bar, made in `host`, showing the window's SelectedFolder.
    QWidget* infobar_GetView(QWidget* host) override;
    // Points the path bar at `folder` ("" empties it).
    void setSelectedFolder(const QString& folder) override;

    // Replaces the popup (the old one goes at once, without a fade) by one showing `text` in a
    // `width` x `height` text area, pointing at (x, y) as ShowPermissions says.
    void Showpopup(const QString& text, int x, int y, int width, int height);

    // The preview window's data source made by the last launchQuickLook, or nullptr.
    MyPreviewPanel* p() const { return m_p.get(); }

private:
    enum class TreeRule { FileOrPackage, AnyHit };
    // The paths of the selected rows that an action takes, in row order.
    QStringList scanRows(TreeRule rule) const;

    WindowResults& m_window;
    std::unique_ptr<MyPreviewPanel> m_p;
    QPointer<MyPathControlMBS> m_bar;
};
