// Modal message boxes and message dialogs, all shown through one function so that tests can
// answer them without a person (setDialogDriver).
#pragma once

#include <QString>

#include <functional>

namespace fw {

// One button of a MessageDialog.
struct MessageDialogButton {
    QString Caption;
    bool Visible = true;
    bool Default = false;
    bool Cancel = false;
};

// A modal dialog with a message, an explanation and up to three buttons.
class MessageDialog {
public:
    enum Icon { NoIcon = -1, Note = 0, Caution = 1, Stop = 2, Question = 3 };

    MessageDialog();

    int IconKind = Note;
    QString Title;
    QString Message;
    QString Explanation;
    MessageDialogButton ActionButton;          // "OK", shown, default
    MessageDialogButton CancelButton;          // "Cancel", hidden
    MessageDialogButton AlternateActionButton; // hidden

    // Shows the dialog and waits; returns the button pressed, or &CancelButton when the
    // dialog was dismissed another way (Escape, window close).
    MessageDialogButton* ShowModal();
};

// Shows `message` in a modal box with one OK button and waits until it is closed.
void MsgBox(const QString& message);

// Test seam: while set, every MessageDialog::ShowModal and MsgBox calls the driver instead of
// showing a window; it returns the button to press (one of the dialog's own, or nullptr for
// "dismissed"). Pass an empty function to show real dialogs again.
using DialogDriver = std::function<const MessageDialogButton*(const MessageDialog&)>;
void setDialogDriver(DialogDriver driver);

} // namespace fw
