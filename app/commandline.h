// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "forms/addresses.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// A bad option, a missing value, or an address that may not be used.
inline constexpr int kUsageExitStatus = 2;

// Where the run ends before any window opens: what it prints, and its status (0 after --help,
// --help-all or --version, kUsageExitStatus after a bad command line or settings value).
struct Ending
{
    int status = 0;
    QString standardOutput;
    QString standardError;
};

// What the command line and the settings files decide before any window opens.
struct StartOptions
{
    forms::Addresses addresses;
    std::optional<Ending> ending; // set where the run ends right here
};

// The settings files, the one that counts first: the user's, then the system's, as the XDG
// configuration directories ($XDG_CONFIG_HOME, $XDG_CONFIG_DIRS) name them now.
QStringList settingsFiles();

// The command line is read twice, since only the application knows Qt's options and the
// application needs a display.

// First, as main() got it (the program's name first), before the application: --help and
// --version, a missing value of ours, and the addresses. Each address comes from the first that
// names it: the command line, then `files` in order, then `builtIn`; the files are only read,
// never written. An option or argument that is not ours is left for the second reading.
StartOptions startOptions(const QStringList &arguments, const QStringList &files,
                          const forms::Addresses &builtIn);

// Then what the application has left of it once it took out Qt's options and the platform's
// (QCoreApplication::arguments()): anything not ours is a bad command line. --help-all prints
// Qt's own help, with Qt's options, and ends the process.
std::optional<Ending> optionsLeftOver(const QStringList &arguments, const QStringList &files);

} // namespace app
