#include "TestHttpServer.h"

#include <QTcpSocket>
#include <QTimer>

TestHttpServer::TestHttpServer() {
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                const QByteArray seen = socket->property("seen").toByteArray() + socket->readAll();
                socket->setProperty("seen", seen);
                const bool whole = seen.contains("\r\n\r\n");
                const QByteArray line = seen.left(seen.indexOf("\r\n"));
                if (!whole || socket->property("answered").toBool()) return;
                socket->setProperty("answered", true);
                answer(socket, line.split(' ').value(1));
            });
        }
    });
}

QString TestHttpServer::url(const QString& path) const {
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
}

void TestHttpServer::answer(QTcpSocket* socket, const QByteArray& path) {
    requests.append(path);
    const Route r = m_routes.value(path, Route{404, "not here", {}, Route::Answer});
    switch (r.how) {
    case Route::NeverAnswer:
        return;
    case Route::DropAtOnce:
        socket->abort();
        return;
    default:
        break;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + " X\r\nConnection: close\r\n";
    const bool midway = r.how == Route::DropMidway || r.how == Route::StallMidway;
    const qsizetype length = midway ? r.body.size() * 2 : r.body.size();
    if (r.announceLength) head += "Content-Length: " + QByteArray::number(length) + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    socket->write(head + "\r\n");
    if (r.how == Route::Trickle) {
        auto* drip = new QTimer(socket);
        connect(drip, &QTimer::timeout, socket,
                [socket, body = r.body, sent = qsizetype(0)]() mutable {
                    if (sent < body.size()) socket->write(body.mid(sent++, 1));
                });
        drip->start(50);
        return;
    }
    socket->write(midway ? r.body.left(r.body.size() / 2) : r.body);
    socket->flush();
    if (r.how == Route::StallMidway) return;
    if (r.how == Route::DropMidway) {
        socket->waitForBytesWritten(1000);
        socket->abort();
        return;
    }
    socket->disconnectFromHost();
}
