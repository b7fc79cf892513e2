// The warning shown on a results window before its hits go to the Trash: the warning picture
// and text, a box that turns the warning off, and OK and Cancel.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class WarningSheet : public QDialog {
    Q_OBJECT
public:
    // A sheet of `window`, modal to it. Each request makes its own sheet, so two results
    // windows asking at once each get their own answer.
    explicit WarningSheet(QWidget* window);

    // Shows a new sheet on `window` and waits until it closes. True when the user cancelled:
    // Cancel, the close box, Escape, or a sheet that went away unanswered; false only for OK.
    static bool ask(QWidget* window);

    // The controls, in the order they are made.
    QLabel* Canvas1() const { return m_canvas1; }
    QLabel* WarningTop() const { return m_warningTop; }
    QCheckBox* WarningDisplayAgain() const { return m_displayAgain; }
    QPushButton* PushButton1() const { return m_ok; }
    QPushButton* PushButton2() const { return m_cancel; }

    bool cancelled() const { return m_cancelled; }

    // The box turns the warning off (ticked) or on again at once, whatever is pressed after.
    void WarningDisplayAgain_Action();
    // OK: the delete goes ahead.
    void PushButton1_Action();
    // Cancel.
    void PushButton2_Action();

    static constexpr int SheetWidth = 408;
    static constexpr int SheetHeight = 145;

protected:
    // Escape and the close box cancel.
    void reject() override;

private:
    void CreateControls();
    QLabel* m_canvas1 = nullptr;
    QLabel* m_warningTop = nullptr;
    QCheckBox* m_displayAgain = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled = true;
};
