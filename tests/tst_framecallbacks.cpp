// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// On Wayland, every way a window of the program goes (hidden by the flow, closed, a dialog
// answered, the run ending with its windows up, the store's page among them) while the
// compositor's answer to its last frame is being handled. Qt's Wayland client handles that
// answer on a thread of its own; the frame-delay library (wayland/framedelay.h) holds each answer
// back for a while, so that the window goes right inside that handling every time, not once in a
// thousand runs. A crash there ends the process: each case runs in a process of its own.
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"
#include "support/scriptedbrowser.h"
#include "wayland/framedelay.h"

#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/resultwindow.h"

#include <QDeadlineTimer>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QWindow>

namespace {
// Longer than any wait of the test's own for its turn below, shorter than what the program waits
// for an answer before a window goes.
constexpr int kHoldMs = 60;

// A widget that paints itself when repainted. Repainting the window alone paints nothing where
// opaque children cover all of it, and then no frame is sent at all.
QWidget *paintedPart(QWidget *window)
{
    QWidget *top = window->childAt(window->rect().center());
    return top ? top : window;
}

// Paints `widget`'s window and returns once the answer to its frame is being held back: the window
// is to go within the next kHoldMs.
bool frameInFlight(QWidget *widget)
{
    // Drawn at all only once the compositor has configured it.
    if (!QTest::qWaitForWindowExposed(widget->window(), kEngineWaitMs))
        return false;
    const QDeadlineTimer deadline(kEngineWaitMs);
    while (!deadline.hasExpired()) {
        // Armed after the paint: a window composed through OpenGL waits in it for the answer to
        // its frame before.
        paintedPart(widget->window())->repaint();
        const int before = rosequill_frame_answers_held_so_far();
        rosequill_hold_frame_answers(kHoldMs);
        const QDeadlineTimer frame(500);
        while (!rosequill_frame_answer_held() && !frame.hasExpired() &&
               rosequill_frame_answers_held_so_far() == before) {
            QCoreApplication::processEvents();
            QThread::usleep(200);
        }
        if (rosequill_frame_answer_held())
            return true;
        // Answered before the hold was armed, or held and handled during a paint: another frame.
        rosequill_hold_frame_answers(0);
    }
    return false;
}

void stopHolding()
{
    rosequill_hold_frame_answers(0);
}

QMessageBox *openMessageBox()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}
} // namespace

class TestFrameCallbacks : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        const bool child = qEnvironmentVariableIsSet("ROSEQUILL_FRAMES_CHILD");
        const bool runner = qstrcmp(QTest::currentTestFunction(), "inProcessesOfTheirOwn") == 0;
        if (child == runner)
            QSKIP(child ? "the child runs one case" : "runs in a child: inProcessesOfTheirOwn");
        if (QGuiApplication::platformName() != QLatin1String("wayland"))
            QSKIP("a Wayland client's frames only");
        m_program = std::make_unique<ProgramFixture>();
    }

    void cleanup()
    {
        stopHolding();
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void introHiddenByTakeTheTest()
    {
        m_program->start();
        forms::IntroWindow &intro = m_program->program->intro();
        QVERIFY(waitForActive(intro.container()));
        QVERIFY(frameInFlight(intro.container()));
        ProgramFixture::click(intro.takeTestButton());
        stopHolding();
        QVERIFY(!intro.isVisible());
        QVERIFY(m_program->program->frame().isVisible());
    }

    void frameClosedByTheUser()
    {
        QVERIFY(m_program->walkTo(State::FirstPage));
        forms::FrameWindow &frame = m_program->program->frame();
        QVERIFY(frameInFlight(frame.container()));
        // What the compositor's close request comes to.
        frame.container()->windowHandle()->close();
        stopHolding();
        QTRY_VERIFY(!frame.isLoaded());
    }

    void dialogAnswered()
    {
        // No engine in an empty directory: the browser window says so in a message box.
        QTemporaryDir noEngine;
        m_program->browsers().setFactory(browser::pluginBrowserFactory({noEngine.path()}));
        QVERIFY(m_program->walkTo(State::Store));
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = openMessageBox()) != nullptr);
        QVERIFY(waitForActive(box));
        QVERIFY(frameInFlight(box));
        box->button(QMessageBox::Ok)->click();
        stopHolding();
        QTRY_VERIFY(!openMessageBox());
    }

    void runEndsWithItsWindowsUp()
    {
        m_program->browsers().setFactory(browser::browserFactory([](QWidget *parent) {
            return new ScriptedBrowser(parent, {false, false, false, false, {}});
        }));
        QVERIFY(m_program->walkTo(State::Store));
        QVERIFY(frameInFlight(m_program->program->frame().container()));
        m_program.reset();
        stopHolding();
    }

    void storeGoesWithItsPage()
    {
        PageServer server;
        QVERIFY(server.listen());
        // Still, once drawn: a window composed through OpenGL waits for the answer to its last
        // frame before it draws the next, and the test's turn must come while that is held.
        server.setPage("/store", {200, PageServer::html("Store", "<h1>Roses</h1>"), false});
        m_program->browsers().setFactory(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
        m_program->program->browser().setStoreAddress(server.url("/store"));
        QVERIFY(m_program->walkTo(State::Store));
        forms::BrowserWindow &browser = m_program->program->browser();
        QTRY_COMPARE_WITH_TIMEOUT(browser.caption(), QStringLiteral("Store"), kEngineWaitMs);
        QVERIFY(frameInFlight(m_program->program->frame().container()));
        m_program.reset();
        stopHolding();
    }

    // The cases above, each in a process of its own.
    void inProcessesOfTheirOwn_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("the intro window hidden by Take the Test") << "introHiddenByTakeTheTest";
        QTest::newRow("the frame closed by the user") << "frameClosedByTheUser";
        QTest::newRow("a message box answered") << "dialogAnswered";
        QTest::newRow("the run ends with its windows up") << "runEndsWithItsWindowsUp";
        QTest::newRow("the store's page goes with the frame") << "storeGoesWithItsPage";
    }

    void inProcessesOfTheirOwn()
    {
        QFETCH(QString, function);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ROSEQUILL_FRAMES_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {function});
        QVERIFY(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestFrameCallbacks::" + function.toLatin1()),
                 output.constData());
    }

private:
    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestFrameCallbacks)
#include "tst_framecallbacks.moc"
