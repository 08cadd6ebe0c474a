// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "desktopsession.h"

// The private Wayland desktop that tests/wayland/session.sh runs the test in: its weston, whose
// test seat does what the user and the window manager do (a Wayland client cannot click into,
// place or close another client's windows), and its session bus. The program's windows carry
// no decoration of their own there, so that a window's points are those of its client area, as
// on the bare X server.
class WaylandSession : public DesktopSession
{
public:
    bool start(const QSize &screen) override;
    QString error() const override { return m_error; }
    void addTo(QProcessEnvironment &environment) const override;

    QList<WindowId> windowsTitled(const QString &title) const override;
    QSize size(WindowId window) const override;
    QRect geometry(WindowId window) const override;
    bool managesWindows() const override { return true; }
    bool isMaximized(WindowId window) const override;
    bool restore(WindowId) const override { return false; }
    void moveResize(WindowId window, const QPoint &position, const QSize &size) const override;
    bool click(WindowId window, const QPoint &point) const override;
    void requestClose(WindowId window) const override;
    QByteArray picture(WindowId window) const override;
    quint32 pixel(WindowId window, const QPoint &point) const override;

private:
    struct Window
    {
        WindowId id = 0;
        QRect geometry;
        QString title;
    };
    QList<Window> windows() const;
    // The seat's answer to one command; empty where it answered with an error or not at all.
    QString command(const QString &line) const;

    QString m_control;
    QString m_error;
};
