// The program as a process: the run-time error path ends it with a non-zero status after exactly
// one report, and closing the last window ends it with status 0.
#include "app/identity.h"
#include "app/program.h"
#include "app/slots.h"
#include "forms/form1.h"
#include "forms/mdiform1.h"
#include "toolkit/fonts.h"
#include "toolkit/runtimeerror.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {
// Runs in the child process: the real start routine and default error report, with a scripted
// user who presses "Take the Test" (or closes a window) and dismisses every message box.
int runScenario(const QString &scenario)
{
    rq::applyIdentity();
    tk::registerFontSubstitutes();
    Slots windows;
    int boxes = 0;
    QString lastText;
    auto *user = new QTimer(qApp);
    QObject::connect(user, &QTimer::timeout, qApp, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++boxes;
            lastText = box->windowTitle() + '|' + box->text();
            box->done(QMessageBox::Ok);
        }
    });
    user->start(10);

    if (scenario.startsWith("fail-")) {
        const QString failing = scenario.mid(5);
        windows.loadObserver = [failing](tk::Window &w) {
            if (w.name() == failing)
                throw tk::RuntimeError(tk::errors::kObjectVariableNotSet,
                                       "Object variable not set");
        };
    }
    QTimer::singleShot(50, qApp, [&] {
        if (scenario == "close-intro")
            windows.form1().container()->close();
        else
            windows.form1().Command1()->click();
    });
    if (scenario == "close-frame") {
        QTimer::singleShot(150, qApp, [&] { windows.mdiForm1().container()->close(); });
    }
    const int status = rq::runProgram(windows);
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
        QTest::newRow("closing the intro window") << "close-intro" << 0 << "boxes=0 text=";
        QTest::newRow("closing the frame") << "close-frame" << 0 << "boxes=0 text=";
        QTest::newRow("failing frame load")
            << "fail-MDIForm1" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set";
        QTest::newRow("failing page load inside the frame's load")
            << "fail-Form2" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set";
        QTest::newRow("failing intro window at start-up")
            << "fail-Form1" << 1
            << "boxes=1 text=Rosequill|Run-time error '91':  Object variable not set";
    }

    void endings()
    {
        QFETCH(QString, scenario);
        QFETCH(int, status);
        QFETCH(QString, output);
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {"--scenario", scenario});
        QVERIFY(child.waitForFinished(30000));
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), status);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed(), output);
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int at = args.indexOf("--scenario");
    if (at >= 0 && at + 1 < args.size())
        return runScenario(args.at(at + 1));
    TestProcess test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_process.moc"
