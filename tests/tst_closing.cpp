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
#include "support/desktopprogram.h"
#include "support/geometry.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"
#include "support/waylandsession.h"
#include "support/windows.h"
#include "support/x11session.h"

#include <QProcess>
#include <QTest>

#include <memory>

// What the store page does when the browser window opens it.
enum class StorePage
{
    Shown,
    MidLoad, // held back by the server
    Dialog   // its own dialog up
};
Q_DECLARE_METATYPE(StorePage)

namespace {
const QString kPageDialog = QStringLiteral("Message from 127.0.0.1");
const QSize kScreen(1024, 800);

// The result window's middle in the frame.
const QPoint kResultMiddle = kChildClient + px(programWindow("Form4").clientTwips.width() / 2,
                                               programWindow("Form4").clientTwips.height() / 2);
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
        m_program.reset(); // kills what a failed case left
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

        m_program = std::make_unique<DesktopProgram>(*m_desktop, QStringLiteral(ROSEQUILL_PROGRAM));
        QVERIFY(m_program->start({"--store-address", m_server.url(storePath())}));
        DesktopSession::WindowId frame = 0;
        frame = m_program->walkTo(std::min(state, State::Result), kScreen);
        QVERIFY2(frame, qPrintable(m_program->failure()));
        if (state == State::Intro) {
            m_desktop->requestClose(frame);
            expectEndWithStatusZero();
            return;
        }
        if (state >= State::Store) {
            QVERIFY(m_desktop->click(frame, buttonOf(State::Result)));
            QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(storePath()), 60000);
            if (store == StorePage::Shown) {
                quint32 colour = 0;
                QVERIFY2(m_program->showsSteadily(
                             frame, {kScreen.width() / 2, kScreen.height() / 2}, 0xff0000u, colour),
                         qPrintable(QStringLiteral("no store page: %1").arg(colour, 6, 16)));
            }
            // The frame's native window stays as it was (deliberate behaviour opengl-after-intro).
            QCOMPARE(m_program->onlyWindow(), frame);
            if (store == StorePage::Dialog)
                QTRY_VERIFY_WITH_TIMEOUT(!m_desktop->windowsTitled(kPageDialog).isEmpty(), 60000);
            // The request may come before the engine's process for the page is up.
            QTRY_VERIFY2_WITH_TIMEOUT(m_program->helpersRunning(),
                                      "no web engine helper process in the program's session",
                                      60000);
        }

        if (!child.isEmpty()) {
            // The browser window is maximized: its close button is at the frame's corner.
            const QPoint close = state == State::Store
                                     ? QPoint(kScreen.width() - 15, 11)
                                     : closeButtonOf(programWindow(child).clientTwips.width());
            const QPoint middle = child == "frmBrowser"
                                      ? QPoint(kScreen.width() / 2, kScreen.height() / 2)
                                  : child == "Form4" ? kResultMiddle
                                                     : QPoint(100, 300);
            QVERIFY(m_desktop->click(frame, close));
            QTRY_VERIFY2_WITH_TIMEOUT(m_program->bare(frame, middle),
                                      "the child window did not close", 60000);
            // The program goes on with the empty frame.
            QCOMPARE(m_program->process().state(), QProcess::Running);
            QTRY_VERIFY((frame = m_program->onlyWindow()) != 0);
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
        return PageServer::html("Store page",
                                "<style>html,body{background:#ff0000}</style>" + more);
    }

    void expectEndWithStatusZero()
    {
        QString why;
        QVERIFY2(m_program->endedWithStatusZero(why), qPrintable(why));
    }

    std::unique_ptr<DesktopSession> m_desktop;
    PageServer m_server;
    std::unique_ptr<DesktopProgram> m_program;
};

ROSEQUILL_TEST_GUILESS_MAIN(TestClosing)
#include "tst_closing.moc"
