// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QProcessEnvironment;

// A private desktop for the real program, driven from outside as a user and a window manager
// would: find its windows by title, place and size them, click, ask them to close, look at them.
class DesktopSession
{
public:
    using WindowId = quint64;

    virtual ~DesktopSession() = default;

    // Gets the desktop ready; false (and a reason in error()) where it cannot.
    virtual bool start(const QSize &screen) = 0;
    virtual QString error() const = 0;
    // What a program needs to run on this desktop: its display, session bus and Qt platform.
    virtual void addTo(QProcessEnvironment &environment) const = 0;

    // The top-level windows on screen titled exactly `title`, oldest first.
    virtual QList<WindowId> windowsTitled(const QString &title) const = 0;
    virtual QSize size(WindowId window) const = 0;
    // Where the window's client area is on the screen.
    virtual QRect geometry(WindowId window) const = 0;
    // Whether a window manager (or compositor) places and sizes the windows.
    virtual bool managesWindows() const = 0;
    // As the window manager (or compositor) has it; false without one.
    virtual bool isMaximized(WindowId window) const = 0;
    // What the title bar's restore button asks of the window manager; false where the desktop
    // leaves that to the program itself (Wayland, where the program draws its title bars).
    virtual bool restore(WindowId window) const = 0;
    virtual void moveResize(WindowId window, const QPoint &position, const QSize &size) const = 0;
    // A left click at a point of the window, as from a real pointer.
    virtual bool click(WindowId window, const QPoint &point) const = 0;
    // What the window manager sends when the user closes the window.
    virtual void requestClose(WindowId window) const = 0;
    // Something that changes when the window's pixels change; and one pixel's colour.
    virtual QByteArray picture(WindowId window) const = 0;
    virtual quint32 pixel(WindowId window, const QPoint &point) const = 0; // 0xRRGGBB
};
