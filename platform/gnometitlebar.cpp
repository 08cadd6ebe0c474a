// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "gnometitlebar.h"

#include <QtGlobal>

#include <cstring>

namespace platform {

#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)

namespace {
bool platformOnCommandLine(int argc, const char *const *argv)
{
    // Qt takes its options with one dash or two.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

// As Qt 6.8 tells GNOME: by the desktop the session names, "GNOME" or one built on it
// ("ubuntu:GNOME").
bool onGnome()
{
    return qgetenv("XDG_CURRENT_DESKTOP").toLower().contains("gnome");
}

bool onWayland()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}
} // namespace

QByteArray platformOnGnomeWayland(int argc, const char *const *argv)
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || platformOnCommandLine(argc, argv))
        return {};
    if (!onGnome() || !onWayland() || qEnvironmentVariableIsEmpty("DISPLAY"))
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

#else

QByteArray platformOnGnomeWayland(int, const char *const *)
{
    return {};
}

#endif

void chooseGnomePlatform(int argc, const char *const *argv)
{
    const QByteArray platform = platformOnGnomeWayland(argc, argv);
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
}

} // namespace platform
