// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <sys/types.h>

namespace webengine {

// Adds one switch to those the engine reads from the environment at its start.
inline void addEngineSwitch(const QByteArray &name)
{
    QByteArray switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (switches.split(' ').contains(name))
        return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches.isEmpty() ? name : switches + ' ' + name);
}

// Turns one of the engine's features off at its start. The engine takes only the last
// --disable-features of its switches: the feature joins the list that is there, if any.
inline void disableEngineFeature(const QByteArray &feature)
{
    const QByteArray prefix = QByteArrayLiteral("--disable-features=");
    QList<QByteArray> switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS").split(' ');
    switches.removeAll(QByteArray());
    for (qsizetype i = switches.size() - 1; i >= 0; --i) {
        if (!switches.at(i).startsWith(prefix))
            continue;
        if (!switches.at(i).mid(prefix.size()).split(',').contains(feature))
            switches[i] += ',' + feature;
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches.join(' '));
        return;
    }
    addEngineSwitch(prefix + feature);
}

// The engine refuses to start as root with its sandbox on; for everyone else it stays on.
// Without the sandbox the engine needs no zygote either: each page's renderer is started afresh,
// so helpers that die take nothing with them that a later page needs (ARCHITECTURE.md,
// deliberate behaviour no-zygote-without-sandbox). Must run before the engine starts, that is
// before the first profile or view exists.
inline void disableSandboxForRoot(uid_t effectiveUser)
{
    if (effectiveUser != 0)
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", QByteArrayLiteral("1"));
    addEngineSwitch(QByteArrayLiteral("--no-zygote"));
}

} // namespace webengine
