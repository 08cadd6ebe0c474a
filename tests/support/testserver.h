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

class QTcpSocket;

// A small HTTP server on 127.0.0.1 for tests of the web engine: fixed pages, pages held back
// until the test releases them, and a record of the paths asked for. Anything else is a 404.
class TestServer : public QObject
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
    };

    explicit TestServer(QObject *parent = nullptr);

    // On a free port of 127.0.0.1.
    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    // "127.0.0.1:port/path", as a user types it.
    QString address(const QString &path) const;
    QString url(const QString &path) const { return QStringLiteral("http://") + address(path); }

    void setPage(const QString &path, const Page &page) { m_pages.insert(path, page); }
    static QByteArray html(const QString &title, const QString &body = {});

    // Answers the requests held back for `path`, and from now on every request for it at once.
    void release(const QString &path);
    bool wasRequested(const QString &path) const { return m_requests.contains(path); }
    void forgetRequests() { m_requests.clear(); }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 refusedPort();

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    void respond(QTcpSocket *socket, const Page &page);
    void feedForever(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QString, Page> m_pages;
    QStringList m_requests;
    QList<QPair<QString, QPointer<QTcpSocket>>> m_held;
};
