// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>

namespace platform {

// GNOME's compositor leaves the title bars of Wayland windows to the programs. Qt before 6.7 has
// one title bar of its own for that, "bradient", which keeps a 3 px border on the left, right and
// bottom even when the window is maximized: the frame never fills the screen. Qt 6.8 (6.8.2
// checked) draws GNOME's own where the desktop says it is GNOME, with no border. So for the
// releases before 6.7 (Debian 12's Qt 6.4.2), on a GNOME Wayland session where X is at hand
// (GNOME's XWayland), the program starts as an X client, as Qt 5 did on GNOME: GNOME draws the
// title bar, and a maximized window fills the screen. A platform the user chose
// (QT_QPA_PLATFORM, -platform) stands; where X cannot be reached, Qt goes on to Wayland.
// tst_atspi_mutter measures the maximized frame on GNOME's compositor on every Qt.
//
// The platforms Qt is to try, for QT_QPA_PLATFORM, or empty where Qt chooses as it would: read
// from the environment and the command line as they are.
QByteArray platformOnGnomeWayland(int argc, const char *const *argv);

// Sets the platform of platformOnGnomeWayland(), if any. Before the application exists.
void chooseGnomePlatform(int argc, const char *const *argv);

} // namespace platform
