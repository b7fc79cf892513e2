#include "updater/WebGet.h"

#include "updater/UpdaterServices.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

namespace updater {

int socketCode(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        return CodeConnectionLost;
    case QNetworkReply::HostNotFoundError:
        return CodeHostNotFound;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time bound
        return CodeTimedOut;
    case QNetworkReply::TooManyRedirectsError:
        return CodeTooManyRedirects;
    case QNetworkReply::ProtocolUnknownError:
        return CodeNotWebAddress;
    default:
        return CodeOther;
    }
}

bool answered(const QNetworkReply* reply) {
    if (!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) return false;
    const int error = reply->error();
    // Errors 201-299 and 401-499 are HTTP statuses; the others mean the answer is not whole.
    return error == QNetworkReply::NoError || (error > 200 && error < 300) ||
           (error > 400 && error < 500);
}

bool isWebAddress(const QUrl& url) {
    return url.isValid() && !url.host().isEmpty() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QNetworkRequest webRequest(const QUrl& url) {
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setTransferTimeout(services().requestTimeoutMs);
    return r;
}

void endReply(QNetworkReply* reply, QObject* receiver) {
    reply->disconnect(receiver);
    reply->abort();
    reply->deleteLater();
}

WebGet* WebGet::start(QNetworkAccessManager* net, const QUrl& url, QObject* parent) {
    auto* get = new WebGet(net, parent);
    // The transfer time-out restarts with every byte; this bound does not.
    QTimer::singleShot(services().pageDeadlineMs, get, [get] { get->fail(CodeTimedOut); });
    get->request(url, 0);
    return get;
}

void WebGet::abandon() {
    m_done = true;
    if (m_reply) endReply(m_reply, this);
    disconnect();
    deleteLater();
}

void WebGet::fail(int code) {
    if (m_done) return;
    m_done = true;
    if (m_reply) endReply(m_reply, this);
    emit failed(code);
    disconnect();
    deleteLater();
}

void WebGet::request(const QUrl& url, int hop) {
    if (!isWebAddress(url)) {
        // Reported once the caller has its connections in place.
        QMetaObject::invokeMethod(
            this, [this] { fail(CodeNotWebAddress); }, Qt::QueuedConnection);
        return;
    }
    m_reply = m_net->get(webRequest(url));
    QNetworkReply* reply = m_reply;
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (reply->bytesAvailable() > kMaxPageSize) fail(CodeTooLarge);
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, url, hop] {
        reply->deleteLater();
        m_reply = nullptr;
        if (!answered(reply)) {
            fail(socketCode(reply->error()));
            return;
        }
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray location = reply->rawHeader("Location");
        if (code >= 300 && code < 400 && !location.isEmpty()) {
            if (hop >= kMaxRedirects) {
                fail(CodeTooManyRedirects);
                return;
            }
            request(url.resolved(QUrl::fromEncoded(location)), hop + 1);
            return;
        }
        m_done = true;
        emit pageReceived(url, code, reply->readAll());
        disconnect();
        deleteLater();
    });
}

} // namespace updater
