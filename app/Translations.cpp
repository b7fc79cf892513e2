/*
 * Finds a user-visible text by key in JSON language files under the Resources folder and falls
 * back to the built-in English. A request's language code is expanded into file names to try, and
 * the first file that loads answers it, either with its text or with the English default if the
 * key is absent. Loaded tables are kept in one cache behind a mutex, so a file is read on its
 * first request only. The accessors at the end are generated from the header's list and all go
 * through lookup.
 */
#include "app/Translations.h"

#include "platform/paths/AppPaths.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QStringList>

#include <memory>
#include <optional>

namespace Translations {

namespace {

using Table = QHash<QString, QString>;

// nullptr when the file is missing or malformed.
std::shared_ptr<const Table> readLanguageFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return nullptr;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // An array or plain value at the top level is refused like a syntax error, since texts are
    // found by key. A missing file returned above without a warning, because trying absent
    // language files is normal.
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("Translations: %s is not a JSON object of texts; ignored", qPrintable(path));
        return nullptr;
    }
    auto table = std::make_shared<Table>();
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Non-string values are skipped, so their keys get the English default.
        if (it.value().isString()) table->insert(it.key(), it.value().toString());
    }
    return table;
}

// Guards cache. The tables themselves are never changed once stored, so they are read without it.
QMutex cacheLock;
// Per file path, for the whole run: a key must give the same text every time it is asked.
QHash<QString, std::shared_ptr<const Table>> cache;

std::shared_ptr<const Table> languageTable(const QString& path) {
    // Held while the file is read too, so two threads asking for the same new file cannot both
    // load it.
    QMutexLocker locker(&cacheLock);
    const auto found = cache.constFind(path);
    if (found != cache.constEnd()) return found.value();
    std::shared_ptr<const Table> table = readLanguageFile(path);
    // A failed load is stored as nullptr as well, so a missing or malformed file is not tried
    // again during the run and its warning is not repeated.
    cache.insert(path, table);
    return table;
}

// A language code names a file, so it may hold no path characters.
bool isSafeCode(const QString& code) {
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9_@-]*$"));
    return pattern.match(code).hasMatch();
}

// "de-AT" tries "de-AT", "de_AT", then "de".
void addCandidates(const QString& code, QStringList& out) {
    // An empty code fails the pattern too, as it needs at least one character.
    if (!isSafeCode(code)) return;
    QString swapped = code;
    if (code.contains('-'))
        swapped.replace('-', '_');
    else
        swapped.replace('_', '-');
    // The part before the first separator: "de_AT" gives "de". For a plain "de" all three forms
    // are equal, and the check below keeps just one.
    const QString language = code.section(QRegularExpression(QStringLiteral("[-_@]")), 0, 0);
    for (const QString& c : {code, swapped, language}) {
        if (!c.isEmpty() && !out.contains(c)) out.append(c);
    }
}

QStringList candidateLanguages(const QString& lang) {
    QStringList out;
    if (!lang.isEmpty()) {
        // An explicit language never falls back to the user's own ones; if none of its files load,
        // the text is English.
        addCandidates(lang, out);
        return out;
    }
    // The user's language is taken once: a key must give the same text all through a run.
    static const QStringList current = [] {
        QStringList codes;
        for (const QString& code : QLocale::system().uiLanguages())
            addCandidates(code, codes);
        return codes;
    }();
    return current;
}

} // namespace

QString lookup(const QString& key, const QString& englishDefault, const QString& lang) {
    const QString resources = platform::paths::resourcesFolder();
    if (resources.isEmpty()) return englishDefault;
    // With only de.json present, "de-AT" passes over de-AT.json and de_AT.json and is answered by
    // de.json.
    for (const QString& code : candidateLanguages(lang)) {
        const std::shared_ptr<const Table> table = languageTable(
            resources + QStringLiteral("/translations/") + code + QStringLiteral(".json"));
        if (!table) continue;
        const auto found = table->constFind(key);
        // The search ends at the first table that loaded, even when it lacks the key; later
        // candidates are not asked.
        return found != table->constEnd() ? found.value() : englishDefault;
    }
    return englishDefault;
}

// The default for lang stands in the header's declaration alone, as C++ forbids repeating it here.
// QStringLiteral needs the key and English text to be string literals.
#define TROVALA_DEFINE_TRANSLATION(name, key, english)                                             \
    QString name(const QString& lang) {                                                            \
        return lookup(QStringLiteral(key), QStringLiteral(english), lang);                         \
    }
TROVALA_TRANSLATIONS(TROVALA_DEFINE_TRANSLATION)
#undef TROVALA_DEFINE_TRANSLATION

} // namespace Translations
