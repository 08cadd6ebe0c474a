// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Every window stays as it was designed, left to right, pixel for pixel, whatever asks Qt for
// right to left: the -reverse option, or any code that sets the application's direction once
// the windows are up (a catalog's QT_LAYOUT_DIRECTION does so through Qt). The real start
// routine runs in a child for each, walks the run through every state and writes each window
// as it shows; the test compares them with a plain run's.
#include "support/guardedtest.h"
#include "support/scriptedbrowser.h"
#include "support/walk.h"

#include "app/program.h"
#include "app/start.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {
const QList<State> kStates = {State::Intro, State::FirstPage, State::SecondPage, State::Result,
                              State::Store};
const QList<int> kAnswers = {1, 3, 4, 2, 1, 2, 4, 3, 1, 0};

// The child: the program as it starts, each state's front top-level window written to
// `folder`/<state>.png, then the frame closed.
int walkAndWrite(int argc, char **argv, const QString &folder, bool setDirectionLater)
{
    static ScriptedBrowser::Script script;
    static QPointer<ScriptedBrowser> made;
    app::ProgramHooks hooks;
    hooks.prepare = [](app::Program &program) {
        program.browsers().setFactory(scriptedBrowsers(script, made));
    };
    hooks.started = [&](app::Program &program) {
        QTimer::singleShot(0, qApp, [&program, folder, setDirectionLater] {
            if (setDirectionLater)
                QGuiApplication::setLayoutDirection(Qt::RightToLeft);
            for (State state : kStates) {
                if (!walkTo(program, state, kAnswers)) {
                    std::fprintf(stderr, "could not reach %s\n", qPrintable(stateName(state)));
                    QCoreApplication::exit(3);
                    return;
                }
                // The store's page has come: the browser window's caption names it, where it
                // would show what the busy poll said last, which depends on the machine's pace.
                if (state == State::Store && made)
                    made->complete(QStringLiteral("Store page"), made->navigations.value(0));
                QCoreApplication::processEvents();
                QWidget *shown = state == State::Intro ? program.intro().container()
                                                       : program.frame().container();
                shown->grab().toImage().save(QDir(folder).filePath(stateName(state) + ".png"));
            }
            program.frame().container()->close();
        });
    };
    return app::runProgram(argc, argv, hooks);
}

// Pixels that differ between two pictures of one window; all of them when the sizes differ.
qsizetype differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return qsizetype(qMax(a.width() * a.height(), b.width() * b.height()));
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qsizetype differ = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column)
            differ += x.pixel(column, row) != y.pixel(column, row);
    }
    return differ;
}
} // namespace

class TestLayoutDirection : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_plain.isValid());
        QVERIFY(walk(m_plain.path(), {}, false));
        for (State state : kStates)
            QVERIFY2(!QImage(picture(m_plain.path(), state)).isNull(),
                     qPrintable(stateName(state)));
    }

    void everyWindowAsDesigned_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("setDirectionLater");
        QTest::newRow("-reverse") << QStringList{QStringLiteral("-reverse")} << false;
        QTest::newRow("right to left asked for once the windows are up") << QStringList() << true;
    }

    void everyWindowAsDesigned()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, setDirectionLater);
        QTemporaryDir reversed;
        QVERIFY(reversed.isValid());
        QVERIFY(walk(reversed.path(), arguments, setDirectionLater));
        QStringList differ;
        for (State state : kStates) {
            const QImage designed(picture(m_plain.path(), state));
            const QImage shown(picture(reversed.path(), state));
            if (const qsizetype pixels = differingPixels(designed, shown))
                differ << QStringLiteral("%1: %2 pixels").arg(stateName(state)).arg(pixels);
        }
        QVERIFY2(differ.isEmpty(), qPrintable(differ.join("; ")));
    }

private:
    static QString picture(const QString &folder, State state)
    {
        return QDir(folder).filePath(stateName(state) + ".png");
    }

    static bool walk(const QString &folder, const QStringList &arguments, bool setDirectionLater)
    {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList all{QStringLiteral("--walk"), folder};
        if (setDirectionLater)
            all << QStringLiteral("--later");
        child.start(QCoreApplication::applicationFilePath(), all + arguments);
        return child.waitForFinished(60000) && child.exitStatus() == QProcess::NormalExit &&
               child.exitCode() == 0;
    }

    QTemporaryDir m_plain;
};

int main(int argc, char *argv[])
{
    if (argc > 2 && qstrcmp(argv[1], "--walk") == 0) {
        // The program reads its own command line: what follows the folder (and --later).
        const QString folder = QString::fromLocal8Bit(argv[2]);
        const bool later = argc > 3 && qstrcmp(argv[3], "--later") == 0;
        std::vector<char *> programArgv{argv[0]};
        for (int i = later ? 4 : 3; i < argc; ++i)
            programArgv.push_back(argv[i]);
        programArgv.push_back(nullptr);
        int programArgc = int(programArgv.size()) - 1;
        return walkAndWrite(programArgc, programArgv.data(), folder, later);
    }
    QApplication app(argc, argv);
    GuardedTest<TestLayoutDirection> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_layoutdirection.moc"
