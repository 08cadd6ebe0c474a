// The real program as a process on an X server, driven from outside as a user does: walked to
// each state by clicks on its buttons, and there each window the user can close is closed (a
// window manager's close request for top-level windows, the title-bar close button for the
// children in the frame). The program goes on with what remains or ends with status 0, never
// crashes or hangs, and leaves no process behind, the web engine's helpers included.
#include "support/geometry.h"
#include "support/testserver.h"
#include "support/windows.h"
#include "support/x11session.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include <csignal>
#include <unistd.h>

namespace {
const QString kTitle = QStringLiteral("Rosequill");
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
        if (!m_x11.start(kScreen))
            QSKIP(qPrintable(m_x11.error()));
        QVERIFY(m_server.listen());
        m_store = QUrl(QStringLiteral(ROSEQUILL_STORE_URL));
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
        QTest::addColumn<bool>("midLoad");  // the store page held back by the server
        QTest::addColumn<QString>("child"); // closed first, then the frame; empty: only the frame
        QTest::newRow("intro: the intro window") << State::Intro << false << QString();
        for (State state : {State::FirstPage, State::SecondPage, State::Result, State::Store}) {
            const QString name = QString::fromLatin1(windowAt(state).name);
            const QByteArray at = stateName(state).toLatin1();
            QTest::addRow("%s: the %s", at.constData(), windowAt(state).role)
                << state << false << name;
            QTest::addRow("%s: the frame", at.constData()) << state << false << QString();
        }
        QTest::newRow("store mid-load: the browser window") << State::Store << true << "frmBrowser";
        QTest::newRow("store mid-load: the frame") << State::Store << true << QString();
    }

    void closing()
    {
        QFETCH(State, state);
        QFETCH(bool, midLoad);
        QFETCH(QString, child);
        if (state >= State::Store && m_store.host().isEmpty())
            QSKIP("the store address setting is empty: the browser window loads nothing");
        if (midLoad)
            m_server.setPage(storePath(), {200, storePage(), true});

        startProgram();
        X11Session::WindowId intro = 0;
        QTRY_VERIFY_WITH_TIMEOUT((intro = onlyWindow()) != 0, 60000);
        if (state == State::Intro) {
            m_x11.requestClose(intro);
            expectEndWithStatusZero();
            return;
        }

        // "Take the Test", then the frame gets the whole screen as a window manager would.
        QVERIFY(m_x11.click(intro, buttonOf(State::Intro)));
        X11Session::WindowId frame = 0;
        QTRY_VERIFY_WITH_TIMEOUT((frame = onlyWindow()) != 0 && frame != intro, 30000);
        QByteArray before = m_x11.picture(frame);
        m_x11.moveResize(frame, {0, 0}, kScreen);
        QVERIFY(pictureChanges(frame, before));
        if (state >= State::SecondPage)
            QVERIFY(pressAndWait(frame, buttonOf(State::FirstPage)));
        if (state >= State::Result)
            QVERIFY(pressAndWait(frame, buttonOf(State::SecondPage)));
        if (state >= State::Store) {
            QVERIFY(m_x11.click(frame, buttonOf(State::Result)));
            QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(storePath()), 60000);
            // The engine's view replaces the frame's native window.
            QTRY_VERIFY_WITH_TIMEOUT((frame = onlyWindow()) != 0, 30000);
            if (!midLoad)
                QTRY_VERIFY_WITH_TIMEOUT(showsTheStorePage(), 60000);
            QVERIFY2(helpersRunning(), "no web engine helper process in the program's session");
        }

        if (!child.isEmpty()) {
            // The browser window is maximized: its close button is the frame's corner.
            const QPoint close = state == State::Store
                                     ? QPoint(kScreen.width() - 15, 11)
                                     : closeButton(programWindow(child).clientTwips.width());
            before = m_x11.picture(frame);
            QVERIFY(m_x11.click(frame, close));
            QVERIFY2(pictureChanges(frame, before), "the child window did not close");
            // The program goes on with the empty frame.
            QTest::qWait(500);
            QCOMPARE(m_program.state(), QProcess::Running);
            QTRY_VERIFY((frame = onlyWindow()) != 0);
        }
        m_x11.requestClose(frame);
        expectEndWithStatusZero();
    }

private:
    // What the engine asks its proxy for: the whole address.
    QString storePath() const
    {
        return m_store.adjusted(QUrl::RemoveFragment).toString(QUrl::FullyEncoded);
    }

    // A page the whole of whose view is red, to be seen on the screen.
    static QByteArray storePage()
    {
        return TestServer::html("Store page", "<style>html,body{background:#ff0000}</style>");
    }

    void startProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("DISPLAY", m_x11.display());
        environment.insert("DBUS_SESSION_BUS_ADDRESS", m_x11.busAddress());
        environment.insert("QT_QPA_PLATFORM", "xcb");
        environment.insert("QT_STYLE_OVERRIDE", "fusion");
        environment.insert("QT_FONT_DPI", "96");
        environment.insert("QT_SCALE_FACTOR", "1");
        // The test's server is the engine's proxy, so it serves the store: the program keeps its
        // own store address.
        environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                           QStringLiteral("--proxy-server=127.0.0.1:%1").arg(m_server.port()));
        // The sanitizer build keeps the GL driver loaded for its leak check.
        if (const QString preload = QStringLiteral(ROSEQUILL_X11_PRELOAD); !preload.isEmpty())
            environment.insert("LD_PRELOAD", preload);
        m_program.setProcessEnvironment(environment);
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        // A session of its own: whatever it starts can be found, and nothing escapes the test.
        m_program.setChildProcessModifier([] { ::setsid(); });
        m_program.start(QStringLiteral(ROSEQUILL_PROGRAM), {});
        QVERIFY(m_program.waitForStarted());
        m_session = int(m_program.processId());
    }

    X11Session::WindowId onlyWindow() const
    {
        const QList<X11Session::WindowId> windows = m_x11.windowsTitled(kTitle);
        return windows.size() == 1 ? windows.first() : 0;
    }

    // Waits until the window shows something else than `before` and holds still.
    bool pictureChanges(X11Session::WindowId window, const QByteArray &before) const
    {
        QByteArray last;
        int still = 0;
        for (int i = 0; i < 300 && still < 3; ++i) {
            QTest::qWait(100);
            const QByteArray now = m_x11.picture(window);
            still = (now == last && now != before) ? still + 1 : 0;
            last = now;
        }
        return still >= 3;
    }

    bool pressAndWait(X11Session::WindowId window, const QPoint &point) const
    {
        const QByteArray before = m_x11.picture(window);
        return m_x11.click(window, point) && pictureChanges(window, before);
    }

    bool showsTheStorePage() const
    {
        const X11Session::WindowId frame = onlyWindow();
        return frame &&
               m_x11.pixel(frame, {kScreen.width() / 2, kScreen.height() / 2}) == 0xff0000u;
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

    X11Session m_x11;
    TestServer m_server;
    QUrl m_store;
    QProcess m_program;
    int m_session = 0;
};

QTEST_GUILESS_MAIN(TestClosing)
#include "tst_closing.moc"
