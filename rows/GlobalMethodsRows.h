// Adding, removing and counting criteria rows: the row buttons' operation, the slides that
// move lower rows' values up, the fade-out of the last row, and the count the search reads.
#pragma once

#include <QtGlobal>

namespace GlobalMethods {

// The press on row button n (1..4): "+" adds row n+1 with a fade-in; any other caption removes
// row n+1, in place when it is the last shown row, else by sliding the rows under it up and
// fading out the last one. A row still fading out is first settled. Any other n changes
// nothing. Always true.
bool Row(qint32 n);

// Move the values of rows 5 (Slide2), 4..5 (Slide3) or 3..5 (Slide4) up one row: kind, then
// operator, name, date text, size text, size unit, count, period unit and the row's date.
// Always true.
bool Slide2();
bool Slide3();
bool Slide4();

// Starts the fade-out of the last shown row (5, 4 or 3) and gives the button on its line the
// caption "+"; the fade's end hides the row and shrinks the window. Always true.
bool RemoveLastRow();

// The number of the last criteria row whose kind popup is visible (a row fading out still
// counts), 0 when none is.
qint32 CountRows();

} // namespace GlobalMethods
