// One GET of a web address into memory: redirections (3xx with "Location") are followed up to a
// fixed number of hops and only to http and https addresses; the request fails when it stalls
// and when the whole of it, redirections included, outlasts the page deadline.
#pragma once

#include <QByteArray>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;

namespace updater {

// Most redirections one request follows.
constexpr int kMaxRedirects = 8;
// Largest page read into memory (feed, release notes, signature).
constexpr qint64 kMaxPageSize = 8 << 20;

// Socket error codes of our own, as they appear in log lines and failure messages.
enum SocketCode {
    CodeOther = 100,
    CodeConnectionLost = 102, // refused, or closed by the server
    CodeHostNotFound = 103,
    CodeTimedOut = 104,
    CodeTooManyRedirects = 110,
    CodeNotWebAddress = 111, // not http or https
    CodeTooLarge = 112,      // a page larger than kMaxPageSize
};
int socketCode(QNetworkReply::NetworkError error);

// True when the reply ended with an HTTP answer (whatever its status), false when the
// connection failed, dropped or timed out before the answer was whole.
bool answered(const QNetworkReply* reply);

// True for an http or https address with a host.
bool isWebAddress(const QUrl& url);

// A request carrying the time bound and manual redirection.
QNetworkRequest webRequest(const QUrl& url);

// Ends a reply that is not read on, at once, from any of its own steps too (its headers, its
// bytes): nothing more of it reaches `receiver`, and it is deleted once control is back in the
// event loop.
void endReply(QNetworkReply* reply, QObject* receiver);

class WebGet : public QObject {
    Q_OBJECT
public:
    // Starts the GET; the object deletes itself after its one signal.
    static WebGet* start(QNetworkAccessManager* net, const QUrl& url, QObject* parent);
    // Ends the request; no signal follows.
    void abandon();

signals:
    // An answer with an HTTP status (any status).
    void pageReceived(const QUrl& url, int status, const QByteArray& content);
    // No answer: the socket code.
    void failed(int code);

private:
    WebGet(QNetworkAccessManager* net, QObject* parent) : QObject(parent), m_net(net) {}
    void request(const QUrl& url, int hop);
    void fail(int code);
    QNetworkAccessManager* m_net;
    QPointer<QNetworkReply> m_reply;
    bool m_done = false; // its one signal is out (or the caller gave it up)
};

} // namespace updater
