// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The real program as a process on a private desktop (desktopsession.h), driven from outside as a
// user does: started in a session of its own, so that everything it starts can be found and
// nothing escapes the test; walked to a state by clicks on its buttons, each step waiting for what
// the user would see; and its end checked. Points are those of a frame that fills the screen and
// of the Fusion style at 96 DPI.
#include "support/desktopsession.h"
#include "support/windows.h"

#include <QProcess>
#include <QStringList>

class DesktopProgram
{
public:
    DesktopProgram(DesktopSession &desktop, QString program);
    // Kills what a failed case left.
    ~DesktopProgram();
    DesktopProgram(const DesktopProgram &) = delete;
    DesktopProgram &operator=(const DesktopProgram &) = delete;

    bool start(const QStringList &arguments);
    QProcess &process() { return m_process; }

    // The one window titled "Rosequill" on screen, or 0 where there is none or more.
    DesktopSession::WindowId onlyWindow() const;

    // From the intro window on to `state` (at most the result window), as the user clicks: the
    // frame's window, or 0 where a step did not come (failure() says which). Where the desktop
    // leaves the frame smaller than `screen`, it is given the whole screen first, as a compositor
    // does.
    DesktopSession::WindowId walkTo(State state, const QSize &screen);
    const QString &failure() const { return m_failure; }

    // Whether no window of the run covers the point of the frame: its workspace's own colour.
    bool bare(DesktopSession::WindowId frame, const QPoint &point) const;
    // Waits until the point of the window shows the colour (0xRRGGBB) and keeps it, three looks in
    // a row: the engine shows a page, blanks it for a frame and shows it again.
    bool showsSteadily(DesktopSession::WindowId window, const QPoint &point, quint32 colour,
                       quint32 &seen) const;
    // Waits until the window shows something else than `before` and holds still (anything, for an
    // empty `before`).
    bool pictureChanges(DesktopSession::WindowId window, const QByteArray &before) const;

    // Whether a process of the web engine runs in the program's session.
    bool helpersRunning() const;
    // Waits for the program's end: status 0, and no process of its session left.
    bool endedWithStatusZero(QString &why);

private:
    QList<int> processesInSession() const;
    QString leftBehind() const;

    DesktopSession &m_desktop;
    const QString m_program;
    QProcess m_process;
    int m_session = 0;
    quint32 m_workspaceColour = 0;
    QString m_failure;
};

// Where things are at 96 DPI in the Fusion style: a child's client area starts 4 px right of and
// 24 px below the workspace's corner (its frame and title bar), and the workspace fills the
// frame's client area.
inline constexpr QPoint kChildClient(4, 24);

// The middle of the button that leads on from a state, in the window that shows it: the intro
// window, or the frame (whose workspace holds the child at its corner).
QPoint buttonOf(State state);

// The close button of a child in its normal state, whose client area is `clientTwips` wide.
QPoint closeButtonOf(int clientTwips);
