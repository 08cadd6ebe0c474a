// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>

#include <memory>

class QSslCertificate;
class QSslKey;
class QTcpSocket;

// The one loopback page server of the tests, the scripts and the benchmarks: a small HTTP server
// on 127.0.0.1 with fixed pages, pages held back until the test releases them, and a record of
// the requests. Anything else is a 404. It can speak TLS, with a certificate of the test's
// choosing. Outside a test's own process it runs as the program rosequill_pageserver
// (pageservermain.cpp).
class PageServer : public QObject
{
    Q_OBJECT

public:
    struct Page
    {
        int status = 200;
        QByteArray body;
        bool held = false;
        // Extra header lines, each ending in "\r\n" (a redirect's Location, say).
        QByteArray headers = {};
        // After the body, more of it for as long as the client reads: a page that never ends.
        bool endless = false;
        // Instead of an answer: the connection closed, or reset.
        enum class Cut
        {
            None,
            Close,
            Reset
        } cut = Cut::None;
    };

    explicit PageServer(QObject *parent = nullptr);

    // On a free port of 127.0.0.1.
    bool listen();
    // The same, over TLS with `certificate`.
    bool listenSecurely(const QSslCertificate &certificate, const QSslKey &key);
    quint16 port() const { return m_server->serverPort(); }
    // "127.0.0.1:port/path", as a user types it.
    QString address(const QString &path) const;
    QString url(const QString &path) const
    {
        return (m_secure ? QStringLiteral("https://") : QStringLiteral("http://")) + address(path);
    }

    void setPage(const QString &path, const Page &page) { m_pages.insert(path, page); }
    static QByteArray html(const QString &title, const QString &body = {});

    // Answers the requests held back for `path`, and from now on every request for it at once.
    void release(const QString &path);
    // Paths are those of the pages, without a query.
    bool wasRequested(const QString &path) const { return m_requests.contains(path); }
    int requestCount(const QString &path) const { return int(m_requests.count(path)); }
    // Every request's head, in order: its request line and header lines.
    const QList<QByteArray> &requestHeads() const { return m_heads; }
    // Every connection made, whether a request came on it or not (a connection opened ahead).
    int connectionCount() const { return m_connections; }
    void forgetRequests()
    {
        m_requests.clear();
        m_heads.clear();
        m_connections = 0;
    }

    // A port on 127.0.0.1 that refuses connections, the same for the whole process.
    static quint16 refusedPort();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Page &page);
    void feedForever(QTcpSocket *socket);

    std::unique_ptr<QTcpServer> m_server;
    bool m_secure = false;
    QHash<QString, Page> m_pages;
    QStringList m_requests;
    int m_connections = 0;
    QList<QByteArray> m_heads;
    QList<QPair<QString, QPointer<QTcpSocket>>> m_held;
};
