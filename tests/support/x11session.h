// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "desktopsession.h"

#include <QProcess>

#include <memory>

// A private desktop: an X server (Xvfb) with a D-Bus session bus, as a desktop has (without one, Qt
// programs start dbus-launch, which outlives them), started by scripts/x11-session as for every X11
// test, script and benchmark; and a client of the server that does what a user and a window manager
// would: finds windows by title, moves and sizes them, clicks (through xdotool, so the events come
// as from a real pointer) and asks windows to close as a window manager's close button does
// (WM_DELETE_WINDOW). With a window manager (Debian's openbox or GNOME's mutter), that manages the
// windows as on a desktop: it places, frames and maximizes them, and restores them on request. Xlib
// stays inside the .cpp: its macros clash with Qt's.
class X11Session : public DesktopSession
{
public:
    enum class WindowManager
    {
        Absent,
        Openbox,
        Mutter // GNOME's, as the X11 window manager
    };

    explicit X11Session(WindowManager windowManager = WindowManager::Absent);
    ~X11Session() override;
    X11Session(const X11Session &) = delete;
    X11Session &operator=(const X11Session &) = delete;

    // Starts the servers.
    bool start(const QSize &screen) override;
    QString display() const { return m_display; }
    QString busAddress() const { return m_busAddress; }
    QString error() const override { return m_error; }
    void addTo(QProcessEnvironment &environment) const override;

    QList<WindowId> windowsTitled(const QString &title) const override;
    QSize size(WindowId window) const override;
    QRect geometry(WindowId window) const override;
    bool managesWindows() const override { return m_windowManager != WindowManager::Absent; }
    // _NET_WM_STATE, both ways.
    bool isMaximized(WindowId window) const override;
    bool restore(WindowId window) const override;
    void moveResize(WindowId window, const QPoint &position, const QSize &size) const override;
    // Through the server's test extension.
    bool click(WindowId window, const QPoint &point) const override;
    // WM_DELETE_WINDOW.
    void requestClose(WindowId window) const override;
    // The window's pixels.
    QByteArray picture(WindowId window) const override;
    quint32 pixel(WindowId window, const QPoint &point) const override;

private:
    struct Client;
    QList<WindowId> topLevels() const;

    const WindowManager m_windowManager;
    QProcess m_session;
    QString m_display;
    QString m_busAddress;
    QString m_error;
    std::unique_ptr<Client> m_client;
};
