// The criteria rows' handlers that the main window binds to its row controls and fade timers:
// each main-window handler (Filter1_3_Change, faderRow2Down1_Action, ...) calls the one here
// with its row, button or timer number.
#pragma once

#include <QString>

class HUDTextField;

namespace Rows {

class RowsWindow;

// Each acts on the rows of window `w`, the window whose control raised the event.

// Kind switch of row n (Filter1_n_Change): refills the operator popup with the kind's
// operators, operator 0 selected, and shows the kind's value controls.
void Filter1_Change(RowsWindow* w, int n);

// Operator switch of row n (Filter2_n_Change): a date row shows the count and period unit for
// "Within last" and the date field for the other operators; other kinds are left alone.
void Filter2_Change(RowsWindow* w, int n);

// Key-down of a name, count or size field: Return or keypad Enter starts a search. Always
// false, so the field takes the key as usual.
bool ValueField_KeyDown(HUDTextField* field, const QString& key);

// Mouse-down of the date field of row n: claims the press (true).
bool ToSearchDate_MouseDown(int n, int x, int y);
// Mouse-up of the date field of row n: opens the calendar on the current month for row n.
void ToSearchDate_MouseUp(int n, int x, int y);

// Action of row button k (HUDButtonk_Action): adds or removes row k+1 (GlobalMethods::Row).
void HUDButton_Action(RowsWindow* w, int k);

// One tick of the fade timers: faderRowkUp (row k+1 in), faderRowkDown (row k+1 out in
// place), faderRowkDown1 (k = 2..4: row k+1 out as the last row, then the window shrinks).
void faderRowUp_Action(RowsWindow* w, int k);
void faderRowDown_Action(RowsWindow* w, int k);
void faderRowDown1_Action(RowsWindow* w, int k);
} // namespace Rows
