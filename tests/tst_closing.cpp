// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The real program as a process on a desktop of the test's own, driven from outside as a user
// does: walked to each state by clicks on its buttons, and there each window the user can close is
// closed (a window manager's close request for top-level windows, the title-bar close button for
// the children in the frame). The program goes on with what remains or ends with status 0, never
// crashes or hangs, and leaves no process behind, the web engine's helpers included. Its store is
// a page of the test's server, named with --store-address.
//
// On its own X server; or, inside tests/wayland/session.sh, as a client of that weston, whose
// test seat clicks and sends the compositor's close request.
#include "support/geometry.h"
#include "support/testserver.h"
#include "support/waylandsession.h"
#include "support/windows.h"
#include "support/x11session.h"

#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <memory>
#include <unistd.h>

// What the store page does when the browser window opens it.
enum class StorePage
{
    Shown,
    MidLoad, // held back by the server
    Dialog   // its own dialog up
};
Q_DECLARE_METATYPE(StorePage)

namespace {
const QString kTitle = QStringLiteral("Rosequill");
const QString kPageDialog = QStringLiteral("Message from 127.0.0.1");
const QSize kScreen(1024, 800);

// Where things are at 96 DPI in the Fusion style: a child's client area starts 4 px right of and
// 24 px below the workspace's corner (its frame and title bar), and the workspace fills the
// frame.
const QPoint kChildClient(4, 24);

// The middle of the button that leads on from a state, in the window that shows it: the intro
// window, or the frame (whose workspace holds the child at its corner).
QPoint buttonOf(State state)
{
    const ProgramWindow &window = windowAt(state);
    const QPoint centre = px(window.buttonTwips.center());
    return window.child ? kChildClient + centre : centre;
}

// Points of the workspace that tell which child is up: bare once the window that covered them has
// gone. The first page reaches further right than the second; the second page further down than
// the result window; the result window's middle.
const QPoint kFirstPageOnly(545 - 7, 300);
const QPoint kSecondPageOnly(100, 600);
const QPoint kResultMiddle = kChildClient + px(programWindow("Form4").clientTwips.width() / 2,
                                               programWindow("Form4").clientTwips.height() / 2);
// Covered by nothing but the browser window: the workspace's own colour.
const QPoint kBareWorkspace(kScreen.width() - 20, kScreen.height() - 20);

// The close button of a child in its normal state, whose client area is `clientTwips` wide.
QPoint closeButton(int clientTwips)
{
    return {clientTwips / 15 + 2 * kChildClient.x() - 14, 11};
}

// The ids of the processes in a session: the program and everything it started.
QList<int> processesInSession(int session)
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
        if (fields.size() > 3 && fields.at(3).toInt() == session)
            found << pid;
    }
    return found;
}

QString processName(int pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    return comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.readAll()).trimmed()
                                          : QString();
}
} // namespace

class TestClosing : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("ROSEQUILL_WESTON_CONTROL"))
            m_desktop = std::make_unique<WaylandSession>();
        else
            m_desktop = std::make_unique<X11Session>();
        if (!m_desktop->start(kScreen))
            QSKIP(qPrintable(m_desktop->error()));
        QVERIFY(m_server.listen());
    }

    void init()
    {
        m_server.setPage(storePath(), {200, storePage(), false});
        m_server.forgetRequests();
    }

    void cleanup()
    {
        if (m_session > 0 && !processesInSession(m_session).isEmpty())
            ::kill(-pid_t(m_session), SIGKILL); // what a failed case left
        m_program.waitForFinished(10000);
        m_server.release(storePath());
    }

    void closing_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<StorePage>("store");
        QTest::addColumn<QString>("child"); // closed first, then the frame; empty: only the frame
        QTest::newRow("intro: the intro window") << State::Intro << StorePage::Shown << QString();
        for (State state : {State::FirstPage, State::SecondPage, State::Result, State::Store}) {
            const QByteArray at = stateName(state).toLatin1();
            QTest::addRow("%s: the %s", at.constData(), windowAt(state).role)
                << state << StorePage::Shown << QString::fromLatin1(windowAt(state).name);
            QTest::addRow("%s: the frame", at.constData())
                << state << StorePage::Shown << QString();
        }
        QTest::newRow("store mid-load: the browser window")
            << State::Store << StorePage::MidLoad << "frmBrowser";
        QTest::newRow("store mid-load: the frame")
            << State::Store << StorePage::MidLoad << QString();
        QTest::newRow("store, its dialog up: the browser window")
            << State::Store << StorePage::Dialog << "frmBrowser";
        QTest::newRow("store, its dialog up: the frame")
            << State::Store << StorePage::Dialog << QString();
    }

    void closing()
    {
        QFETCH(State, state);
        QFETCH(StorePage, store);
        QFETCH(QString, child);
        if (store == StorePage::MidLoad)
            m_server.setPage(storePath(), {200, storePage(), true});
        if (store == StorePage::Dialog)
            m_server.setPage(storePath(), {200,
                                           storePage("<script>onload = () => alert('Hello')"
                                                     "</script>"),
                                           false});

        startProgram();
        DesktopSession::WindowId intro = 0;
        QTRY_VERIFY_WITH_TIMEOUT((intro = onlyWindow()) != 0, 60000);
        if (state == State::Intro) {
            m_desktop->requestClose(intro);
            expectEndWithStatusZero();
            return;
        }

        // "Take the Test", then the frame gets the whole screen as a window manager would.
        QVERIFY(m_desktop->click(intro, buttonOf(State::Intro)));
        DesktopSession::WindowId frame = 0;
        QTRY_VERIFY_WITH_TIMEOUT((frame = onlyWindow()) != 0 && frame != intro, 30000);
        // A compositor gives the frame, which asks to be maximized, the whole screen itself.
        if (m_desktop->size(frame) != kScreen) {
            const QByteArray before = m_desktop->picture(frame);
            m_desktop->moveResize(frame, {0, 0}, kScreen);
            QVERIFY(pictureChanges(frame, before));
        }
        m_workspaceColour = m_desktop->pixel(frame, kBareWorkspace);
        // Each step waits for what the user would see: the window gone that the step hides.
        if (state >= State::SecondPage) {
            QVERIFY(m_desktop->click(frame, buttonOf(State::FirstPage)));
            QTRY_VERIFY_WITH_TIMEOUT(bare(frame, kFirstPageOnly), 60000);
        }
        if (state >= State::Result) {
            QVERIFY(m_desktop->click(frame, buttonOf(State::SecondPage)));
            QTRY_VERIFY_WITH_TIMEOUT(bare(frame, kSecondPageOnly), 60000);
        }
        if (state >= State::Store) {
            QVERIFY(m_desktop->click(frame, buttonOf(State::Result)));
            QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(storePath()), 60000);
            // The engine's view replaces the frame's native window; on Wayland the new one shows
            // once the compositor has configured it.
            QTRY_VERIFY_WITH_TIMEOUT((frame = onlyWindow()) != 0, 30000);
            if (store == StorePage::Shown) {
                // The view takes the frame's native window over as it first draws: wait for one
                // window that shows the page, the same one three looks in a row.
                DesktopSession::WindowId seen = 0;
                int steady = 0;
                const auto shownSteadily = [&] {
                    const DesktopSession::WindowId now = showsTheStorePage() ? onlyWindow() : 0;
                    steady = (now && now == seen) ? steady + 1 : 0;
                    seen = now;
                    return steady >= 3;
                };
                QTRY_VERIFY_WITH_TIMEOUT(shownSteadily(), 60000);
                frame = seen;
            }
            if (store == StorePage::Dialog)
                QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->windowsTitled(kPageDialog).isEmpty(), 60000);
            QVERIFY2(helpersRunning(), "no web engine helper process in the program's session");
        }

        if (!child.isEmpty()) {
            // The browser window is maximized: its close button is at the frame's corner.
            const QPoint close = state == State::Store
                                     ? QPoint(kScreen.width() - 15, 11)
                                     : closeButton(programWindow(child).clientTwips.width());
            const QPoint middle = child == "frmBrowser"
                                      ? QPoint(kScreen.width() / 2, kScreen.height() / 2)
                                  : child == "Form4" ? kResultMiddle
                                                     : QPoint(100, 300);
            QVERIFY(m_desktop->click(frame, close));
            QTRY_VERIFY2_WITH_TIMEOUT(bare(frame, middle), "the child window did not close", 60000);
            // The program goes on with the empty frame.
            QCOMPARE(m_program.state(), QProcess::Running);
            QTRY_VERIFY((frame = onlyWindow()) != 0);
        }
        m_desktop->requestClose(frame);
        expectEndWithStatusZero();
        QVERIFY(m_desktop->windowsTitled(kPageDialog).isEmpty());
    }

private:
    static QString storePath() { return QStringLiteral("/store"); }

    // A page the whole of whose view is red, to be seen on the screen.
    static QByteArray storePage(const QString &more = {})
    {
        return TestServer::html("Store page",
                                "<style>html,body{background:#ff0000}</style>" + more);
    }

    void startProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        m_desktop->addTo(environment);
        environment.insert("QT_STYLE_OVERRIDE", "fusion");
        environment.insert("QT_FONT_DPI", "96");
        environment.insert("QT_SCALE_FACTOR", "1");
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        // A session of its own: whatever it starts can be found, and nothing escapes the test.
        m_program.setChildProcessModifier([] { ::setsid(); });
        m_program.start(QStringLiteral(ROSEQUILL_PROGRAM),
                        {"--store-address", m_server.url(storePath())});
        QVERIFY(m_program.waitForStarted());
        m_session = int(m_program.processId());
    }

    DesktopSession::WindowId onlyWindow() const
    {
        const QList<DesktopSession::WindowId> windows = m_desktop->windowsTitled(kTitle);
        return windows.size() == 1 ? windows.first() : 0;
    }

    // Waits until the window shows something else than `before` and holds still.
    bool pictureChanges(DesktopSession::WindowId window, const QByteArray &before) const
    {
        QByteArray last;
        int still = 0;
        for (int i = 0; i < 300 && still < 3; ++i) {
            QTest::qWait(100);
            const QByteArray now = m_desktop->picture(window);
            still = (now == last && now != before) ? still + 1 : 0;
            last = now;
        }
        return still >= 3;
    }

    // Whether the point of the frame shows the workspace's own colour: no window covers it.
    bool bare(DesktopSession::WindowId frame, const QPoint &point) const
    {
        return m_desktop->pixel(frame, point) == m_workspaceColour;
    }

    bool showsTheStorePage() const
    {
        const DesktopSession::WindowId frame = onlyWindow();
        return frame &&
               m_desktop->pixel(frame, {kScreen.width() / 2, kScreen.height() / 2}) == 0xff0000u;
    }

    bool helpersRunning() const
    {
        for (int pid : processesInSession(m_session)) {
            if (processName(pid).startsWith("QtWebEngine"))
                return true;
        }
        return false;
    }

    void expectEndWithStatusZero()
    {
        QVERIFY2(m_program.waitForFinished(60000), "the program did not end");
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
        // Helpers end on their own once the program is gone; none may stay.
        QTRY_VERIFY2_WITH_TIMEOUT(processesInSession(m_session).isEmpty(), qPrintable(leftBehind()),
                                  20000);
    }

    QString leftBehind() const
    {
        QStringList names;
        for (int pid : processesInSession(m_session))
            names << QStringLiteral("%1 %2").arg(pid).arg(processName(pid));
        return QStringLiteral("left behind: ") + names.join(", ");
    }

    std::unique_ptr<DesktopSession> m_desktop;
    TestServer m_server;
    QProcess m_program;
    int m_session = 0;
    quint32 m_workspaceColour = 0;
};

QTEST_GUILESS_MAIN(TestClosing)
#include "tst_closing.moc"
