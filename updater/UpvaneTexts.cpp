#include "updater/UpvaneTexts.h"

#include "app/Translations.h"

namespace updater {

QString keyedText(const char* key, const char* english, const QString& lang) {
    return Translations::lookup(QString::fromUtf8(key), QString::fromUtf8(english), lang);
}

QString forDisplay(QString text) {
    // Stored texts keep the carriage return between sentences; labels break only at "\n".
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

} // namespace updater
