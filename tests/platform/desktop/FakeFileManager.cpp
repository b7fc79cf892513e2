/*
 * Exports an object on the session bus whose slots each add one line to a list. Calls arrive on
 * the object's own thread while the test reads the list from another, so a mutex guards it.
 * Teardown runs against the order of setup: the name goes first, then the object, the connection
 * and last the thread.
 */
#include "FakeFileManager.h"

#include "platform/desktop/FileManager.h"

#include <QDBusConnection>
#include <QMetaObject>

namespace {
const QString kConnection = QStringLiteral("trovala-test-filemanager");
}

QStringList FakeFileManagerObject::calls() const {
    QMutexLocker lock(&m_lock);
    return m_calls;
}

void FakeFileManagerObject::note(const char* method, const QStringList& uris,
                                 const QString& startupId) {
    QMutexLocker lock(&m_lock);
    m_calls.append(QString::fromLatin1(method) + u' ' + uris.join(u'|') + u' ' + startupId);
}

void FakeFileManagerObject::ShowFolders(const QStringList& uris, const QString& startupId) {
    note("ShowFolders", uris, startupId);
}
void FakeFileManagerObject::ShowItems(const QStringList& uris, const QString& startupId) {
    note("ShowItems", uris, startupId);
}
void FakeFileManagerObject::ShowItemProperties(const QStringList& uris, const QString& startupId) {
    note("ShowItemProperties", uris, startupId);
}

FakeFileManager::FakeFileManager() : m_object(new FakeFileManagerObject) {
    m_thread.start();
    // Moved before it is registered, so no call can be delivered on the constructing thread.
    m_object->moveToThread(&m_thread);
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, kConnection);
    if (!bus.isConnected()) return;
    // The object comes before the name, so a client that sees the name finds the object in place.
    m_ok = bus.registerObject(QString::fromLatin1(platform::desktop::kFileManagerPath), m_object,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QString::fromLatin1(platform::desktop::kFileManagerService));
}

FakeFileManager::~FakeFileManager() {
    {
        QDBusConnection bus(kConnection);
        bus.unregisterService(QString::fromLatin1(platform::desktop::kFileManagerService));
        bus.unregisterObject(QString::fromLatin1(platform::desktop::kFileManagerPath));
    }
    QDBusConnection::disconnectFromBus(kConnection);
    m_object->deleteLater(); // thread-safe: posts the deletion to the object's thread
    m_thread.quit();
    // Destroying a QThread that still runs aborts the program.
    m_thread.wait();
}
