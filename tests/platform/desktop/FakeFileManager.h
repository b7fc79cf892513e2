// A FileManager1 service of the tests' own on the session bus: it answers on a thread of its
// own (so a blocking call from the test's thread gets through) and records every call.
#pragma once

#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

class FakeFileManagerObject : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    // Each call as "<method> <uri>|<uri>... <startup id>".
    QStringList calls() const;

public slots:
    void ShowFolders(const QStringList& uris, const QString& startupId);
    void ShowItems(const QStringList& uris, const QString& startupId);
    void ShowItemProperties(const QStringList& uris, const QString& startupId);

private:
    void note(const char* method, const QStringList& uris, const QString& startupId);
    mutable QMutex m_lock;
    QStringList m_calls;
};

// Owns the service's name while it lives; ok() once the bus has given it the name.
class FakeFileManager {
public:
    FakeFileManager();
    ~FakeFileManager();
    bool ok() const { return m_ok; }
    QStringList calls() const { return m_object->calls(); }

private:
    QThread m_thread;
    FakeFileManagerObject* m_object;
    bool m_ok = false;
};
