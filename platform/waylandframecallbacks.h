// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <memory>

namespace platform {

// Qt 6.4's Wayland client hears the compositor's answer to a window's last frame on a thread of
// its own, and frees that answer there without the lock that the window's own thread takes when
// it hides or destroys the window (QWaylandWindow's frame callback against its reset()): a window
// that goes while the answer is being handled crashes the program (a use after free, or
// libwayland's assertion `proxy->refcount > 0`). Qt 6.8's client (6.8.2 checked) handles the
// answer under that lock and drops one that comes for a window already reset, so this is for the
// releases before 6.5: Debian 12's Qt 6.4.2. tst_framecallbacks_wayland holds the answers back and
// closes windows inside them on any Qt.
//
// On Wayland, the guard makes every window of the application, Qt's own dialogs and menus
// included, wait for that answer before it goes: at most one frame of the compositor, or 100 ms
// where none comes (a minimized window). Null elsewhere, and on Qt releases without the fault;
// the guard watches the application's windows as long as it lives.
std::unique_ptr<QObject> guardWaylandWindows();

} // namespace platform
