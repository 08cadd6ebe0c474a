// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "messages.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <thread>

#include <climits>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace app {
namespace {

// Where stderr really goes, once the process's own stderr is the relay's pipe.
int g_stderr = STDERR_FILENO;
// How much of it it takes at once when it is ready: a pipe PIPE_BUF bytes, a terminal (ready
// below 256 characters waiting) that many.
std::size_t g_chunk = 256;
int g_relayed = -1; // the pipe's end the relay reads
// From the moment the relay sees something to read until it has written it on.
std::atomic<bool> g_moving{false};

// Moves what the process and its children write to stderr on, without waiting for it.
void relay(int from)
{
    // A stderr whose reader has gone gives an error here, not the end of the program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    char buffer[PIPE_BUF];
    for (;;) {
        pollfd ready{from, POLLIN, 0};
        if (poll(&ready, 1, -1) < 0)
            continue;
        g_moving = true;
        const ssize_t length = ::read(from, buffer, sizeof buffer);
        if (length > 0)
            say(buffer, std::size_t(length));
        g_moving = false;
        if (length == 0)
            return;
    }
}

} // namespace

void say(const char *text, std::size_t length)
{
    std::size_t written = 0;
    while (written < length) {
        pollfd ready{g_stderr, POLLOUT, 0};
        if (poll(&ready, 1, 0) != 1 || (ready.revents & (POLLERR | POLLHUP | POLLNVAL)) ||
            !(ready.revents & POLLOUT))
            return;
        const ssize_t done =
            ::write(g_stderr, text + written, std::min(length - written, g_chunk));
        if (done <= 0)
            return;
        written += std::size_t(done);
    }
}

void sayNothingThatWaits()
{
    struct stat status = {};
    const bool known = fstat(STDERR_FILENO, &status) == 0;
    if (known && S_ISFIFO(status.st_mode))
        g_chunk = PIPE_BUF;
    const bool canWait = known && (S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode) ||
                                   isatty(STDERR_FILENO));
    if (g_relayed < 0 && canWait) {
        int ends[2];
        const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (real >= 0 && pipe2(ends, O_CLOEXEC) == 0) {
            // The pipe's write end becomes stderr, inherited by the engine's processes; the
            // relay reads it for the life of the process.
            dup2(ends[1], STDERR_FILENO);
            ::close(ends[1]);
            g_stderr = real;
            g_relayed = ends[0];
            std::thread(relay, ends[0]).detach();
        } else if (real >= 0) {
            ::close(real);
        }
    }
    // Qt's messages go straight out, so that the last before an abort is not left in the pipe.
    qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &message) {
            const QByteArray line =
                (qFormatLogMessage(type, context, message) + QLatin1Char('\n')).toLocal8Bit();
            say(line.constData(), std::size_t(line.size()));
        });
}

void letMessagesOut()
{
    if (g_relayed < 0)
        return;
    QElapsedTimer waited;
    waited.start();
    int waiting = 0;
    while (waited.elapsed() < 100 &&
           (g_moving || (ioctl(g_relayed, FIONREAD, &waiting) == 0 && waiting > 0)))
        QThread::msleep(5);
}

} // namespace app
