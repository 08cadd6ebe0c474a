// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The browser control on the real web engine plugin, headless, against a server of the test's
// own: what navigate, isBusy, locationName and downloadComplete do, and the browser window on it.
#include "support/browserfixture.h"
#include "support/browserlayout.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include "app/commandline.h"
#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "platform/openglsharing.h"

#include <QBackingStore>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <qpa/qplatformbackingstore.h>

#include <unistd.h>

namespace {
// Loads pages from a local server and checks the busy state, name and completion signal of a
// browser control, then the captions, address box, focus and layout of the window around it. init
// builds a new program and page set and cleanup takes them down again. A test gets a bare control
// from createBrowser or a whole window from open, starts a load, waits on wasRequested until the
// server has seen it, and lets a held page go with release. What depends on the engine's pace is
// polled up to kEngineWaitMs; a plain QVERIFY or QCOMPARE states what must hold at that very
// moment.
const QString kWorking = QStringLiteral("Working...");

// The plugin directory is a literal fixed when the test is compiled, so a plugin moved after the
// build is not found through it.
std::unique_ptr<browser::WebBrowserFactory> engineFactory()
{
    return browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)});
}
} // namespace

// Qt Test runs init and cleanup around every data row, not just around every function. The _data
// functions run before the init of their first row, so they may use m_server but not m_program.
class TestWebEngine : public QObject
{
    Q_OBJECT

private slots:
    // Has to come first, since the _data functions put the server's port into their addresses. If
    // listening fails, Qt Test runs none of the tests.
    void initTestCase() { QVERIFY(m_server.listen()); }

    void init()
    {
        m_program = std::make_unique<ProgramFixture>(engineFactory());
        m_captions.clear();
        // A request left over from an earlier row would let a wait on wasRequested end before the
        // page of this row was asked for.
        m_server.forgetRequests();
        // The three fields are the status, the body and whether the reply is held back. With true
        // the server answers after release, so a test can look at a load that cannot end yet.
        // Nothing is set for /missing, which the rows on a missing page rely on.
        m_server.setPage("/titled", {200, PageServer::html("Titled page"), false});
        m_server.setPage("/untitled", {200, PageServer::html({}, "No title here"), false});
        m_server.setPage("/slow", {200, PageServer::html("Slow page"), true});
        m_server.setPage("/slow2", {200, PageServer::html("Second slow page"), true});
        m_server.setPage("/typed", {200, PageServer::html("Typed page"), false});
        // followingALinkNeverShowsWorking finds the link by its id, next, and its target is held
        // so that the load can be caught halfway.
        m_server.setPage(
            "/linking",
            {200, PageServer::html("Linking page", "<a id=\"next\" href=\"/linked\">on</a>"),
             false});
        m_server.setPage("/linked", {200, PageServer::html("Linked page"), true});
    }

    // Runs after a failed row as well, and after tests that made no host or have already reset the
    // program; resetting an empty pointer does nothing.
    void cleanup()
    {
        // A control of the test's own goes before the run it was made in.
        m_host.reset();
        m_program.reset();
        // A window that outlives its program fails the row that left it behind instead of
        // upsetting the counts of a later one.
        QCOMPARE(livingTopLevels(), 0);
    }

    // The control on its own.

    void runsOnTheEngineWithItsSandboxOffOnlyForRoot()
    {
        browser::WebBrowser *browser = createBrowser();
        QVERIFY(browser->findChild<QWebEngineView *>()); // the plugin, not the stand-in
        // Chromium refuses to run as root with its sandbox on. Comparing the two booleans checks
        // both directions: the variable has to be set for root and unset for everybody else.
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), geteuid() == 0);
    }

    void refusesWhatIsNoAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("   ");
        QTest::newRow("no valid URL") << QStringLiteral("not an address");
    }

    // The refusal reaches the caller as an exception from navigate itself. The control must be
    // left as it was, not busy, without a name and with no downloadComplete, or a caller waiting
    // for the end of a load would be misled.
    void refusesWhatIsNoAddress()
    {
        QFETCH(QString, address);
        browser::WebBrowser *browser = createBrowser();
        QSignalSpy completed(browser, &browser::WebBrowser::downloadComplete);
        QVERIFY_THROWS_EXCEPTION(windowkit::RuntimeError, browser->navigate(address));
        QVERIFY(!browser->isBusy());
        QCOMPARE(browser->locationName(), QString());
        QCOMPARE(completed.size(), 0);
    }

    void busyFromNavigateUntilTheLoadEnds()
    {
        browser::WebBrowser *browser = createBrowser();
        QSignalSpy completed(browser, &browser::WebBrowser::downloadComplete);
        browser->navigate(m_server.address("/slow")); // typed without a scheme: http
        QVERIFY(browser->isBusy());                   // at once, before the engine has even started
        // Once the request is in and the reply held, the load can't finish, so the two checks that
        // follow do not race the engine.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/slow"), kEngineWaitMs);
        QVERIFY(browser->isBusy());
        QCOMPARE(completed.size(), 0);
        m_server.release("/slow");
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, kEngineWaitMs);
        QVERIFY(!browser->isBusy());
        QCOMPARE(browser->locationName(), QStringLiteral("Slow page"));
    }

    void navigatingAgainWhileAPageLoads()
    {
        browser::WebBrowser *browser = createBrowser();
        QSignalSpy completed(browser, &browser::WebBrowser::downloadComplete);
        browser->navigate(m_server.url("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/slow"), kEngineWaitMs);
        browser->navigate(m_server.url("/slow2"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/slow2"), kEngineWaitMs);
        QVERIFY(browser->isBusy()); // the first load given up, the second going on
        // Both replies are let go, the abandoned one too; the name at the end tells which load
        // won.
        m_server.release("/slow");
        m_server.release("/slow2");
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isBusy(), kEngineWaitMs);
        // Whether the load given up signals its own end is left open, so the count has a lower
        // bound and no exact value.
        QVERIFY(completed.size() > 0);
        QCOMPARE(browser->locationName(), QStringLiteral("Second slow page"));
    }

    void loadsEndWithDownloadComplete_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name"); // a pattern
        const QString port = QString::number(PageServer::refusedPort());
        // The name column is matched as a regular expression. Titles are anchored at both ends;
        // the patterns for addresses are not, so they match with or without a scheme in front and
        // with whatever port the server got.
        QTest::newRow("a titled page") << m_server.url("/titled") << "^Titled page$";
        QTest::newRow("a page without a title")
            << m_server.url("/untitled") << "127\\.0\\.0\\.1:\\d+/untitled";
        QTest::newRow("a missing page")
            << m_server.url("/missing") << "127\\.0\\.0\\.1:\\d+/missing";
        QTest::newRow("a refused port")
            << QStringLiteral("http://127.0.0.1:%1/").arg(port) << "^Page not opened$";
    }

    // Good and failed loads end alike, with one downloadComplete and the control no longer busy.
    // Only the name tells them apart: the title, the address for a page that has none or is
    // missing, or a fixed text when no connection was made.
    void loadsEndWithDownloadComplete()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        browser::WebBrowser *browser = createBrowser();
        QSignalSpy completed(browser, &browser::WebBrowser::downloadComplete);
        browser->navigate(address);
        QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, kEngineWaitMs);
        QVERIFY(!browser->isBusy());
        QVERIFY2(QRegularExpression(name).match(browser->locationName()).hasMatch(),
                 qPrintable(browser->locationName()));
    }

    // navigate accepts these addresses and goes busy, yet no page load follows whose end could
    // clear that state. Without a limit on the wait for a start, the control would stay busy for
    // good.
    void navigationsThatLoadNothingEndBusy_data()
    {
        QTest::addColumn<bool>("afterAPage");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name"); // what the browser is named by once no longer busy
        // 256 is past 255, the largest value of an IPv4 octet, so the engine gets no usable host
        // from it although navigate lets the address through.
        const QString unparsable = QStringLiteral("http://256.1.1.1/");
        // A jump needs its page to be there already, hence true: /titled is loaded first, and then
        // #part changes the position but not the document, so the title stays.
        QTest::newRow("a jump within the page")
            << true << m_server.url("/titled#part") << QStringLiteral("Titled page");
        QTest::newRow("a host the engine cannot parse")
            << true << unparsable << QStringLiteral("Titled page");
        // On a page shown afresh, which may have to start its renderer first, the wait for the
        // start is longer; the engine never takes this one up, and the page has no address.
        QTest::newRow("a host the engine cannot parse, as the first address")
            << false << unparsable << unparsable;
    }

    void navigationsThatLoadNothingEndBusy()
    {
        QFETCH(bool, afterAPage);
        QFETCH(QString, address);
        QFETCH(QString, name);
        browser::WebBrowser *browser = createBrowser();
        // The first load is awaited to its end, so that the busy state checked further down can
        // come only from the second navigate.
        if (afterAPage) {
            QSignalSpy completed(browser, &browser::WebBrowser::downloadComplete);
            browser->navigate(m_server.url("/titled"));
            QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1, kEngineWaitMs);
        }
        browser->navigate(address);
        QVERIFY(browser->isBusy());
        if (!afterAPage) {
            // Where a page in use would have given up on the start.
            QTest::qWait(1500);
            QVERIFY(browser->isBusy());
        }
        // Polls isBusy and not the signal, as these rows make no claim about downloadComplete.
        QTRY_VERIFY_WITH_TIMEOUT(!browser->isBusy(), kEngineWaitMs);
        QCOMPARE(browser->locationName(), name);
    }

    // The browser window on it.

    void captionWhileASlowPageLoads()
    {
        forms::BrowserWindow &window = open(m_server.url("/slow"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), kWorking, kEngineWaitMs);
        // The timer runs while the window waits for a page it asked for itself;
        // followingALinkNeverShowsWorking shows the other case.
        QVERIFY(window.busyTimer()->isActive());
        m_server.release("/slow");
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Slow page"), kEngineWaitMs);
        // The list of captions is judged after the timer has stopped, when the window has finished
        // waiting for this page.
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        // "Working..." until the page is there, then its name. On a busy machine the load can end
        // before the engine has read the page's title: its address stands in for a moment.
        QCOMPARE(m_captions.first(), kWorking);
        QCOMPARE(m_captions.last(), QStringLiteral("Slow page"));
        QCOMPARE(m_captions.count(kWorking), 1);
        // Two sequences pass: "Working...", "Slow page", and "Working...", an address ending in
        // /slow, "Slow page". Anything longer, or another text in the middle, fails and prints the
        // whole list.
        QVERIFY2(m_captions.size() == 2 ||
                     (m_captions.size() == 3 && m_captions.at(1).endsWith(QStringLiteral("/slow"))),
                 qPrintable(m_captions.join(" | ")));
        QCOMPARE(window.addressBox()->count(), 1);
        QVERIFY(m_program->reports.isEmpty());
    }

    // A store address on the command line, through the windows, to the page on the engine.
    void opensTheStoreAddressOfTheCommandLine()
    {
        const QString store = m_server.url("/titled");
        const app::StartOptions options = app::startOptions({"rosequill", "--store-address", store},
                                                            {}, forms::builtInAddresses());
        QVERIFY(!options.ending);
        // Replaces the program init made, which knows nothing of these addresses. The new fixture
        // is built before the old one is destroyed, so for a moment both exist.
        m_program = std::make_unique<ProgramFixture>(engineFactory(), options.addresses);
        QVERIFY(m_program->walkTo(State::Store));
        forms::BrowserWindow &window = m_program->program->browser();
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/titled"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        QCOMPARE(window.addressBox()->currentText(), store);
        QVERIFY(m_program->reports.isEmpty());
    }

    void enterOnATypedAddress_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption"); // a pattern
        const QString port = QString::number(PageServer::refusedPort());
        QTest::newRow("a page") << m_server.address("/typed") << "^Typed page$";
        // Anchored at the end alone, because the host and the port in front vary from run to run.
        QTest::newRow("a missing page") << m_server.address("/missing") << "/missing$";
        QTest::newRow("a refused port")
            << QStringLiteral("127.0.0.1:%1").arg(port) << "^Page not opened$";
    }

    void enterOnATypedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, caption);
        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        // The timer must be at rest before Return is pressed, or the check right after the key
        // could pass on the first load's timer.
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);

        typeIntoAddressBox(window, typed);
        QTest::keyClick(window.addressBox(), Qt::Key_Return);
        // keyClick delivers the key before it returns, so the navigation has already begun here
        // and no polling is needed.
        QVERIFY(window.busyTimer()->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        // Polled separately from the timer, since the caption may show the address until the
        // engine has read the title.
        QTRY_VERIFY2_WITH_TIMEOUT(QRegularExpression(caption).match(window.caption()).hasMatch(),
                                  qPrintable(window.caption()), kEngineWaitMs);
        QCOMPARE(window.addressBox()->currentText(), typed);
        // A typed address stays in the edit field but is not added to the list, whose single entry
        // remains the address the window was opened with.
        QCOMPARE(window.addressBox()->count(), 1);
        QCOMPARE(window.addressBox()->itemText(0), m_server.url("/titled"));
        QVERIFY(m_program->reports.isEmpty());
    }

    void keyboardStaysWithTheFrameWhenTheEngineMovesIn()
    {
        // Where it matters: a window system whose windows get replaced, on X without a window
        // manager to hand the focus back, on Wayland with the compositor alone to give it.
        if (QGuiApplication::platformName() == QLatin1String("offscreen"))
            QSKIP("needs a window system whose windows the engine's view replaces");
        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QWidget *frame = m_program->program->frame().container();
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::activeWindow(), frame, kEngineWaitMs);
        // The key goes to whichever widget has the focus, not to the address box, so the test
        // fails if the focus was lost when the view came in.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(window.addressBox()->hasFocus(), kEngineWaitMs);
    }

    // While the result is read, the frame sets up its drawing through OpenGL in its own native
    // window, so the browser window's first frame does not wait for that; not before. It goes on
    // in software until the browser comes.
    void frameDrawsThroughOpenGLWhileTheResultIsRead()
    {
        QVERIFY(m_program->walkTo(State::SecondPage));
        QWidget *frame = m_program->program->frame().container();
        if (frame->windowHandle()->surfaceType() != QSurface::OpenGLSurface)
            QSKIP("no OpenGL on this platform: the frame draws in software all along");
        // internalWinId reports the native window without creating one, as winId would. The value
        // is kept to prove later that the same native window is still in use.
        const WId native = frame->internalWinId();
        // Fetches the backing store afresh on every call, so polling sees the current one. Qt 6.5
        // made rhi take the window, hence the two forms.
        const auto openGLReady = [frame] {
            QPlatformBackingStore *store = frame->backingStore()->handle();
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
            return store->rhi() != nullptr;
#else
            return store->rhi(frame->windowHandle()) != nullptr;
#endif
        };
        QVERIFY(!openGLReady());

        QVERIFY(m_program->walkTo(State::Result));
        QTRY_VERIFY_WITH_TIMEOUT(openGLReady(), kEngineWaitMs);
        // Ready is not the same as in use: the OpenGL side exists now, but the frame must still
        // compose in software until the browser window opens.
        QVERIFY(!platform::composesThroughOpenGL(frame));
        QCOMPARE(frame->internalWinId(), native);
        // With no browser window in existence, the readiness seen above must have come from the
        // result window.
        QVERIFY(!m_program->program->peek(QStringLiteral("frmBrowser")));

        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        QVERIFY(platform::composesThroughOpenGL(frame));
        QCOMPARE(frame->internalWinId(), native);
    }

    // The engine's view shows once the browser window has been drawn, the page loading
    // meanwhile; a window that is not drawn at once gets its view when it is, and a result window
    // read while the frame is not on screen readies the engine whenever it is drawn.
    void theViewShowsOnceTheWindowIsDrawn_data()
    {
        QTest::addColumn<State>("minimizedFrom"); // the frame minimized from there on
        // Store stands for never minimized, as the walk in the test itself goes no further than
        // Result.
        QTest::newRow("the frame on screen") << State::Store;
        QTest::newRow("the frame minimized as the browser opens") << State::Result;
        QTest::newRow("the frame minimized while the result is read") << State::SecondPage;
    }

    void theViewShowsOnceTheWindowIsDrawn()
    {
        QFETCH(State, minimizedFrom);
        const bool minimized = minimizedFrom != State::Store;
        // For the SecondPage row the steps are: walk to SecondPage, minimize, walk on to Result,
        // open the browser. For the Result row the frame is minimized at Result and the second
        // walk has nothing left to do. The Store row goes straight to Result and minimizes
        // nothing.
        QVERIFY(m_program->walkTo(minimized ? minimizedFrom : State::Result));
        QWidget *frame = m_program->program->frame().container();
        if (minimized) {
            frame->showMinimized();
            QTRY_VERIFY_WITH_TIMEOUT(frame->isMinimized(), kEngineWaitMs);
        }
        QVERIFY(m_program->walkTo(State::Result));
        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        auto *view = window.webBrowser()->findChild<QWebEngineView *>();
        QVERIFY(view);
        // The frame comes back after the caption has arrived, which shows that the page loads
        // without its window being drawn.
        if (minimized)
            frame->showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), kEngineWaitMs);
        QCOMPARE(view->geometry(), QRect(QPoint(0, 0), window.webBrowser()->size()));
        QVERIFY(m_program->reports.isEmpty());
    }

    void altAMovesFocusFromThePageToTheBox()
    {
        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Titled page"), kEngineWaitMs);
        QWidget *frame = m_program->program->frame().container();
        // Qt has a focus widget only while one of its windows is active, so the frame is activated
        // before the focus is checked and the key sent.
        frame->activateWindow();
        QVERIFY(waitForActive(frame));
        QVERIFY(window.webBrowser()->hasFocus()); // the first control in tab order
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY_WITH_TIMEOUT(window.addressBox()->hasFocus(), kEngineWaitMs);
    }

    void followingALinkNeverShowsWorking()
    {
        forms::BrowserWindow &window = open(m_server.url("/linking"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Linking page"), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        // Drops the captions of the first page, so that the list compared at the end belongs to
        // the link alone.
        m_captions.clear();

        auto *view = window.webBrowser()->findChild<QWebEngineView *>();
        QVERIFY(view);
        // The script runs in the engine's own time and this call returns at once, so the request
        // at the server is the first sure sign of the click.
        view->page()->runJavaScript(QStringLiteral("document.getElementById('next').click()"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/linked"), kEngineWaitMs);
        // The control is busy with any load, but the window's timer runs for navigations the
        // window started, and a followed link is not one of them.
        QVERIFY(window.webBrowser()->isBusy());
        QVERIFY(!window.busyTimer()->isActive());
        m_server.release("/linked");
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Linked page"), kEngineWaitMs);
        QCOMPARE(m_captions, QStringList{"Linked page"});
        QVERIFY(m_program->reports.isEmpty());
    }

    void resize_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QSize>("client"); // twips
        // At 96 dpi a pixel is 15 twips, so this is 724 by 505 pixels, and the 75 by 450 further
        // down is 5 by 30.
        QTest::newRow("design client size") << "restored" << QSize(10860, 7575);
        QTest::newRow("no client area") << "direct" << QSize(0, 0);
        QTest::newRow("narrower than the margins") << "direct" << QSize(75, 450);
        QTest::newRow("just the panel") << "direct" << QSize(1500, 780);
        // The size is left invalid because the minimized row never applies it.
        QTest::newRow("minimized") << "minimized" << QSize();
    }

    // As support/browserlayout.h has it, the engine's view filling the control.
    void resize()
    {
        QFETCH(QString, how);
        QFETCH(QSize, client);
        forms::BrowserWindow &window = open(m_server.url("/titled"));
        QMdiSubWindow *sub = window.subWindow();
        QWidget *area = window.client();
        const QSize pixels(window.px(client.width()), window.px(client.height()));
        if (how == "restored") {
            sub->showNormal();
            // The difference between subwindow and client is the border and title bar, which is
            // added to the wanted size. With 8 by 30 pixels of those, a client of 724 by 505 needs
            // a subwindow of 732 by 535.
            sub->resize(sub->size() - area->size() + pixels);
            QTRY_COMPARE_WITH_TIMEOUT(area->size(), pixels, kEngineWaitMs);
        } else if (how == "direct") {
            // A subwindow with a title bar will not shrink this far, so the client area is resized
            // directly, and the new size holds at once.
            area->resize(pixels);
            QCOMPARE(area->size(), pixels);
        } else {
            sub->showMinimized();
            QTRY_VERIFY_WITH_TIMEOUT(sub->isMinimized(), kEngineWaitMs);
        }
        // Sizes smaller than the margins must not make the resize handler raise a run-time error;
        // this is checked for the minimized row too, before it returns.
        QVERIFY(m_program->reports.isEmpty());
        if (how == "minimized")
            return;
        const QStringList faults = browserLayoutFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        auto *view = window.webBrowser()->findChild<QWebEngineView *>();
        QCOMPARE(view->size(), window.webBrowser()->size());
    }

    void closingTheFrameMidLoad()
    {
        forms::BrowserWindow &window = open(m_server.url("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/slow"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), kWorking, kEngineWaitMs);
        m_program->program->frame().container()->close();
        QTRY_VERIFY_WITH_TIMEOUT(!m_program->program->frame().isLoaded(), kEngineWaitMs);
        // The browser window has to be unloaded along with the frame, although its page is still
        // on the way.
        QVERIFY(!window.isLoaded());
        QCOMPARE(visibleTopLevels(), 0);
        QVERIFY(m_program->reports.isEmpty());
        m_server.release("/slow");
    }

    // Unlike closingTheFrameMidLoad, no window is closed first: the program object itself is
    // destroyed.
    void endingTheProgramMidLoad()
    {
        open(m_server.url("/slow"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/slow"), kEngineWaitMs);
        m_program.reset(); // every window and web view goes, the load still running
        // Counted without returning to the event loop, so the windows must be gone by the time the
        // reset is over; deletion put off until later would fail here.
        QCOMPARE(livingTopLevels(), 0);
        m_server.release("/slow");
    }

private:
    // Needs m_program, whose factory makes the control. The control lives under m_host and the
    // caller doesn't own it; a second call replaces the host, and the earlier pointer must not be
    // used after that.
    browser::WebBrowser *createBrowser()
    {
        m_host = std::make_unique<QWidget>();
        browser::WebBrowser *browser = m_program->browsers().create(m_host.get());
        browser->resize(400, 300);
        m_host->show();
        return browser;
    }

    // Passes m_captions on to be filled, so the list has to stay in place for as long as the
    // window can change its caption.
    forms::BrowserWindow &open(const QString &store)
    {
        return openBrowser(*m_program, store, m_captions);
    }

    PageServer m_server;
    // Members are destroyed in reverse order, so the host goes before the program and the program
    // before the server, as in cleanup.
    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<QWidget> m_host;
    QStringList m_captions;
};

// Sharing of OpenGL contexts has to be asked for before the application object is built; set
// later, it has no effect. The test object is declared after the application and so is destroyed
// before it, as widgets require.
int main(int argc, char *argv[])
{
    // As the program does: the engine comes in as a plugin after the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    GuardedTest<TestWebEngine> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_webengine.moc"
