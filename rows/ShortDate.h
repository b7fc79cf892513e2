// The short date text that the criteria rows' date fields show.
#pragma once

#include <QString>

class DateValue;

// The day of `date` in the user's short date format.
QString shortDateText(const DateValue& date);
