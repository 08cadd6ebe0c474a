// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "forms/addresses.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace rq {

// A bad option, a missing value, or an address that may not be used.
inline constexpr int kUsageExitStatus = 2;

// What the command line and the settings files decide before any window opens.
struct StartOptions
{
    Addresses addresses;
    // Set where the run ends right here, opening no window: 0 after --help or --version,
    // kUsageExitStatus after a bad command line or settings value.
    std::optional<int> exitStatus;
    QString standardOutput;
    QString standardError;
};

// The settings files, the one that counts first: the user's, then the system's, as the XDG
// configuration directories ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS) name them now.
QStringList settingsFiles();

// The command line as main() got it, the program's name first. Each address comes from the
// first that names it: the command line, then `files` in order, then `builtIn`; the files are
// only read, never written. Nothing here needs a QCoreApplication or a display.
StartOptions startOptions(const QStringList &arguments, const QStringList &files,
                          const Addresses &builtIn);

} // namespace rq
