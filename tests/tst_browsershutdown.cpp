// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The real program's start-up and shutdown around the web engine, as a separate process: closing
// the frame window or ending the program while a page is still loading ends it with status 0 and
// without the engine's complaints about pages outliving their profile.
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include <QProcess>
#include <QTest>

class TestBrowserShutdown : public QObject
{
    Q_OBJECT

private slots:
    void endsCleanlyMidLoad_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("frame closed, headless") << "offscreen" << QByteArray("close\n");
        QTest::newRow("program ended, headless") << "offscreen" << QByteArray("quit\n");
        QTest::newRow("frame closed, on an X server") << "xcb" << QByteArray("close\n");
    }

    void endsCleanlyMidLoad()
    {
        QFETCH(QString, platform);
        QFETCH(QByteArray, command);
        PageServer server;
        QVERIFY(server.listen());
        server.setPage("/slow", {200, PageServer::html("Slow page"), true});

        QProcess session;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", platform);
        session.setProcessEnvironment(environment);
        QByteArray output;
        connect(&session, &QProcess::readyReadStandardOutput, this,
                [&] { output += session.readAllStandardOutput(); });
        const QString helper = QStringLiteral(ROSEQUILL_SESSION);
        if (platform == "xcb") {
            // An X server and a session bus of its own, as on a desktop, so that Qt does not
            // autolaunch a bus.
            session.start(QStringLiteral(ROSEQUILL_X11_SESSION),
                          {"--", helper, "--store-address", server.url("/slow")});
        } else {
            session.start(helper, {"--store-address", server.url("/slow")});
        }
        QVERIFY(session.waitForStarted());

        QTRY_VERIFY_WITH_TIMEOUT(server.wasRequested("/slow"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(output.contains("caption: Working...\n"), 30000);
        session.write(command);
        QTRY_COMPARE_WITH_TIMEOUT(session.state(), QProcess::NotRunning, 60000);

        const QByteArray log = output + session.readAllStandardError();
        QVERIFY2(!log.contains("caption: Slow page"), log.constData()); // it ended mid-load
        QVERIFY2(!log.contains("still not deleted"), log.constData());
        QVERIFY2(!log.contains("initialized from a plugin"), log.constData());
        QCOMPARE(session.exitStatus(), QProcess::NormalExit);
        QCOMPARE(session.exitCode(), 0);
    }
};

ROSEQUILL_TEST_GUILESS_MAIN(TestBrowserShutdown)
#include "tst_browsershutdown.moc"
