// The Edit menu's commands for a widget that is not a text field: a results view that copies
// its selection, for one. The menu bar asks the focused widget through this interface.
#pragma once

class EditCommands {
public:
    enum class Command { Undo, Cut, Copy, Paste, Clear, SelectAll };

    virtual ~EditCommands() = default;
    // Whether the command would do something now; the menu item is enabled only then.
    virtual bool canEdit(Command command) const = 0;
    // Carries the command out; a command it cannot do now does nothing.
    virtual void edit(Command command) = 0;
};
