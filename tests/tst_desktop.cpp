// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The real program as a process on a desktop whose window manager manages its windows (openbox
// or, with ROSEQUILL_WINDOW_MANAGER=mutter, GNOME's mutter, on an X server of the test's own; or,
// inside tests/wayland/session.sh, that weston), walked by clicks to the store: the frame keeps
// its one native window while the browser window opens, as the window manager sees it, still
// maximized where it was and where the user left it once restored; maximized, it fills the
// screen, and restored it has its design size.
#include "support/desktopprogram.h"
#include "support/geometry.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"
#include "support/waylandsession.h"
#include "support/windows.h"
#include "support/x11session.h"

#include <QTest>

#include <memory>

namespace {
const QSize kScreen(1024, 800);
// Where the user leaves the frame once restored: its workspace shows the result's button.
const QRect kRestored(60, 40, 900, 700);
// The frame's client area as defined, which it has restored the first time.
const QSize kDesign = px(programWindow(QStringLiteral("MDIForm1")).clientTwips);
} // namespace

class TestDesktop : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("ROSEQUILL_WESTON_CONTROL"))
            m_desktop = std::make_unique<WaylandSession>();
        else if (qgetenv("ROSEQUILL_WINDOW_MANAGER") == "mutter")
            m_desktop = std::make_unique<X11Session>(X11Session::WindowManager::Mutter);
        else
            m_desktop = std::make_unique<X11Session>(X11Session::WindowManager::Openbox);
        if (!m_desktop->start(kScreen))
            QFAIL(qPrintable(m_desktop->error()));
        QVERIFY(m_server.listen());
        // A page the whole of whose view is red, to be seen on the screen.
        m_server.setPage(
            "/store",
            {200, PageServer::html("Store page", "<style>html,body{background:#ff0000}</style>"),
             false});
    }

    void cleanup() { m_program.reset(); }

    void frameKeepsItsWindowAsTheStoreOpens_data()
    {
        QTest::addColumn<bool>("restored");
        QTest::newRow("maximized") << false;
        // The window manager restores a window from its title bar; on Wayland the program's own
        // title bar does that.
        if (dynamic_cast<X11Session *>(m_desktop.get()))
            QTest::newRow("restored by the user") << true;
    }

    void frameKeepsItsWindowAsTheStoreOpens()
    {
        QFETCH(bool, restored);
        m_program = std::make_unique<DesktopProgram>(*m_desktop, QStringLiteral(ROSEQUILL_PROGRAM));
        QVERIFY(m_program->start({"--store-address", m_server.url("/store")}));
        const DesktopSession::WindowId frame = m_program->walkTo(State::Result, kScreen);
        QVERIFY2(frame, qPrintable(m_program->failure()));
        QVERIFY(m_desktop->isMaximized(frame));
        if (restored) {
            QVERIFY(m_desktop->restore(frame));
            QTRY_VERIFY(!m_desktop->isMaximized(frame));
            // The user sees it restored, at its design size and drawn there, then gives it a
            // size of their own.
            QTRY_COMPARE(m_desktop->size(frame), kDesign);
            QVERIFY(m_program->pictureChanges(frame, {}));
            m_desktop->moveResize(frame, kRestored.topLeft(), kRestored.size());
            QTRY_COMPARE(m_desktop->size(frame), kRestored.size());
        }
        const QRect before = m_desktop->geometry(frame);

        QVERIFY(m_desktop->click(frame, buttonOf(State::Result)));
        const QPoint middle(before.width() / 2, before.height() / 2);
        quint32 colour = 0;
        QVERIFY2(m_program->showsSteadily(frame, middle, 0xff0000u, colour),
                 qPrintable(QStringLiteral("the store page does not show: %1").arg(colour, 6, 16)));
        // The same native window all along: no other one came, and it is where it was.
        QCOMPARE(m_desktop->windowsTitled(QStringLiteral("Rosequill")),
                 QList<DesktopSession::WindowId>{frame});
        QCOMPARE(m_desktop->isMaximized(frame), !restored);
        QCOMPARE(m_desktop->geometry(frame), before);

        m_desktop->requestClose(frame);
        QString why;
        QVERIFY2(m_program->endedWithStatusZero(why), qPrintable(why));
    }

    // Maximized by an X11 window manager, the frame's client area reaches the screen's left,
    // right and bottom edges: no border of its own. Restored from there once the store shows,
    // it gets its design size, and the page is drawn at it.
    void frameFillsTheScreenAndRestoresToItsDesignSize()
    {
        if (!dynamic_cast<X11Session *>(m_desktop.get()))
            QSKIP("Restoring is the program's own title bar's on Wayland (tst_sizes_wayland)");
        m_program = std::make_unique<DesktopProgram>(*m_desktop, QStringLiteral(ROSEQUILL_PROGRAM));
        QVERIFY(m_program->start({"--store-address", m_server.url("/store")}));
        const DesktopSession::WindowId frame = m_program->walkTo(State::Result, kScreen);
        QVERIFY2(frame, qPrintable(m_program->failure()));
        QVERIFY(m_desktop->isMaximized(frame));
        QVERIFY(m_desktop->click(frame, buttonOf(State::Result)));
        quint32 colour = 0;
        const QRect maximized = m_desktop->geometry(frame);
        QVERIFY(m_program->showsSteadily(frame, maximized.center() - maximized.topLeft(), 0xff0000u,
                                         colour));
        QCOMPARE(maximized.left(), 0);
        QCOMPARE(maximized.right(), kScreen.width() - 1);
        QCOMPARE(maximized.bottom(), kScreen.height() - 1);
        QVERIFY(maximized.top() > 0); // below the window manager's title bar

        QVERIFY(m_desktop->restore(frame));
        QTRY_COMPARE(m_desktop->size(frame), kDesign);
        QVERIFY(!m_desktop->isMaximized(frame));
        const QPoint middle(kDesign.width() / 2, kDesign.height() / 2);
        QVERIFY2(m_program->showsSteadily(frame, middle, 0xff0000u, colour),
                 qPrintable(QStringLiteral("the restored frame shows %1").arg(colour, 6, 16)));

        m_desktop->requestClose(frame);
        QString why;
        QVERIFY2(m_program->endedWithStatusZero(why), qPrintable(why));
    }

private:
    std::unique_ptr<DesktopSession> m_desktop;
    PageServer m_server;
    std::unique_ptr<DesktopProgram> m_program;
};

ROSEQUILL_TEST_GUILESS_MAIN(TestDesktop)
#include "tst_desktop.moc"
