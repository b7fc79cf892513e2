#include "platform/desktop/FileManager.h"

#include "platform/desktop/FileUri.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

namespace platform::desktop {

namespace {

// Long enough for a file manager that the bus starts on demand, short enough that a hung one
// does not hold the window for long.
constexpr int kCallTimeoutMs = 5000;

class BusFileManager : public FileManager {
public:
    bool showItems(const QString& path) override { return call("ShowItems", path); }
    bool showItemProperties(const QString& path) override {
        return call("ShowItemProperties", path);
    }

private:
    // The path crosses as one URI argument; the startup id stays empty.
    static bool call(const char* method, const QString& path) {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(kFileManagerService), QString::fromLatin1(kFileManagerPath),
            QString::fromLatin1(kFileManagerInterface), QString::fromLatin1(method));
        message << QStringList{QString::fromLatin1(fileUri(path))} << QString();
        const QDBusMessage reply = bus.call(message, QDBus::Block, kCallTimeoutMs);
        return reply.type() == QDBusMessage::ReplyMessage;
    }
};

FileManager* g_replacement = nullptr;

} // namespace

FileManager& fileManager() {
    static BusFileManager real;
    return g_replacement ? *g_replacement : real;
}

void setFileManager(FileManager* replacement) {
    g_replacement = replacement;
}

} // namespace platform::desktop
