// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "support/desktopprogram.h"

#include "support/geometry.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QTest>

#include <csignal>
#include <unistd.h>

namespace {
const QString kTitle = QStringLiteral("Rosequill");

// Points of the workspace that tell which child is up: bare once the window that covered them has
// gone. The first page reaches further right than the second; the second page further down than
// the result window.
const QPoint kFirstPageOnly(545 - 7, 300);
const QPoint kSecondPageOnly(100, 600);

QString processName(int pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                          : QString();
}
} // namespace

QPoint buttonOf(State state)
{
    const ProgramWindow &window = windowAt(state);
    const QPoint centre = px(window.buttonTwips.center());
    return window.child ? kChildClient + centre : centre;
}

QPoint closeButtonOf(int clientTwips)
{
    return {clientTwips / 15 + 2 * kChildClient.x() - 14, 11};
}

DesktopProgram::DesktopProgram(DesktopSession &desktop, QString program)
    : m_desktop(desktop), m_program(std::move(program))
{}

DesktopProgram::~DesktopProgram()
{
    if (m_session > 0 && !processesInSession().isEmpty())
        ::kill(-pid_t(m_session), SIGKILL);
    m_process.waitForFinished(10000);
}

bool DesktopProgram::start(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    m_desktop.addTo(environment);
    environment.insert("QT_STYLE_OVERRIDE", "fusion");
    environment.insert("QT_FONT_DPI", "96");
    environment.insert("QT_SCALE_FACTOR", "1");
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setChildProcessModifier([] { ::setsid(); });
    m_process.start(m_program, arguments);
    if (!m_process.waitForStarted())
        return false;
    m_session = int(m_process.processId());
    return true;
}

DesktopSession::WindowId DesktopProgram::onlyWindow() const
{
    const QList<DesktopSession::WindowId> windows = m_desktop.windowsTitled(kTitle);
    return windows.size() == 1 ? windows.first() : 0;
}

DesktopSession::WindowId DesktopProgram::walkTo(State state, const QSize &screen)
{
    m_failure.clear();
    const auto failed = [this](const char *why) -> DesktopSession::WindowId {
        m_failure = QString::fromLatin1(why);
        return 0;
    };
    DesktopSession::WindowId intro = 0;
    if (!QTest::qWaitFor([&] { return (intro = onlyWindow()) != 0; }, 60000))
        return failed("the intro window did not show");
    if (state == State::Intro)
        return intro;
    // A user clicks what is drawn: mutter 48 drops a click that comes as the window maps.
    if (!pictureChanges(intro, {}))
        return failed("the intro window did not settle");
    // "Take the Test", then the frame gets the whole screen as a window manager would.
    if (!m_desktop.click(intro, buttonOf(State::Intro)))
        return failed("no click on Take the Test");
    DesktopSession::WindowId frame = 0;
    if (!QTest::qWaitFor([&] { return (frame = onlyWindow()) != 0 && frame != intro; }, 30000))
        return failed("the frame did not come after Take the Test");
    // A compositor gives the frame, which asks to be maximized, the whole screen itself; a window
    // manager what its own title bar leaves.
    const bool maximized = m_desktop.managesWindows() &&
                           QTest::qWaitFor([&] { return m_desktop.isMaximized(frame); }, 10000);
    if (!maximized && m_desktop.size(frame) != screen) {
        const QByteArray before = m_desktop.picture(frame);
        m_desktop.moveResize(frame, {0, 0}, screen);
        if (!pictureChanges(frame, before))
            return failed("the frame did not take the whole screen");
    } else if (!pictureChanges(frame, {})) {
        // Maximized by the window manager: drawn at its new size once it holds still.
        return failed("the frame did not settle");
    }
    // Covered by nothing but the browser window: the workspace's own colour.
    const QSize size = m_desktop.size(frame);
    m_workspaceColour = m_desktop.pixel(frame, {size.width() - 20, size.height() - 20});
    // Each step waits for what the user would see: the window gone that the step hides.
    if (state >= State::SecondPage) {
        if (!m_desktop.click(frame, buttonOf(State::FirstPage)) ||
            !QTest::qWaitFor([&] { return bare(frame, kFirstPageOnly); }, 60000))
            return failed("the first page did not go after Next");
    }
    if (state >= State::Result) {
        if (!m_desktop.click(frame, buttonOf(State::SecondPage)) ||
            !QTest::qWaitFor([&] { return bare(frame, kSecondPageOnly); }, 60000))
            return failed("the second page did not go after Finish - Tabulate Score");
    }
    return frame;
}

bool DesktopProgram::bare(DesktopSession::WindowId frame, const QPoint &point) const
{
    return m_desktop.pixel(frame, point) == m_workspaceColour;
}

bool DesktopProgram::showsSteadily(DesktopSession::WindowId window, const QPoint &point,
                                   quint32 colour, quint32 &seen) const
{
    int looks = 0;
    return QTest::qWaitFor(
        [&] {
            seen = m_desktop.pixel(window, point);
            looks = seen == colour ? looks + 1 : 0;
            if (looks > 0 && looks < 3)
                QTest::qWait(50);
            return looks >= 3;
        },
        60000);
}

bool DesktopProgram::pictureChanges(DesktopSession::WindowId window, const QByteArray &before) const
{
    QByteArray last;
    int still = 0;
    for (int i = 0; i < 300 && still < 3; ++i) {
        QTest::qWait(100);
        const QByteArray now = m_desktop.picture(window);
        still = (now == last && now != before) ? still + 1 : 0;
        last = now;
    }
    return still >= 3;
}

QList<int> DesktopProgram::processesInSession() const
{
    QList<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        if (!isPid)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // pid (comm) state ppid pgrp session ...; the name may hold spaces and parentheses.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 3 && fields.at(3).toInt() == m_session)
            found << pid;
    }
    return found;
}

bool DesktopProgram::helpersRunning() const
{
    for (int pid : processesInSession()) {
        if (processName(pid).startsWith("QtWebEngine"))
            return true;
    }
    return false;
}

QString DesktopProgram::leftBehind() const
{
    QStringList names;
    for (int pid : processesInSession())
        names << QStringLiteral("%1 %2").arg(pid).arg(processName(pid));
    return QStringLiteral("left behind: ") + names.join(", ");
}

bool DesktopProgram::endedWithStatusZero(QString &why)
{
    if (!m_process.waitForFinished(60000)) {
        why = QStringLiteral("the program did not end");
        return false;
    }
    if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        why = QStringLiteral("the program ended with status %1%2")
                  .arg(m_process.exitCode())
                  .arg(m_process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "");
        return false;
    }
    // Helpers end on their own once the program is gone; none may stay.
    if (!QTest::qWaitFor([this] { return processesInSession().isEmpty(); }, 20000)) {
        why = leftBehind();
        return false;
    }
    return true;
}
