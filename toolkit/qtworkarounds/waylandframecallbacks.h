// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>

#include <memory>

namespace tk {

// Qt 6.4's Wayland client hears the compositor's answer to a window's last frame on a thread of
// its own, and a window hidden or destroyed while that answer is being handled crashes the
// program (a use after free, or libwayland's assertion `proxy->refcount > 0`). On Wayland, the
// guard makes every window of the application, Qt's own dialogs and menus included, wait for that
// answer before it goes: at most one frame of the compositor, or 100 ms where none comes (a
// minimized window). Null elsewhere; the guard watches the application's windows as long as it
// lives.
std::unique_ptr<QObject> guardWaylandWindows();

} // namespace tk
