// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/engineprocesses.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>

#include <unistd.h>

namespace {
// Finds the descendants of a process by reading /proc. engineProcesses() first notes the parent of
// each numbered entry, then climbs from each towards the root and reads the command lines of those
// that get there. A process that ends during the scan is no error: what can no longer be read
// comes back empty, and the process drops out. The result is in pid order, so lists of the same
// processes compare equal.
QByteArray readProc(int pid, const char *what)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(what)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The parent's number from /proc/PID/stat, whose second field (the name in parentheses) may hold
// spaces and parentheses of its own.
int parentOf(int pid)
{
    const QByteArray stat = readProc(pid, "stat");
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return 0;
    // Past the ") " come the state and then the parent: "42 (a b) S 7" leaves "S 7", which gives
    // 7.
    const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
    return fields.size() > 1 ? fields.at(1).toInt() : 0;
}
} // namespace

QList<EngineProcess> engineProcesses(int root)
{
    if (root == 0)
        root = int(::getpid());
    QHash<int, int> parents;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (isPid)
            parents.insert(pid, parentOf(pid));
    }
    QList<EngineProcess> found;
    for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
        int ancestor = it.value();
        // The climb starts at the parent, so the root itself is not listed. A pid missing from the
        // snapshot gives 0, which ends the loop.
        while (ancestor > 1 && ancestor != root)
            ancestor = parents.value(ancestor);
        if (ancestor != root)
            continue;
        const QList<QByteArray> arguments = readProc(it.key(), "cmdline").split('\0');
        if (arguments.isEmpty() || !arguments.first().endsWith("QtWebEngineProcess"))
            continue;
        EngineProcess process{it.key(), {}};
        for (const QByteArray &argument : arguments) {
            // "--type=" is 7 characters long; a process without the argument is still listed, with
            // an empty type.
            if (argument.startsWith("--type="))
                process.type = argument.mid(7);
        }
        found << process;
    }
    std::sort(found.begin(), found.end(),
              [](const EngineProcess &a, const EngineProcess &b) { return a.pid < b.pid; });
    return found;
}

char *toString(const EngineProcess &process)
{
    // QtTest frees the string with delete[], which is what qstrdup() needs.
    return qstrdup(QByteArray::number(process.pid) + ' ' + process.type);
}

int countOf(const QList<EngineProcess> &processes, const char *type)
{
    return int(std::count_if(processes.cbegin(), processes.cend(),
                             [type](const EngineProcess &p) { return p.type == type; }));
}
