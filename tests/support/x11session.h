// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QString>

#include <memory>

// A private desktop: an X server (Xvfb, no window manager) with a D-Bus session bus, as a
// desktop has (without one, Qt programs start dbus-launch, which outlives them), and a client
// of the server that does what a user and a window manager would: finds windows by title, moves and
// sizes them, clicks (through xdotool, so the events come as from a real pointer) and asks windows
// to close as a window manager's close button does (WM_DELETE_WINDOW). Xlib stays inside the .cpp:
// its macros clash with Qt's.
class X11Session
{
public:
    using WindowId = unsigned long;

    X11Session();
    ~X11Session();
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Starts the servers; false (and a reason in error()) where it cannot.
    bool start(const QSize &screen);
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }
    QString error() const { return m_error; }

    // The top-level windows on screen titled exactly `title`, oldest first.
    QList<WindowId> windowsTitled(const QString &title) const;
    QSize size(WindowId window) const;
    void moveResize(WindowId window, const QPoint &position, const QSize &size) const;
    // A left click at a point of the window, through the server's test extension.
    bool click(WindowId window, const QPoint &point) const;
    // What a window manager sends when the user closes the window.
    void requestClose(WindowId window) const;
    // The window's pixels, to tell when it changes; and one pixel's colour.
    QByteArray picture(WindowId window) const;
    quint32 pixel(WindowId window, const QPoint &point) const; // 0xRRGGBB

private:
    struct Client;
    QProcess m_server;
    QProcess m_bus;
    QString m_display;
    QString m_busAddress;
    QString m_error;
    std::unique_ptr<Client> m_client;
};
