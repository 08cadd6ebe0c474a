// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What pages keep in the program's memory, on the real engine against servers of the test's own:
// an origin that keeps past its storage quota is stopped with our words, and so is one that
// keeps growing once the run's storage is past the run's quota; the store, which keeps what it
// had, is left alone. Whatever a page holds in the program's own process is held to the run's
// memory budget. What the engine keeps for a run's profile stays until the profile goes, so each
// case runs in a process of its own (tests/CMakeLists.txt).
#include "support/browserfixture.h"
#include "support/enginepage.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "plugins/webengine/memorybudget.h"
#include "plugins/webengine/storagequota.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEngineView>

#include <memory>

using webengine::StorageQuota;

namespace {
constexpr int kMiB = 1 << 20;
const QString kStopped = QStringLiteral("Page stopped");
const QString kKeptAll = QStringLiteral("Kept all");

// Keeps `mebibytes` of random bytes in `kind`'s storage, a mebibyte at a time as fast as it
// goes, and asks for /kept after each one the engine has taken; "Kept all" at the end, and
// "Refused" where the engine's own quota says no.
QByteArray keepingPage(const QString &kind, int mebibytes)
{
    const QString keepOne =
        kind == QLatin1String("IndexedDB")
            ? QStringLiteral("new Promise((done, fail) => { const t = db.transaction('s', "
                             "'readwrite'); t.objectStore('s').put(chunk(), n); t.oncomplete = "
                             "done; t.onabort = t.onerror = fail; })")
            : QStringLiteral("cache.put('/chunk' + n, new Response(chunk()))");
    const QString open =
        kind == QLatin1String("IndexedDB")
            ? QStringLiteral("db = await new Promise((done, fail) => { const r = "
                             "indexedDB.open('keeping'); r.onupgradeneeded = () => "
                             "r.result.createObjectStore('s'); r.onsuccess = () => "
                             "done(r.result); r.onerror = fail; });")
            : QStringLiteral("cache = await caches.open('keeping');");
    return PageServer::html(
        QStringLiteral("Keeping page"),
        QStringLiteral(
            "<script>let db, cache, n = 0;"
            "const chunk = () => { const bytes = new Uint8Array(%1); for (let i = 0; i < %1; "
            "i += 65536) crypto.getRandomValues(bytes.subarray(i, i + 65536)); return bytes; };"
            "onload = async () => { try { %2 while (n < %3) { await %4; ++n; "
            "fetch('/kept'); } document.title = '%5'; } catch (e) { "
            "document.title = 'Refused'; } };</script>")
            .arg(kMiB)
            .arg(open)
            .arg(mebibytes)
            .arg(keepOne, kKeptAll));
}
} // namespace

class TestStorageQuota : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A host that is no secure context, at 127.0.0.1; no other name is looked up.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--host-resolver-rules=\"MAP insecure.test 127.0.0.1, MAP * ~NOTFOUND, EXCLUDE "
                "127.0.0.1, EXCLUDE localhost, EXCLUDE *.localhost\"");
        QVERIFY(m_store.listen());
        // The store keeps a little of its own at once, and keeps it.
        m_store.setPage("/store",
                        {200,
                         PageServer::html(QStringLiteral("Store page"),
                                          QStringLiteral("<script>localStorage.setItem('cart', "
                                                         "'x'.repeat(1000));</script>")),
                         false});
    }

    void init()
    {
        m_program = std::make_unique<ProgramFixture>(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
    }

    void cleanup() { m_program.reset(); }

    // An origin that keeps ever more is stopped once past its quota, whatever it keeps in; so is
    // the next page of that origin, at once while what it kept stays, within its quota again
    // where the run's memory was given back meanwhile (what it kept went with it); and another
    // origin's page opens as before.
    void anOriginIsHeldToItsQuota_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("IndexedDB") << QStringLiteral("IndexedDB");
        QTest::newRow("Cache API") << QStringLiteral("Cache API");
    }

    void anOriginIsHeldToItsQuota()
    {
        QFETCH(QString, kind);
        const int quota = int(StorageQuota::kOriginBytes / kMiB);
        PageServer site;
        QVERIFY(site.listen());
        site.setPage("/keeping", {200, keepingPage(kind, 4 * quota), false});
        openStore();
        if (QTest::currentTestFailed())
            return;
        forms::BrowserWindow &window = *m_window;
        typeAndEnter(window, site.url("/keeping"));
        QVERIFY(waitForTheEnd(window, site.url("/keeping")));
        const int kept = site.requestCount("/kept");
        qInfo("%s: kept %d MiB of %d", qPrintable(kind), kept, 4 * quota);
        QCOMPARE(window.caption(), kStopped);
        QVERIFY(pageText(view(window)->page()).contains(QStringLiteral("This page was stopped")));
        QCOMPARE(window.addressBox()->currentText(), site.url("/keeping"));
        // What the engine counts lags what the page keeps by a count or two.
        QVERIFY2(kept >= quota / 2 && kept <= 2 * quota, qPrintable(QString::number(kept)));

        typeAndEnter(window, m_store.url("/store"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"), kEngineWaitMs);
        site.forgetRequests();
        typeAndEnter(window, site.url("/keeping"));
        QVERIFY(waitForTheEnd(window, site.url("/keeping")));
        QCOMPARE(window.caption(), kStopped);
        QVERIFY2(site.requestCount("/kept") <= 2 * quota,
                 qPrintable(QString::number(site.requestCount("/kept"))));
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page that is no secure context is not told what its site keeps: one under which the
    // program's memory grows past what a site may keep, by far, is stopped all the same.
    void anUncountedPageIsHeldByTheMemoryItTakes()
    {
        const int writes = 4 * int(StorageQuota::kRunBytes / kMiB);
        PageServer site;
        QVERIFY(site.listen());
        site.setPage("/keeping", {200, keepingPage(QStringLiteral("IndexedDB"), writes), false});
        openStore();
        if (QTest::currentTestFailed())
            return;
        forms::BrowserWindow &window = *m_window;
        QUrl address(site.url("/keeping"));
        address.setHost(QStringLiteral("insecure.test"));
        typeAndEnter(window, address.toString());
        QVERIFY(waitForTheEnd(window, address.toString()));
        const int kept = site.requestCount("/kept");
        qInfo("kept %d MiB of %d", kept, writes);
        QCOMPARE(window.caption(), kStopped);
        QVERIFY2(kept < writes / 2, qPrintable(QString::number(kept)));
        QVERIFY(m_program->reports.isEmpty());
    }

    // Origins that each keep within their own quota fill the run's: the one that keeps growing
    // past it is stopped, and the store, which keeps what it had, still opens and stays. Each
    // origin a host of its own: Qt 6.4's engine counts what a host keeps, whatever its ports.
    void theRunIsHeldToItsQuota()
    {
        const int each = int(StorageQuota::kOriginBytes / kMiB) * 9 / 10;
        const int run = int(StorageQuota::kRunBytes / kMiB);
        PageServer sites;
        QVERIFY(sites.listen());
        sites.setPage("/keeping", {200, keepingPage(QStringLiteral("IndexedDB"), each), false});
        openStore();
        if (QTest::currentTestFailed())
            return;
        forms::BrowserWindow &window = *m_window;
        int kept = 0;
        int origins = 0;
        while (origins * each <= run) {
            QUrl address(sites.url("/keeping"));
            address.setHost(QStringLiteral("site%1.localhost").arg(++origins));
            sites.forgetRequests();
            typeAndEnter(window, address.toString());
            QVERIFY(waitForTheEnd(window, address.toString()));
            kept += sites.requestCount("/kept");
            qInfo("%s: %s, %d MiB kept in all", qPrintable(address.host()),
                  qPrintable(window.caption()), kept);
            if (window.caption() == kStopped)
                break;
            QCOMPARE(view(window)->title(), kKeptAll);
            // A page is counted while it is shown: a moment on it, as a reader's.
            stay(500);
        }
        QCOMPARE(window.caption(), kStopped);
        QCOMPARE(origins, run / each + 1);
        QVERIFY2(kept <= run + run / 3, qPrintable(QString::number(kept)));

        typeAndEnter(window, m_store.url("/store"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"), kEngineWaitMs);
        // Counted many times over by then.
        stay(1000);
        QCOMPARE(window.caption(), QStringLiteral("Store page"));
        QVERIFY(m_program->reports.isEmpty());
    }

    // Whatever a page holds in the program's own process, the program holds it to the run's
    // memory budget: past it for no longer than the budget's looks take, the page stopped with
    // our words, and by the time the user's next address has loaded the memory is back. The
    // real program, as it runs.
    void aPageHoldsNoMoreThanTheBudget_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("script");       // %PORT% stands for the server's port
        QTest::addColumn<QByteArray>("engineSwitch"); // for the engine, where one is needed
        const QByteArray text = randomText();
        // Each of a hundred hosts keeps its text, then hands on to the next.
        const QByteArray hop =
            "const n = +(location.search.slice(1) || 1); %1.setItem('k', text()); if (n < 100) "
            "location.href = 'http://h' + (n + 1) + '.localhost:%PORT%/hopping?' + (n + 1); "
            "else document.title = 'Done';";
        QTest::newRow("web storage of a hundred sites")
            << QStringLiteral("/hopping") << text + QByteArray(hop).replace("%1", "localStorage")
            << QByteArray();
        QTest::newRow("session storage of a hundred sites")
            << QStringLiteral("/hopping") << text + QByteArray(hop).replace("%1", "sessionStorage")
            << QByteArray();
        QTest::newRow("frames of forty sites")
            << QStringLiteral("/framing")
            << QByteArray("for (let i = 1; i <= 40; ++i) { const f = document.createElement("
                          "'iframe'); f.src = 'http://f' + i + '.localhost:%PORT%/framed'; "
                          "document.body.appendChild(f); }")
            << QByteArray();
        QTest::newRow("history of long addresses")
            << QStringLiteral("/history")
            << QByteArray("const long = 'x'.repeat(1900000); for (let i = 0; i < 50; ++i) "
                          "history.pushState(null, '', '/history?' + i + long); document.title = "
                          "'Done';")
            << QByteArray();
        QTest::newRow("fetches that never end")
            << QStringLiteral("/fetching")
            << QByteArray("for (let i = 0; i < 20000; ++i) fetch('/never?' + i + '&' + "
                          "'y'.repeat(20000)).catch(() => {}); document.title = 'Done';")
            << QByteArray();
        QTest::newRow("Blobs")
            << QStringLiteral("/blobs")
            << QByteArray("const kept = []; const step = () => { kept.push(new Blob([new "
                          "Uint8Array(64 << 20)])); if (kept.length < 40) setTimeout(step, 10); "
                          "else document.title = 'Done'; }; step();")
            << QByteArray();
        // Most desktops have a GPU the engine does not block, whose textures it keeps in the
        // program's own process: so does the software one here, once told not to block it.
        QTest::newRow("WebGL textures")
            << QStringLiteral("/textures")
            << QByteArray("const gl = document.createElement('canvas').getContext('webgl'); "
                          "const data = new Uint8Array(2048 * 2048 * 4); const kept = []; const "
                          "step = () => { for (let i = 0; i < 10; ++i) { const t = "
                          "gl.createTexture(); gl.bindTexture(gl.TEXTURE_2D, t); "
                          "gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 2048, 2048, 0, gl.RGBA, "
                          "gl.UNSIGNED_BYTE, data); kept.push(t); } gl.finish(); if (kept.length "
                          "< 200) setTimeout(step, 0); else document.title = 'Done'; }; "
                          "gl ? step() : (document.title = 'No WebGL');")
            << QByteArray("--ignore-gpu-blocklist");
    }

    void aPageHoldsNoMoreThanTheBudget()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, script);
        QFETCH(QByteArray, engineSwitch);
        const QByteArray port = QByteArray::number(m_store.port());
        m_store.setPage(
            path, {200,
                   PageServer::html(QStringLiteral("Holding page"),
                                    QStringLiteral("<script>%1</script>")
                                        .arg(QString::fromUtf8(script.replace("%PORT%", port)))),
                   false});
        m_store.setPage("/framed",
                        {200,
                         PageServer::html(QStringLiteral("Framed"),
                                          QStringLiteral("<script>%1 localStorage.setItem('k', "
                                                         "text());</script>")
                                              .arg(QString::fromUtf8(randomText()))),
                         false});
        m_store.setPage("/never", {200, {}, true});
        QTemporaryDir cache;
        QProcess session;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), cache.path());
        if (!engineSwitch.isEmpty())
            environment.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"),
                               qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS") + ' ' +
                                   QString::fromLatin1(engineSwitch));
        session.setProcessEnvironment(environment);
        QByteArray said;
        connect(&session, &QProcess::readyReadStandardOutput, this,
                [&] { said += session.readAllStandardOutput(); });
        session.start(QStringLiteral(ROSEQUILL_SESSION),
                      {QStringLiteral("--store-address"), m_store.url("/store")});
        QVERIFY(session.waitForStarted());
        // Not left running when a check fails.
        const auto ended = qScopeGuard([&] {
            session.kill();
            session.waitForFinished();
        });
        // The times the window's caption has said `caption`, once it has said it `times`.
        const auto shown = [&](const QString &caption, int times) {
            const QByteArray line = "caption: " + caption.toUtf8() + '\n';
            stayUntil([&] { return said.count(line) >= times; }, kEngineWaitMs);
            return said.count(line);
        };
        QCOMPARE(shown(QStringLiteral("Store page"), 1), 1);
        const qint64 before = residentMiB(session.processId());
        const qint64 budget = webengine::MemoryBudget::kBudgetBytes / kMiB;
        session.write(("open " + m_store.url(path) + "\n").toUtf8());
        // Past the budget, and then some, only for as long as the budget's looks take.
        qint64 peak = before;
        int pastMs = 0;
        QElapsedTimer clock;
        clock.start();
        stayUntil(
            [&] {
                const qint64 now = residentMiB(session.processId());
                peak = std::max(peak, now);
                if (now > before + budget + 200)
                    pastMs += 50;
                return said.contains("caption: " + kStopped.toUtf8() + '\n') ||
                       clock.elapsed() > 90000;
            },
            100000, 50);
        qInfo("the program's memory: %lld MiB, at most %lld MiB, %d ms past the budget by far",
              before, peak, pastMs);
        QVERIFY2(!said.contains("caption: No WebGL"), "no WebGL here");
        QCOMPARE(shown(kStopped, 1), 1);
        QVERIFY2(pastMs <= 3000, qPrintable(QString::number(pastMs)));
        // The user's next address: what was held has gone by the time it has loaded, all but a
        // part (the sanitizer build's allocator keeps some of what is freed), or soon after (the
        // engine frees a retired profile's session storage in its own tasks; in the sanitizer
        // build under load, up to 6 s after).
        session.write(("open " + m_store.url("/store") + "\n").toUtf8());
        QCOMPARE(shown(QStringLiteral("Store page"), 2), 2);
        const auto givenBack = [&] {
            return residentMiB(session.processId()) <
                   before + std::max<qint64>(100, (peak - before) / 4);
        };
        stayUntil(givenBack, 5000 * kSanitizerSlowdown);
        qInfo("then %lld MiB", residentMiB(session.processId()));
        QVERIFY(givenBack());
        session.write("quit\n");
        QVERIFY(session.waitForFinished(kEngineWaitMs));
        QCOMPARE(session.exitCode(), 0);
    }

private:
    static qint64 residentMiB(qint64 pid) { return residentKiB(pid) / 1024; }

    // A script's function that makes about 9 MiB of random text, as a site's web storage takes
    // it.
    static QByteArray randomText()
    {
        return "const text = () => { const a = new Uint16Array(4500000); for (let i = 0; i < "
               "a.length; i += 32768) crypto.getRandomValues(a.subarray(i, i + 32768)); for (let "
               "i = 0; i < a.length; ++i) a[i] = 33 + a[i] % 94; let t = ''; for (let i = 0; i < "
               "a.length; i += 65536) t += String.fromCharCode.apply(null, a.subarray(i, i + "
               "65536)); return t; };";
    }

    // Lets the events run until `done`, or for `ms`, looking every `everyMs`.
    template <typename Done> static void stayUntil(Done done, int ms, int everyMs = 50)
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(everyMs);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        if (!done())
            loop.exec();
    }

    void openStore()
    {
        m_window = &openBrowser(*m_program, m_store.url("/store"), m_captions);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->caption(), QStringLiteral("Store page"), kEngineWaitMs);
    }

    // The keeping page at `address` has kept all it meant to, or was refused by the engine: its
    // title says, not the window's caption, which names the page as it has loaded.
    static bool keepingEnded(forms::BrowserWindow &window, const QString &address)
    {
        const QString title = view(window)->title();
        return view(window)->url() == QUrl(address) &&
               (title == kKeptAll || title == QLatin1String("Refused"));
    }

    // Until the keeping page has ended, or was stopped. QtTest's own waits sleep between their
    // looks, and the engine's work in this process would wait with them.
    static bool waitForTheEnd(forms::BrowserWindow &window, const QString &address)
    {
        const auto ended = [&] {
            return window.caption() == kStopped || keepingEnded(window, address);
        };
        stayUntil(ended, 120000);
        return ended();
    }

    // Lets the events run for `ms`, without QtTest's sleeps between them.
    static void stay(int ms)
    {
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    PageServer m_store;
    QStringList m_captions;
    forms::BrowserWindow *m_window = nullptr;
    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestStorageQuota)
#include "tst_storagequota.moc"
