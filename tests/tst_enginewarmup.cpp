// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What is readied ahead of the window that needs it: OpenGL once the intro window is on screen
// (for the frame, which will hold the engine's view), the browser engine and its processes while
// the result window is up: neither before its window is on screen, the engine not at all where a
// stand-in takes the plugin's place, nothing asked of the store before the click, and the store
// then opens on the processes already running. Each case looks at what the process has mapped and
// started, so each runs in a fresh process of its own, and this test does not link the engine.
#include "support/engineprocesses.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"
#include "support/scriptedbrowser.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/resultwindow.h"

#include "browser/webbrowser.h"

#include <QFile>
#include <QOpenGLContext>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

namespace {
bool mapped(const char *library)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(library);
}

constexpr const char *kPlugin = "librosequill_webengine.so";
constexpr const char *kEngine = "libQt6WebEngineCore.so";

// The renderers under this process, the kind of helper that starts last on the hidden page.
QList<EngineProcess> renderers()
{
    QList<EngineProcess> found = engineProcesses();
    found.removeIf([](const EngineProcess &p) { return p.type != "renderer"; });
    return found;
}

// What a user takes to read the score.
constexpr int kReadingMs = 1000;

// Notes the first paint of a widget, the moment the readying is timed from.
class PaintWatch final : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};
} // namespace

class TestEngineWarmup : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Only a process of its own shows what loads when.
        const bool child = qEnvironmentVariableIsSet("ROSEQUILL_WARMUP_CHILD");
        const bool runner = qstrcmp(QTest::currentTestFunction(), "inFreshProcesses") == 0;
        if (child == runner)
            QSKIP(child ? "the child runs one case" : "runs in a child process: inFreshProcesses");
        m_program = std::make_unique<ProgramFixture>();
    }

    void cleanup() { m_program.reset(); }

    void readiedOnceTheResultIsOnScreen()
    {
        QVERIFY(m_server.listen());
        m_server.setPage("/store", {200, PageServer::html("Store"), false});
        m_program->browsers().setFactory(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("initialized from a plugin")));

        QVERIFY(m_program->walkTo(State::Result, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        app::Program &w = *m_program->program;
        QVERIFY(w.result().isVisible());
        // Not while the user was on the pages, nor before the result has been drawn.
        QVERIFY(!mapped(kPlugin));
        QVERIFY(!mapped(kEngine));
        QCOMPARE(engineProcesses(), QList<EngineProcess>());

        QTRY_VERIFY_WITH_TIMEOUT(mapped(kPlugin) && mapped(kEngine), kEngineWaitMs);
        // The engine's processes start while the result is read, a renderer among them.
        QTRY_COMPARE_WITH_TIMEOUT(renderers().size(), 1, kEngineWaitMs);
        QTest::qWait(kReadingMs);
        // No browser window and no view of the engine yet, and nothing asked of the store: not a
        // request, not a connection opened ahead.
        QVERIFY(!w.peek(QStringLiteral("frmBrowser")));
        for (QWidget *widget : QApplication::allWidgets())
            QVERIFY2(!widget->inherits("QWebEngineView"), widget->metaObject()->className());
        QCOMPARE(m_server.connectionCount(), 0);
        QCOMPARE(m_server.requestHeads(), {});
        const QList<EngineProcess> readied = renderers();

        w.browser().setStoreAddress(m_server.url("/store"));
        QVERIFY(m_program->walkTo(State::Store));
        QVERIFY(w.browser().isVisible());
        QTRY_COMPARE_WITH_TIMEOUT(w.browser().caption(), QStringLiteral("Store"), 30000);
        QCOMPARE(m_server.requestCount("/store"), 1);
        // The store's page shows on the renderer that was waiting for it.
        QCOMPARE(renderers(), readied);
        QVERIFY(m_program->reports.isEmpty());
    }

    void oneWarmUpForAResultLoadedAgain()
    {
        QVERIFY(m_server.listen());
        m_server.setPage("/store", {200, PageServer::html("Store"), false});
        m_program->browsers().setFactory(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
        QVERIFY(m_program->walkTo(State::Result, {1, 2, 3, 0, 1, 2, 3, 0, 1, 2}));
        app::Program &w = *m_program->program;
        QTRY_COMPARE_WITH_TIMEOUT(renderers().size(), 1, kEngineWaitMs);
        QTest::qWait(kReadingMs);
        const QList<EngineProcess> readied = engineProcesses();
        const QList<EngineProcess> readiedRenderers = renderers();

        // The user closes the result window; it is loaded and drawn again.
        w.result().container()->close();
        QTRY_VERIFY(!w.result().isLoaded());
        QVERIFY(w.frame().isVisible());
        w.result().show();
        PaintWatch result(w.result().client());
        QTRY_VERIFY_WITH_TIMEOUT(result.painted, kEngineWaitMs);
        QTest::qWait(kReadingMs);
        QCOMPARE(engineProcesses(), readied);

        w.browser().setStoreAddress(m_server.url("/store"));
        QVERIFY(m_program->walkTo(State::Store));
        QTRY_COMPARE_WITH_TIMEOUT(w.browser().caption(), QStringLiteral("Store"), 30000);
        QCOMPARE(renderers(), readiedRenderers);
        QVERIFY(m_program->reports.isEmpty());
    }

    void nothingForAStandIn()
    {
        m_program->browsers().setFactory(scriptedBrowsers());
        QVERIFY(m_program->walkTo(State::Result, {2, 2, 2, 2, 2, 2, 2, 2, 2, 2}));
        PaintWatch result(m_program->program->result().client());
        QTRY_VERIFY_WITH_TIMEOUT(result.painted, kEngineWaitMs);
        // The readying would have run within two passes of the event loop after the paint.
        bool passed = false;
        QTimer::singleShot(0, [&passed] { QTimer::singleShot(0, [&passed] { passed = true; }); });
        QTRY_VERIFY(passed);
        QVERIFY(!mapped(kPlugin));
        QVERIFY(!mapped(kEngine));
        QCOMPARE(engineProcesses(), QList<EngineProcess>());
    }

    void openGLReadiedOnceTheIntroIsOnScreen()
    {
        forms::IntroWindow &intro = m_program->program->intro();
        intro.load();
        PaintWatch painted(intro.client());
        QVERIFY(!QOpenGLContext::globalShareContext());
        m_program->start();
        QTRY_VERIFY_WITH_TIMEOUT(painted.painted, kEngineWaitMs);
        QVERIFY(!QOpenGLContext::globalShareContext());
        QTRY_VERIFY(QOpenGLContext::globalShareContext());
        // OpenGL is not the engine: nothing of that through the question pages.
        QVERIFY(m_program->walkTo(State::SecondPage));
        QVERIFY(!mapped(kPlugin));
        QVERIFY(!mapped(kEngine));
        QCOMPARE(engineProcesses(), QList<EngineProcess>());
    }

    void closedWhileReadying()
    {
        m_program->browsers().setFactory(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
        QVERIFY(m_program->walkTo(State::Result, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
        PaintWatch result(m_program->program->result().client());
        QTRY_VERIFY_WITH_TIMEOUT(result.painted, kEngineWaitMs);
        // The frame closes, and every window with it, as soon as the result has been drawn: the
        // engine is readied all the same, for nobody, and the windows go as ever.
        m_program->program->frame().container()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!m_program->program->frame().isLoaded(), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(mapped(kPlugin) && mapped(kEngine), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(renderers().size(), 1, kEngineWaitMs);
        QVERIFY(m_program->reports.isEmpty());
        // The hidden page goes with the run, and its renderer with it.
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(renderers(), QList<EngineProcess>(), kEngineWaitMs);
    }

    // The cases above, each in a child process of this test.
    void inFreshProcesses_data()
    {
        QTest::addColumn<QString>("function");
        QTest::newRow("readied once the result is on screen") << "readiedOnceTheResultIsOnScreen";
        QTest::newRow("nothing for a stand-in") << "nothingForAStandIn";
        QTest::newRow("OpenGL once the intro is on screen")
            << "openGLReadiedOnceTheIntroIsOnScreen";
        QTest::newRow("closed while readying") << "closedWhileReadying";
        QTest::newRow("one warm-up for a result loaded again") << "oneWarmUpForAResultLoadedAgain";
    }

    void inFreshProcesses()
    {
        QFETCH(QString, function);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("ROSEQUILL_WARMUP_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(), {function});
        QVERIFY(child.waitForFinished(90000));
        const QByteArray output = child.readAll();
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 output.constData());
        QVERIFY2(output.contains("PASS   : TestEngineWarmup::" + function.toLatin1()),
                 output.constData());
    }

private:
    std::unique_ptr<ProgramFixture> m_program;
    PageServer m_server;
};

ROSEQUILL_TEST_MAIN(TestEngineWarmup)
#include "tst_enginewarmup.moc"
