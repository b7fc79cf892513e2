// The date fields of the criteria rows: a click opens the calendar for the row.
#include "platform/datetime/DateValue.h"
#include "rows/Calendar.h"
#include "rows/RowHandlers.h"

namespace Rows {

bool ToSearchDate_MouseDown(int, int, int) {
    return true;
}

void ToSearchDate_MouseUp(int n, int, int) {
    if (n < 1 || n > 5) return;
    if (::Calendar* cal = win::Calendar()) cal->GetDate(DateValue::now(), n - 1);
}

} // namespace Rows
