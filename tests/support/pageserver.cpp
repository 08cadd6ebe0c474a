// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "pageserver.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

// Serves fixed pages over loopback HTTP and closes the connection after an answer. A new
// connection is wired to onReadyRead(), which waits for a whole request head, records it and looks
// up its path. The page found there decides what follows: the connection is cut, the request is
// held, or respond() answers it and, for an endless page, hands the socket to feedForever().
// release() later sends held requests through the same respond(). Pages are looked up per request,
// so they can be set while the server runs.
PageServer::PageServer(QObject *parent) : QObject(parent), m_server(new QTcpServer) {}

bool PageServer::listen()
{
    // Connected here and not in the constructor, because listenSecurely() puts another server in
    // place first. Port 0 lets the system choose; port() and the addresses built from it are of
    // use only after this has succeeded.
    connect(m_server.get(), &QTcpServer::newConnection, this, &PageServer::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, 0);
}

bool PageServer::listenSecurely(const QSslCertificate &certificate, const QSslKey &key)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setLocalCertificate(certificate);
    configuration.setPrivateKey(key);
    server->setSslConfiguration(configuration);
    // The plain server is dropped before it ever listened. The swap has to come before listen(),
    // which connects to and opens whatever m_server then holds.
    m_server = std::move(server);
    m_secure = true;
    return listen();
}

QString PageServer::address(const QString &path) const
{
    // The path goes in last, so a "%20" in it is not taken for a place marker.
    return QStringLiteral("127.0.0.1:%1%2").arg(port()).arg(path);
}

QByteArray PageServer::html(const QString &title, const QString &body)
{
    const QString head =
        title.isEmpty() ? QString() : QStringLiteral("<title>%1</title>").arg(title);
    // Both arguments are filled in by one call, so a "%2" inside the title stays as it is. Title
    // and body go in as markup, without escaping.
    return QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">%1</head>"
                          "<body>%2</body></html>")
        .arg(head, body)
        .toUtf8();
}

void PageServer::release(const QString &path)
{
    m_pages[path].held = false;
    // The page is read now, not when the request came: a page set anew in the meantime is what the
    // waiting clients get. A path without a page has just been given an empty one with status 200.
    const Page page = m_pages.value(path);
    for (auto it = m_held.begin(); it != m_held.end();) {
        if (it->first == path) {
            // Sockets delete themselves after disconnecting, so the pointer is null where the
            // client has given up; the entry goes either way.
            if (it->second)
                respond(it->second, page);
            it = m_held.erase(it);
        } else {
            ++it;
        }
    }
}

quint16 PageServer::refusedPort()
{
    // Bound but not listening, for as long as the process runs: connections are refused, and
    // no other socket can take the port meanwhile, as any could once a probe had closed it (a
    // server of a test beside this one, or the engine's own connection to itself).
    static const quint16 port = [] {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The address still has port 0 here, so bind() picks a free one and getsockname() reads
        // back which.
        if (socket < 0 || ::bind(socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::getsockname(socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("no port to refuse connections on");
        return quint16(ntohs(address.sin_port));
    }();
    return port;
}

void PageServer::onNewConnection()
{
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void PageServer::onReadyRead(QTcpSocket *socket)
{
    // Read nothing until the whole head is there; GET requests have no body.
    const QByteArray head = socket->peek(socket->bytesAvailable());
    if (!head.contains("\r\n\r\n"))
        return;
    // Taking the bytes out keeps the next readyRead from finding the same head again.
    socket->readAll();
    m_heads << head.left(head.indexOf("\r\n\r\n"));
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QString target =
        requestLine.size() > 1 ? QString::fromUtf8(requestLine.at(1)) : QString();
    // A proxy is asked for whole addresses.
    const QString path = QUrl(target).path();
    m_requests << path;
    const auto page = m_pages.constFind(path);
    if (page != m_pages.cend() && page->cut == Page::Cut::Reset) {
        // Closed at once, without lingering: the system resets the connection.
        const linger now = {1, 0};
        ::setsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket->abort();
    } else if (page != m_pages.cend() && page->cut == Page::Cut::Close) {
        socket->disconnectFromHost();
    } else if (page == m_pages.cend()) {
        respond(socket, {404, html(QString(), QStringLiteral("Not found")), false});
    } else if (page->held) {
        // No answer yet: the socket stays open until release() is called for this path.
        m_held.append({path, socket});
    } else {
        respond(socket, *page);
    }
}

void PageServer::respond(QTcpSocket *socket, const Page &page)
{
    // A status outside these four is sent with the phrase of 404.
    const QByteArray reason = page.status == 200   ? "OK"
                              : page.status == 302 ? "Found"
                              : page.status == 401 ? "Unauthorized"
                              : page.status == 407 ? "Proxy Authentication Required"
                                                   : "Not Found";
    // Without a length the client reads until the connection closes, which is what keeps an
    // endless page loading. The length counts the bytes of the body, not its characters.
    const QByteArray length =
        page.endless ? QByteArray()
                     : "Content-Length: " + QByteArray::number(page.body.size()) + "\r\n";
    // The page's own headers run straight into the next line, which is why each must end in
    // "\r\n".
    socket->write("HTTP/1.1 " + QByteArray::number(page.status) + ' ' + reason +
                  "\r\nContent-Type: text/html; charset=utf-8\r\n" + length + page.headers +
                  "Cache-Control: no-store\r\nConnection: close\r\n\r\n" + page.body);
    if (page.endless)
        feedForever(socket);
    else
        socket->disconnectFromHost();
}

void PageServer::feedForever(QTcpSocket *socket)
{
    // A little at a time, and only what the client has taken: the test's memory stays flat.
    auto *feed = new QTimer(socket);
    // Timer and connection belong to the socket and end with it. A tick adds 16396 bytes: if
    // nothing is taken, four ticks queue 65584, and the fifth adds no more.
    connect(feed, &QTimer::timeout, socket, [socket] {
        if (socket->bytesToWrite() < 65536)
            socket->write(QByteArray(16384, ' ') + "<p>more</p>\n");
    });
    feed->start(10);
}
