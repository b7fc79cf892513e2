// The rules every translucent (HUD) pop-up shares: its rows kept in one text joined by
// carriage returns, the selected row as an index, the guarded ListIndex write, the open step,
// the painting from the pop-up skin, and the menu of rows placed beside a window.
#pragma once

#include "platform/fw/Canvas.h"
#include "platform/fw/TextFit.h"

#include <QString>
#include <QStringList>

#include <optional>

class HUDPopupCore : public fw::Canvas, public fw::PaintsText {
    Q_OBJECT
public:
    explicit HUDPopupCore(QWidget* parent = nullptr);

    // Plain stored values: writing them directly runs nothing and redraws nothing.
    // Pushed: paint the pushed pictures (true while the menu is open).
    bool Pushed = false;
    // All rows, joined by carriage returns.
    QString InitialValue;
    // The text shown; normally the selected row's.
    QString ActiveName;
    // The row count as last worked out.
    qint32 ListCount = 0;
    // True while a Change raised by a ListIndex write runs: further writes are dropped.
    bool IsActionEvent = false;

    // The selected row, 0-based; any value is stored unchecked.
    qint32 ListIndex() const { return m_listIndex; }
    // Dropped while IsActionEvent; otherwise stores the value, shows that row (the empty text
    // when out of range), asks for a redraw and raises Change, also for an unchanged value.
    void setListIndex(qint32 value);
    // The shown text (ActiveName).
    QString Text() const { return ActiveName; }

    // Appends one row; shows it when the popup had none. Raises nothing.
    virtual void AddRow(const QString& row);
    // Appends each row, then shows the selected row again. Raises nothing.
    virtual void AddRows(const QStringList& rows);
    // Empties the rows and writes 0 to ListIndex (which raises Change unless guarded).
    virtual void DeleteAllRows();

    // Shows the selected row and counts the rows; raises nothing.
    void Event_Open() override;

    // Rows, by the one rule: fields of InitialValue split at carriage returns; an empty text
    // has none, a trailing return makes an empty last row; out of range gives "".
    int rowCount() const;
    QString row(int n) const;

    // Room for the widest row unshortened, beside the arrow cap, and the text's line height.
    QSize textRoomNeeded() const override;

signals:
    void Change();

protected:
    // Steps 2 to 8 of the paint: pictures of the Pushed state, then the text.
    void paintPopup(QPainter& g);
    // The screen point where the menu opens: the anchor window's left and top, plus the
    // control's place in its own window, plus (2, 6).
    QPoint menuPoint() const;
    // Left and top of the window the menu is placed from; nothing to use the control's own.
    virtual std::optional<QPoint> menuOrigin() const = 0;
    // Menu and choice rules: a new menu of the rows with the selected one ticked; a choice
    // selects that very row (by position, so of two rows with one text the chosen one) and
    // raises Change without the guard.
    bool Event_MouseDown(int x, int y) override;
    // Appends one row to InitialValue.
    void joinRow(const QString& row);

    qint32 m_listIndex = 0;
};
