// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The tests' own guard (support/guardedtest.h): a test function that throws fails alone, and the
// functions after it still run.
#include "support/guardedtest.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <stdexcept>

// Run in a child of its own: unguarded, its first function would end the whole program.
class Throwing : public QObject
{
    Q_OBJECT

private slots:
    void throwsLikeAFailingLoad()
    {
        throw std::runtime_error("Run-time error '91':\n\nObject variable not set");
    }
    void runsAfterIt() { QVERIFY(true); }
};

class TestGuardedTest : public QObject
{
    Q_OBJECT

private slots:
    void aFunctionThatThrowsFailsAlone()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--throwing")});
        QVERIFY(child.waitForFinished(30000));
        const QString output = QString::fromLocal8Bit(child.readAllStandardOutput());
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1); // one function failed
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : Throwing::throwsLikeAFailingLoad() the "
                                                "test function threw: Run-time error '91'")),
                 qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("PASS   : Throwing::runsAfterIt()")),
                 qPrintable(output));
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--throwing") == 0) {
        GuardedTest<Throwing> throwing;
        return QTest::qExec(&throwing, 1, argv);
    }
    TestGuardedTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_guardedtest.moc"
