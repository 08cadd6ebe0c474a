// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The program as a process: the run-time error path ends it with a non-zero status after exactly
// one report, and closing the last window ends it with status 0, also with a stderr that nobody
// reads.
#include "support/guardedtest.h"
#include "support/scriptedbrowser.h"
#include "support/walk.h"

#include "app/program.h"
#include "app/start.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "windowkit/runtimeerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QScopeGuard>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Runs in the child process: the real start routine and default error report, with a scripted
// user who presses "Take the Test" (or closes a window) and dismisses every message box.
int runScenario(int &argc, char **argv, const QString &scenario, bool noisy)
{
    int boxes = 0;
    QString lastText;
    app::ProgramHooks hooks;
    hooks.prepare = [&](app::Program &program) {
        if (noisy) {
            // As a library of the process would, or the engine: straight to stderr.
            auto *noise = new QTimer(qApp);
            QObject::connect(noise, &QTimer::timeout, qApp, [] {
                const QByteArray line(8191, 'n');
                std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
                std::fputc('\n', stderr);
            });
            noise->start(5);
        }
        auto *user = new QTimer(qApp);
        QObject::connect(user, &QTimer::timeout, qApp, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                ++boxes;
                lastText = box->windowTitle() + '|' + box->text();
                box->done(QMessageBox::Ok);
            }
        });
        user->start(10);
        if (scenario == "fail-tick") {
            program.browsers().setFactory(browser::browserFactory([](QWidget *parent) {
                ScriptedBrowser::Script script;
                script.failBusy = true;
                return new ScriptedBrowser(parent, script);
            }));
        } else if (scenario.startsWith("fail-")) {
            const QString failing = scenario.mid(5);
            program.loadObserver = [failing](windowkit::Window &w) {
                if (w.name() == failing)
                    throw windowkit::RuntimeError(windowkit::errors::kObjectVariableNotSet,
                                                  "Object variable not set");
            };
        }
    };
    hooks.started = [&](app::Program &program) {
        QTimer::singleShot(50, qApp, [&program, scenario] {
            if (scenario == "close-intro")
                program.intro().container()->close();
            else
                stepOn(program);
        });
        // On to the store, whose busy poll fails at its first tick and goes on ticking.
        if (scenario == "fail-tick") {
            QTimer::singleShot(100, qApp, [&program] { walkTo(program, State::Store); });
        }
        if (scenario == "close-frame")
            QTimer::singleShot(150, qApp, [&program] { program.frame().container()->close(); });
    };
    const int status = app::runProgram(argc, argv, hooks);
    std::printf("boxes=%d text=%s\n", boxes, qPrintable(lastText.replace('\n', ' ')));
    return status;
}
} // namespace

class TestProcess : public QObject
{
    Q_OBJECT

private slots:
    void endings_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("output");
        // A pipe nobody reads, Qt saying all it can and the process writing to it straight.
        QTest::addColumn<bool>("stderrFull");
        QTest::newRow("closing the intro window") << "close-intro" << 0 << "boxes=0 text=" << false;
        QTest::newRow("closing the frame, stderr full")
            << "close-frame" << 0 << "boxes=0 text=" << true;
        QTest::newRow("closing the frame") << "close-frame" << 0 << "boxes=0 text=" << false;
        QTest::newRow("failing frame load")
            << "fail-MDIForm1" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set" << false;
        QTest::newRow("failing page load inside the frame's load")
            << "fail-Form2" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set" << false;
        QTest::newRow("failing intro window at start-up")
            << "fail-Form1" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set" << false;
        QTest::newRow("failing frame load, stderr full")
            << "fail-MDIForm1" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set" << true;
        QTest::newRow("failing tick of the browser window's busy poll")
            << "fail-tick" << 1
            << "boxes=1 text=Rosequill|Run-time error '-2147467259':  scripted failure" << false;
    }

    void endings()
    {
        QFETCH(QString, scenario);
        QFETCH(int, status);
        QFETCH(QString, output);
        QFETCH(bool, stderrFull);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList arguments{QStringLiteral("--scenario"), scenario};
        int full[2] = {-1, -1};
        const auto closeFull = qScopeGuard([&] {
            for (int end : full) {
                if (end >= 0)
                    ::close(end);
            }
        });
        if (stderrFull) {
            // Filled to the brim and never read, as a terminal that is stopped: any write to it
            // waits for ever.
            QVERIFY(::pipe2(full, O_CLOEXEC | O_NONBLOCK) == 0);
            const QByteArray block(4096, 'x');
            while (::write(full[1], block.constData(), size_t(block.size())) > 0) {
            }
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert("QT_LOGGING_RULES", "*.debug=true");
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::SeparateChannels);
            arguments << QStringLiteral("--noisy");
            // Opened afresh, so the child's stderr waits as an ordinary one does.
            child.setStandardErrorFile(QStringLiteral("/proc/self/fd/%1").arg(full[1]));
        }
        child.start(QCoreApplication::applicationFilePath(), arguments);
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), output);
    }
};

int main(int argc, char *argv[])
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (qstrcmp(argv[i], "--scenario") == 0) {
            // The program reads its own command line: the scenario is none of its options.
            int programArgc = 1;
            const bool noisy = i + 2 < argc && qstrcmp(argv[i + 2], "--noisy") == 0;
            return runScenario(programArgc, argv, QString::fromLocal8Bit(argv[i + 1]), noisy);
        }
    }
    QApplication app(argc, argv);
    GuardedTest<TestProcess> test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_process.moc"
