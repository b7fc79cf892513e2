// The volume checklist: a HUD pop-up whose menu is built once and kept; the ticks of its rows
// after the first (the title) are the volumes a search over all volumes covers. A press
// toggles the chosen row.
#pragma once

#include "controls/hud/HUDPopupCore.h"
#include "platform/fw/Menu.h"

#include <memory>

class HUDPopupMenuNew : public HUDPopupCore {
    Q_OBJECT
public:
    explicit HUDPopupMenuNew(QWidget* parent = nullptr);

    // The kept menu: child i is row i, its tick the row's tick; child 0, the title, is never
    // ticked. Built when the control opens.
    std::unique_ptr<fw::MenuItem> MyMenu;
    // Drawing transparency, 0 opaque to 100 invisible. Writing it does not redraw.
    qint32 Transparency = 0;

    // Builds MyMenu (every row ticked but the title), then the common open step.
    void Event_Open() override;
    // Appends a row and its ticked menu child. Before the open step only the row is kept;
    // the open step then builds its child.
    void AddRow(const QString& row) override;
    // The system never calls these two on the checklist; they keep MyMenu in step with the
    // rows all the same, so a reader never looks up a child that is not there.
    void AddRows(const QStringList& rows) override;
    void DeleteAllRows() override;

    // Whether row `row` is ticked; false for a row that does not exist. A search reads its own
    // copy of the ticks, never the control.
    bool RowTicked(qint32 row) const;

protected:
    void Event_Paint(QPainter& g) override;
    // Toggle rule: shows MyMenu; choosing a row after the title flips that very row's tick
    // and makes it ListIndex. Every choice raises Change, the title's too.
    bool Event_MouseDown(int x, int y) override;
    std::optional<QPoint> menuOrigin() const override;

private:
    void appendTicked(const QString& row);
};
