// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "waylandsession.h"

#include <QLocalSocket>
#include <QProcessEnvironment>

namespace {
// What session.sh hands its command.
const char *const kSessionVariables[] = {"WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                         "DBUS_SESSION_BUS_ADDRESS", "ROSEQUILL_WESTON_CONTROL"};

// Decimal, the form in which windows() reads an id back.
QString number(DesktopSession::WindowId id)
{
    return QString::number(id);
}
} // namespace

// Needs the variables of the session script and a compositor output of exactly the size asked for;
// where either is missing it returns false and leaves the reason in m_error.
bool WaylandSession::start(const QSize &screen)
{
    for (const char *name : kSessionVariables) {
        if (qEnvironmentVariableIsEmpty(name)) {
            m_error =
                QStringLiteral("not inside tests/wayland/session.sh: no ") + QLatin1String(name);
            return false;
        }
    }
    m_control = qEnvironmentVariable("ROSEQUILL_WESTON_CONTROL");
    const QStringList output = command(QStringLiteral("screen")).split(QLatin1Char(' '));
    // The count is tested before the fields are read: an empty answer splits into one empty field,
    // so output[1] would not exist. An answer of "800 600" passes for a screen of 800 by 600.
    if (output.size() != 2 || QSize(output[0].toInt(), output[1].toInt()) != screen) {
        m_error = QStringLiteral("the compositor's output is not %1x%2: %3")
                      .arg(screen.width())
                      .arg(screen.height())
                      .arg(output.join(QLatin1Char('x')));
        return false;
    }
    return true;
}

void WaylandSession::addTo(QProcessEnvironment &environment) const
{
    for (const char *name : kSessionVariables)
        environment.insert(QLatin1String(name), qEnvironmentVariable(name));
    // Without this the program could still reach an X server that the test itself was started
    // under.
    environment.remove(QStringLiteral("DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("QT_WAYLAND_DISABLE_WINDOWDECORATION"), QStringLiteral("1"));
}

// Opens a connection of its own for one line and blocks until the answer is complete, so no event
// loop is needed and no state is kept between commands.
QString WaylandSession::command(const QString &line) const
{
    QLocalSocket socket;
    socket.connectToServer(m_control);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(line.toUtf8() + '\n');
    QByteArray answer;
    // The seat closes the connection once it has answered.
    while (socket.state() == QLocalSocket::ConnectedState && socket.waitForReadyRead(10000))
        answer += socket.readAll();
    // Picks up bytes that came in together with the disconnect, which ends the loop before it
    // reads them.
    answer += socket.readAll();
    // Drops one final newline, so that callers can compare the answer with a bare word such as
    // "ok" or "maximized".
    const QString text = QString::fromUtf8(answer).chopped(answer.endsWith('\n') ? 1 : 0);
    if (text.startsWith(QLatin1String("error:"))) {
        qWarning("test seat: %s: %s", qPrintable(line), qPrintable(text));
        return {};
    }
    return text;
}

QList<WaylandSession::Window> WaylandSession::windows() const
{
    QList<Window> found;
    const QStringList lines = command(QStringLiteral("windows")).split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QStringList fields = line.split(QLatin1Char(' '));
        // Also passes over the single empty line that a failed command leaves.
        if (fields.size() < 5)
            continue;
        Window window;
        bool valid = false;
        window.id = fields[0].toULongLong(&valid);
        window.geometry = {fields[1].toInt(), fields[2].toInt(), fields[3].toInt(),
                           fields[4].toInt()};
        // A title may hold spaces itself, so the fields after the fifth are joined again: "7 10 20
        // 300 200 Your result" gives id 7, the rectangle 10, 20, 300, 200 and the title "Your
        // result".
        window.title = fields.mid(5).join(QLatin1Char(' '));
        if (valid)
            found << window;
    }
    return found;
}

QList<DesktopSession::WindowId> WaylandSession::windowsTitled(const QString &title) const
{
    QList<WindowId> found;
    for (const Window &window : windows()) {
        if (window.title == title)
            found << window.id;
    }
    return found;
}

QSize WaylandSession::size(WindowId id) const
{
    return geometry(id).size();
}

// Asks the seat afresh on each call, so the result follows moves and resizes. A window that is
// gone gives a null rectangle, and through it size() an invalid size.
QRect WaylandSession::geometry(WindowId id) const
{
    for (const Window &window : windows()) {
        if (window.id == id)
            return window.geometry;
    }
    return {};
}

bool WaylandSession::isMaximized(WindowId window) const
{
    return command(QStringLiteral("state ") + number(window)) == QLatin1String("maximized");
}

void WaylandSession::moveResize(WindowId window, const QPoint &position, const QSize &size) const
{
    command(QStringLiteral("place %1 %2 %3 %4 %5")
                .arg(number(window))
                .arg(position.x())
                .arg(position.y())
                .arg(size.width())
                .arg(size.height()));
}

// True for the exact answer "ok"; an error or a timeout comes back from command() as an empty
// string and so counts as a failed click.
bool WaylandSession::click(WindowId window, const QPoint &point) const
{
    return command(QStringLiteral("click %1 %2 %3")
                       .arg(number(window))
                       .arg(point.x())
                       .arg(point.y())) == QLatin1String("ok");
}

void WaylandSession::requestClose(WindowId window) const
{
    command(QStringLiteral("close ") + number(window));
}

QByteArray WaylandSession::picture(WindowId window) const
{
    return command(QStringLiteral("pixels ") + number(window)).toLatin1();
}

// The answer is read as hexadecimal: "ff8000" becomes 0xff8000. Text that is no number, the empty
// answer included, gives 0, the same as black.
quint32 WaylandSession::pixel(WindowId window, const QPoint &point) const
{
    return command(
               QStringLiteral("pixel %1 %2 %3").arg(number(window)).arg(point.x()).arg(point.y()))
        .toUInt(nullptr, 16);
}
