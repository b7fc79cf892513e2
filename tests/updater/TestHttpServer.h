// A small HTTP server on 127.0.0.1 for the updater's tests: fixed answers per path, and the
// misbehaviours a real server shows (dropping the connection, never answering).
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QTcpServer>

struct Route {
    // DropMidway and StallMidway send half the body, then drop the connection or keep it silent.
    // Trickle sends the body a byte at a time, one every 50 ms: never a stall, never an end.
    enum How { Answer, DropAtOnce, DropMidway, StallMidway, NeverAnswer, Trickle };
    int status = 200;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    How how = Answer;
    bool announceLength = true; // a Content-Length header
};

class TestHttpServer : public QObject {
    Q_OBJECT
public:
    TestHttpServer();
    QString url(const QString& path) const;
    void route(const QByteArray& path, const Route& r) { m_routes[path] = r; }
    // Paths asked for, in order.
    QList<QByteArray> requests;

private:
    void answer(class QTcpSocket* socket, const QByteArray& path);
    QTcpServer m_server;
    QMap<QByteArray, Route> m_routes;
};
