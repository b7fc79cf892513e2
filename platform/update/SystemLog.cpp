#include "platform/update/SystemLog.h"

#include <syslog.h>

namespace platform::update {

void systemLog(int level, const QString& line) {
    QByteArray text = line.toUtf8();
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    syslog(level == LogError ? LOG_ERR : LOG_NOTICE, "%s", text.constData());
}

} // namespace platform::update
