// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>

namespace webengine {

// The engine keeps a certificate database in $HOME/.pki, whatever its profile; the program
// writes nothing in the user's home. Its HOME becomes a folder in the program's cache, and the
// freedesktop folders keep the places they had, so everything else finds what it found before
// (ARCHITECTURE.md, deliberate behaviour engine-home-in-cache). Must run before the engine starts.
// A folder of the engine's among the program's caches.
inline QString engineFolder(const QString &name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QStringLiteral("engine/") + name);
}

inline void moveEngineHomeToCache()
{
    const struct
    {
        const char *variable;
        QString place;
    } folders[] = {
        {"XDG_CONFIG_HOME",
         QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)},
        {"XDG_DATA_HOME", QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)},
        {"XDG_CACHE_HOME", QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)},
        {"XDG_STATE_HOME", QDir::home().filePath(QStringLiteral(".local/state"))}};
    for (const auto &folder : folders) {
        if (qEnvironmentVariableIsEmpty(folder.variable))
            qputenv(folder.variable, QFile::encodeName(folder.place));
    }
    const QString home = engineFolder(QStringLiteral("home"));
    if (QDir().mkpath(home))
        qputenv("HOME", QFile::encodeName(home));
}

} // namespace webengine
