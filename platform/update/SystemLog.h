// Lines in the system log (syslog), at the levels the updater names.
#pragma once

#include <QString>

namespace platform::update {

// Levels of the updater's lines: errors and notices.
enum LogLevel { LogError = 1003, LogNotice = 1005 };

// Writes `line` to the system log at `level`. The line is data, never a format; control
// characters in it become blanks.
void systemLog(int level, const QString& line);

} // namespace platform::update
