// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QList>

// The web engine's helper processes under a process (its descendants that run
// QtWebEngineProcess), with the kind each says on its command line: "renderer", "gpu-process",
// "utility", "zygote".
struct EngineProcess
{
    int pid = 0;
    QByteArray type;
    bool operator==(const EngineProcess &other) const
    {
        return pid == other.pid && type == other.type;
    }
};

// "1234 renderer", for QCOMPARE.
char *toString(const EngineProcess &process);

// Those of this process, by default.
QList<EngineProcess> engineProcesses(int root = 0);

// How many of them are of `type`.
int countOf(const QList<EngineProcess> &processes, const char *type);
