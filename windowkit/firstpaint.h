// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <functional>

class QObject;
class QWidget;

namespace windowkit {

// Runs `work` once, in a later pass of the event loop after `widget` has first been painted: the
// window is on screen and the user has yet to read it, so work done then is off the path of the
// click that leads on. The user's input that comes meanwhile waits for it, in order. Nothing
// runs once `context` is gone.
void afterFirstPaint(QWidget *widget, QObject *context, std::function<void()> work);

} // namespace windowkit
