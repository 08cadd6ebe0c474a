// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// rosequill_pageserver [PATH=FILE]...: the page server (pageserver.h) for scripts, the Python
// tests and the benchmarks. Serves each FILE at PATH on a free port of 127.0.0.1, prints the
// server's address ("http://127.0.0.1:PORT/") as its first line once it takes connections, and
// serves until it is ended, at the latest when the process that started it ends.
#include "pageserver.h"

#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>

#include <sys/prctl.h>
#include <unistd.h>

namespace {
constexpr char kUsage[] = "usage: rosequill_pageserver [/PATH=FILE]...";

int wrongUsage(const QString &what)
{
    std::fprintf(stderr, "rosequill_pageserver: %s\n%s\n", qPrintable(what), kUsage);
    return 2;
}
} // namespace

int main(int argc, char **argv)
{
    // A server left behind would hold its port and serve stale pages for nobody.
    const pid_t starter = getppid();
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != starter)
        return 1;
    QCoreApplication application(argc, argv);
    PageServer server;
    const QStringList arguments = application.arguments().mid(1);
    for (const QString &argument : arguments) {
        const qsizetype equals = argument.indexOf(QLatin1Char('='));
        if (!argument.startsWith(QLatin1Char('/')) || equals < 0)
            return wrongUsage(QStringLiteral("not /PATH=FILE: \"%1\"").arg(argument));
        QFile file(argument.mid(equals + 1));
        if (!file.open(QIODevice::ReadOnly))
            return wrongUsage(
                QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        server.setPage(argument.left(equals), {200, file.readAll(), false});
    }
    if (!server.listen()) {
        std::fprintf(stderr, "rosequill_pageserver: cannot listen on 127.0.0.1\n");
        return 1;
    }
    std::printf("%s\n", qPrintable(server.url(QStringLiteral("/"))));
    std::fflush(stdout);
    return application.exec();
}
