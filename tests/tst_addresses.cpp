// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Hostile text in the address box, on the real engine: typed (pasted) and sent with Enter, then
// the list's one entry chosen. The program goes on after each, a refused address changes nothing,
// the list keeps its one entry, and nothing typed runs script in the store's page, opens a local
// file or starts another program.
#include "support/browserfixture.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include "browser/address.h"
#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// Two tables check the same rules at two depths: one feeds browser::typedAddress directly, the
// other drives a browser window's address box against a local page server. Each engine row loads
// the store, pastes its text, sends it with Return, waits for the busy timer to stop and compares
// what is shown with what the row expects, then returns to the store through the list. The server,
// the temporary files and the launcher last for the whole run, while the program is built anew for
// each row. Page titles, read as window captions, tell which page is open.
const QString kStorePage = QStringLiteral("Store page");

// Stands in for every program a URL could be handed to: records instead of starting one.
class ProgramLauncher : public QObject
{
    Q_OBJECT

public:
    // Filled in the order of the calls and emptied before each row, so an empty list means that
    // the current row handed nothing on.
    QList<QUrl> asked;

public slots:
    // QDesktopServices calls this by its name, given as a string in initTestCase, so it has to
    // stay an invokable slot taking one QUrl.
    void open(const QUrl &url) { asked << url; }
};

// The schemes whose addresses the desktop would hand to another program.
const QStringList kHandedOnSchemes = {"mailto", "ssh", "x-rosequill-probe", "file", "sms"};
} // namespace

class TestAddresses : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The server has to listen before the rows of typedAddress are built, because they contain
        // its address. Qt Test runs initTestCase before the data functions.
        QVERIFY(m_server.listen());
        m_server.setPage("/store", {200, PageServer::html(kStorePage), false});
        for (const QString &scheme : kHandedOnSchemes)
            QDesktopServices::setUrlHandler(scheme, &m_launcher, "open");

        QVERIFY(m_files.isValid());
        // The title "Local file" is what typedAddress later looks for in the caption. The file is
        // flushed and closed when this object goes out of scope, so its content is complete before
        // the first row.
        QFile local(m_files.filePath("local.html"));
        QVERIFY(local.open(QIODevice::WriteOnly));
        local.write(PageServer::html("Local file"));
    }

    void cleanupTestCase()
    {
        // Handlers are registered for the whole process, so they are removed here, while
        // m_launcher still exists.
        for (const QString &scheme : kHandedOnSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init()
    {
        // Runs before every data row, so no row inherits the page, caption or list of the one
        // before. The plugin factory is what brings in the real engine.
        m_program = std::make_unique<ProgramFixture>(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
        m_launcher.asked.clear();
    }

    void cleanup()
    {
        // The program goes first; otherwise its own windows would be counted as left over.
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    // What the engine is asked to open for a typed text, without the engine.
    void addressOfATypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("address"); // empty: refused
        QTest::newRow("a host") << "Example.com"
                                << "http://example.com";
        QTest::newRow("a host and port") << "localhost:8080/a"
                                         << "http://localhost:8080/a";
        QTest::newRow("an address and port") << "127.0.0.1:8080"
                                             << "http://127.0.0.1:8080";
        // A scheme cannot begin with a digit, so the part before this colon can only be a host.
        QTest::newRow("a host, digits first, and port") << "9host:80/"
                                                        << "http://9host:80/";
        // Digits after the colon make a port only if the number ends there or a path follows. Here
        // a comma follows the 8, so "data" stays a scheme and the text is kept as it is.
        QTest::newRow("a scheme, digits after its colon") << "data:8,hi"
                                                          << "data:8,hi";
        // With "80/" after the colon this reads as host and port, but a plus sign has no place in
        // a host name, so the row expects a refusal. The next row differs only in "80x", which is
        // no port.
        QTest::newRow("signs in a host, and port") << "x1+y-z.w:80/"
                                                   << "";
        QTest::newRow("a scheme of letters, digits and signs") << "x1+y-z.w:80x"
                                                               << "";
        QTest::newRow("a full address, blanks around") << " https://example.com/a b "
                                                       << "https://example.com/a%20b";
        QTest::newRow("a data page") << "data:text/plain,hi"
                                     << "data:text/plain,hi";
        QTest::newRow("the blank page") << "about:blank"
                                        << "about:blank";
        QTest::newRow("the engine's own page") << "about:gpu"
                                               << "";
        QTest::newRow("the engine's crash page") << "about:crash"
                                                 << "";
        QTest::newRow("a script") << "javascript:alert(1)"
                                  << "";
        QTest::newRow("a script, capitals") << "JAVASCRIPT:alert(1)"
                                            << "";
        QTest::newRow("a file address") << "file:///etc/passwd"
                                        << "";
        QTest::newRow("an absolute path") << "/etc/passwd"
                                          << "";
        QTest::newRow("a path from home") << "~/notes"
                                          << "";
        QTest::newRow("a scheme without a host") << "http:example.com"
                                                 << "";
        QTest::newRow("no host") << "http:///etc/passwd"
                                 << "";
        QTest::newRow("unclosed IPv6 host") << "http://[::1"
                                            << "";
        QTest::newRow("port out of range") << "http://127.0.0.1:99999/"
                                           << "";
        QTest::newRow("a host with blanks") << "not an address"
                                            << "";
        QTest::newRow("another program's scheme") << "mailto:someone@example.com"
                                                  << "";
        QTest::newRow("the engine's own pages") << "chrome://version"
                                                << "";
        QTest::newRow("page source") << "view-source:http://example.com/"
                                     << "";
    }

    void addressOfATypedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, address);
        const QUrl url = browser::typedAddress(typed);
        QCOMPARE(url.isValid() ? url.toString(QUrl::FullyEncoded) : QString(), address);
    }

    void typedAddress_data()
    {
        QTest::addColumn<QString>("typed");
        // A pattern for the caption of the page the address opens; empty: refused, nothing
        // changes.
        QTest::addColumn<QString>("opens");

        const QString local = m_files.filePath("local.html");
        // The test itself never creates this file. Two rows below carry a touch command for it, so
        // its existence would show that typed text was run.
        const QString marker = m_files.filePath("ran");
        const QString server = m_server.address("/");

        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("spaces only") << QStringLiteral("     ") << QString();
        QTest::newRow("100 000 characters as a host") << QString(100000, 'a') << QString();
        // The dots are escaped because the column holds a regular expression. It is not anchored,
        // so the server's address may stand anywhere in the caption.
        QTest::newRow("100 000 characters as a path")
            << server + QString(100000, 'a') << QStringLiteral("127\\.0\\.0\\.1");
        QTest::newRow("control characters") << QStringLiteral("\x01\x02\x1b[0m\x7f") << QString();
        QTest::newRow("control characters in a host")
            << QStringLiteral("http://127.0.0.1\x01\x07/") << QString();
        // fromUtf8 puts replacement characters in place of the bad bytes, so the box receives
        // those and not the bytes themselves.
        QTest::newRow("invalid UTF-8")
            << QString::fromUtf8("\xff\xfe\xc3\x28\xa0\xa1") << QString();
        QTest::newRow("lone surrogates") << QString(QChar(0xd800)) + QChar(0xdfff) << QString();
        QTest::newRow("non-ASCII path")
            << server + QStringLiteral("gr\u00fc\u00dfe/\u2665") << QStringLiteral("gr");
        QTest::newRow("non-ASCII words") << QStringLiteral("\u00e9t\u00e9 \u611b") << QString();
        QTest::newRow("script address")
            << QStringLiteral("javascript:document.title='Script ran'") << QString();
        QTest::newRow("script address in capitals")
            << QStringLiteral("  JavaScript:document.title='Script ran'") << QString();
        QTest::newRow("data address") << QStringLiteral("data:text/html,<title>Data page</title>")
                                      << QStringLiteral("^Data page$");
        QTest::newRow("file address") << QStringLiteral("file://") + local << QString();
        QTest::newRow("absolute path") << local << QString();
        QTest::newRow("home path") << QStringLiteral("~/.bashrc") << QString();
        // The blank page has no title, so the caption expected here is the address itself.
        QTest::newRow("blank page")
            << QStringLiteral("about:blank") << QStringLiteral("^about:blank$");
        QTest::newRow("the engine's own pages") << QStringLiteral("about:gpu") << QString();
        QTest::newRow("the engine's crash page") << QStringLiteral("about:crash") << QString();
        QTest::newRow("unclosed IPv6 host") << QStringLiteral("http://[::1") << QString();
        QTest::newRow("port out of range")
            << QStringLiteral("http://127.0.0.1:99999/") << QString();
        QTest::newRow("negative port") << QStringLiteral("http://127.0.0.1:-1/") << QString();
        QTest::newRow("mail address") << QStringLiteral("mailto:someone@example.com") << QString();
        QTest::newRow("another program's scheme")
            << QStringLiteral("x-rosequill-probe:touch ") + marker << QString();
        // arg() fills both places marked %1 with the same marker path, so either form of the
        // command would leave the file behind.
        QTest::newRow("shell command")
            << QStringLiteral("$(touch %1); touch %1").arg(marker) << QString();
    }

    void typedAddress()
    {
        QFETCH(QString, typed);
        QFETCH(QString, opens);
        const QString store = m_server.url("/store");
        QStringList captions;
        forms::BrowserWindow &window = openBrowser(*m_program, store, captions);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), kStorePage, kEngineWaitMs);
        // The poll of the first load has to be over before anything is typed. If it were still
        // running, the check right after Return would pass without Return having started it.
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        QWebEnginePage *page = window.webBrowser()->findChild<QWebEngineView *>()->page();
        // Seen once on two busy cores: the caption and the idle poll before the page's address.
        QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl(store), kEngineWaitMs);
        // Taken once the page has settled, as the address that a refused text must leave
        // unchanged.
        const QUrl storeUrl = page->url();
        // Forgets the store's first load. Otherwise the wait for "/store" at the end would be met
        // before the list entry is chosen.
        m_server.forgetRequests();

        paste(window, typed);
        QTest::keyClick(window.addressBox(), Qt::Key_Return);
        QVERIFY(window.busyTimer()->isActive()); // the poll starts, refused or not
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), 20000);
        if (opens.isEmpty()) {
            QCOMPARE(window.caption(), kStorePage);
            QCOMPARE(page->url(), storeUrl);
            // Asks the page itself for its title, so a changed title is noticed even if the
            // caption has not followed it.
            QCOMPARE(runScript(page, "document.title"), kStorePage); // no script ran in it
        } else {
            // The caption may arrive after the poll has stopped, so this waits instead of
            // comparing once. On failure the message shows the caption found.
            QTRY_VERIFY2_WITH_TIMEOUT(QRegularExpression(opens).match(window.caption()).hasMatch(),
                                      qPrintable(window.caption()), kEngineWaitMs);
        }
        QVERIFY(!window.caption().contains("Local file"));
        QVERIFY(!window.caption().contains("Script ran"));
        // Holds for opened addresses too: a typed address is not added to the list.
        QCOMPARE(window.addressBox()->count(), 1);
        QCOMPARE(window.addressBox()->itemText(0), store);
        QCOMPARE(m_launcher.asked, QList<QUrl>{});
        QVERIFY(!QFile::exists(m_files.filePath("ran")));
        QVERIFY(m_program->reports.isEmpty());

        // The list's one entry still takes the user back to the store.
        chooseFromList(window.addressBox(), 0);
        // After a refused text the caption is already the store's, so only a new request to the
        // server proves that choosing the entry loaded the page again.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/store"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), kStorePage, kEngineWaitMs);
        QCOMPARE(window.addressBox()->count(), 1);
        QVERIFY(m_program->reports.isEmpty());
    }

private:
    // Typed in one go, as a paste: replaces what the box held.
    static void paste(forms::BrowserWindow &window, const QString &text)
    {
        // The text goes through the clipboard, so the box gets it in one insertion, without a key
        // event for each character.
        QGuiApplication::clipboard()->setText(text);
        QLineEdit *edit = window.addressBox()->lineEdit();
        window.addressBox()->setFocus();
        edit->selectAll();
        QTest::keyClick(window.addressBox(), Qt::Key_Delete);
        QTest::keyClick(window.addressBox(), Qt::Key_V, Qt::ControlModifier);
        // Compared with the edit and not with the given text, since a line edit may cut a paste
        // short: its default limit is 32767 characters, fewer than the 100 000 of the longest
        // rows.
        QCOMPARE(window.addressBox()->currentText(), edit->text());
    }

    // Turns the engine's asynchronous answer into a return value by running the event loop until
    // the callback has set the flag. After ten seconds it returns a text that differs from the
    // store's title, so the caller's comparison fails.
    static QString runScript(QWebEnginePage *page, const QString &script)
    {
        QString result;
        bool done = false;
        page->runJavaScript(script, [&](const QVariant &value) {
            result = value.toString();
            done = true;
        });
        if (!QTest::qWaitFor([&] { return done; }, 10000))
            return QStringLiteral("(no answer)");
        return result;
    }

    PageServer m_server;
    // Shared by all rows and removed with the object. The marker file is not deleted between rows,
    // so once it appeared, the rows after it would fail as well.
    QTemporaryDir m_files;
    ProgramLauncher m_launcher;
    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestAddresses)
#include "tst_addresses.moc"
