// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QSize>

class QWidget;

namespace platform {

// Asks for a top-level about to be shown first to open maximized, and sees that the window
// manager does so and that the first restore gives it its design client size (deliberate
// behaviour opens-maximized). Call before show().
void openMaximized(QWidget *window, QSize designClientSize);

} // namespace platform
