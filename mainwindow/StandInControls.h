// Minimal stand-ins for the translucent pop-up and volume checklist of the main window: rows,
// the shown row and its change event, drawn plainly. The real controls replace them.
#pragma once

#include "platform/fw/Canvas.h"
#include "platform/fw/Menu.h"

#include <QString>

#include <memory>

namespace standin {

// A single-choice pop-up: rows in one CR-separated string.
class Popup : public fw::Canvas {
    Q_OBJECT
public:
    explicit Popup(QWidget* parent = nullptr);

    QString InitialValue; // the rows, separated by CR
    QString ActiveName;   // the text shown
    int ListCount = 0;
    bool IsActionEvent = false; // guard while a change is being raised

    // The row shown, exactly as last stored (no range check).
    int ListIndex() const { return mListIndex; }
    // Stores the row, shows its text ("" when there is none) and raises Change; does nothing
    // while a change is being raised.
    void setListIndex(int index);
    // Adds a row (the first also becomes the shown text); raises nothing, keeps the index.
    virtual void AddRow(const QString& text);
    // Removes every row and selects row 0.
    void DeleteAllRows();
    // Text of row `row` (from 0), or "".
    QString List(int row) const;

signals:
    void Change();

protected:
    void Event_Open() override;
    void Event_Paint(QPainter& g) override;

    int mListIndex = 0;
};

// The volume checklist: a pop-up whose item menu holds a tick per row; row 0 is its title.
class Checklist : public Popup {
    Q_OBJECT
public:
    explicit Checklist(QWidget* parent = nullptr);

    // One child per row: row 0 unticked, the others ticked. Made by the open step.
    std::unique_ptr<fw::MenuItem> MyMenu;

    // Adds the row and a ticked item for it.
    void AddRow(const QString& text) override;

protected:
    void Event_Open() override;
};

} // namespace standin
