// The file actions of a results window and the rest of its bottom bar, behind one interface:
// the window calls them, the program's top hands each window the real ones, tests their own.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
class WindowResults;

namespace results {

class ResultActions {
public:
    virtual ~ResultActions() = default;

    // Each acts on the selected rows of the page shown and does nothing when none is selected.
    virtual void launchOpen() = 0;
    virtual void launchReveal() = 0;
    virtual void launchGetInfo() = 0;
    virtual void launchTerminal() = 0;
    virtual void launchQuickLook() = 0;
    // Moves the selected items to the Trash and relists the window.
    virtual void launchDelete() = 0;
    // One item, whatever is selected: opened with its default application, or shown in the
    // file manager (a link stands for itself). Nothing happens when the item is not there.
    virtual void OpenItem(const QString& path) = 0;
    virtual void Reveal(const QString& path) = 0;
    // Shows the facts and rights of the item at `path` in the info popup, pointing at (x, y)
    // in the window (y counted upward from the bottom edge).
    virtual void ShowPermissions(int x, int y, const QString& path) = 0;
    // Closes the info popup if one is shown.
    virtual void HidePopup() = 0;
    // The bottom bar's path bar, made as a child of `host`; nullptr for none.
    virtual QWidget* infobar_GetView(QWidget* host) = 0;
    // Points the path bar at a folder (the empty text empties it).
    virtual void setSelectedFolder(const QString& folder) = 0;
};

// Makes the actions of one window; they live as long as the window.
using ActionsFactory = std::function<std::unique_ptr<ResultActions>(WindowResults& window)>;

// Actions that do nothing: a window opened before the real ones are wired.
class NoResultActions : public ResultActions {
public:
    void launchOpen() override {}
    void launchReveal() override {}
    void launchGetInfo() override {}
    void launchTerminal() override {}
    void launchQuickLook() override {}
    void launchDelete() override {}
    void OpenItem(const QString&) override {}
    void Reveal(const QString&) override {}
    void ShowPermissions(int, int, const QString&) override {}
    void HidePopup() override {}
    QWidget* infobar_GetView(QWidget*) override { return nullptr; }
    void setSelectedFolder(const QString&) override {}
};

} // namespace results
