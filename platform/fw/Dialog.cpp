/*
 * Shows a MessageDialog through a QMessageBox, or hands it to the driver when one is set. Buttons
 * are identified by address: ShowModal returns a pointer to one of the dialog's own three button
 * fields, so the result is valid only as long as the dialog object. MsgBox goes through the same
 * path.
 */
#include "platform/fw/Dialog.h"

#include "platform/fw/Stacking.h"

#include <QMessageBox>
#include <QPushButton>

namespace fw {

namespace {

DialogDriver& driver() {
    static DialogDriver d;
    return d;
}

// IconKind is a plain int, so NoIcon (-1) and values outside the enum both end at the default.
QMessageBox::Icon toQtIcon(int icon) {
    switch (icon) {
    case MessageDialog::Note:
        return QMessageBox::Information;
    case MessageDialog::Caution:
        return QMessageBox::Warning;
    case MessageDialog::Stop:
        return QMessageBox::Critical;
    case MessageDialog::Question:
        return QMessageBox::Question;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

MessageDialog::MessageDialog() {
    ActionButton.Caption = QStringLiteral("OK");
    ActionButton.Default = true;
    CancelButton.Caption = QStringLiteral("Cancel");
    CancelButton.Visible = false;
    CancelButton.Cancel = true;
    AlternateActionButton.Visible = false;
}

MessageDialogButton* MessageDialog::ShowModal() {
    if (driver()) {
        const MessageDialogButton* pressed = driver()(*this);
        // Only the addresses of this dialog's buttons are accepted; nullptr or a foreign pointer
        // counts as dismissed.
        if (pressed == &ActionButton || pressed == &AlternateActionButton ||
            pressed == &CancelButton)
            return const_cast<MessageDialogButton*>(pressed);
        return &CancelButton;
    }

    // Over the window in front, so that it is never under the floating main window.
    QMessageBox box(toQtIcon(IconKind), Title, Message, QMessageBox::NoButton, frontWindow());
    box.setInformativeText(Explanation);
    // Otherwise Qt guesses the format, and a message containing tags could be shown as rich text.
    box.setTextFormat(Qt::PlainText);
    struct Entry {
        MessageDialogButton* button;
        QMessageBox::ButtonRole role;
    };
    const Entry entries[] = {{&ActionButton, QMessageBox::AcceptRole},
                             {&AlternateActionButton, QMessageBox::DestructiveRole},
                             {&CancelButton, QMessageBox::RejectRole}};
    QList<QPair<QAbstractButton*, MessageDialogButton*>> made;
    for (const Entry& e : entries) {
        // A hidden button is not created, so its Default and Cancel flags have no effect either.
        if (!e.button->Visible) continue;
        QPushButton* b = box.addButton(e.button->Caption, e.role);
        made.append({b, e.button});
        if (e.button->Default) box.setDefaultButton(b);
        if (e.button->Cancel) box.setEscapeButton(b);
    }
    box.exec();
    for (const auto& m : made) {
        if (box.clickedButton() == m.first) return m.second;
    }
    // Reached when no created button was clicked; CancelButton is returned even if it was hidden.
    return &CancelButton;
}

void MsgBox(const QString& message) {
    MessageDialog d;
    d.IconKind = MessageDialog::NoIcon;
    d.Message = message;
    d.ShowModal();
}

void setDialogDriver(DialogDriver d) {
    driver() = std::move(d);
}

} // namespace fw
