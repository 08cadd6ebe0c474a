// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What a web page can do to the browser window, on the real engine against a server of the
// test's own: it cannot hand another program's address to the desktop (a stand-in xdg-open on
// PATH records what it would have started), cannot trap the user in its dialogs, does not crash
// the program when its window goes while a dialog is up, and cannot hold up the next address,
// however it hangs. Escape in the address box gives up a load.
#include "support/browserfixture.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/testserver.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "toolkit/webbrowser.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QFile>
#include <QInputDialog>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
const QString kWorking = QStringLiteral("Working...");

QByteArray page(const QString &title, const QString &body)
{
    return TestServer::html(title, body);
}

// A link over the whole view, so a click anywhere follows it.
QString wholeViewLink(const QString &href, const QString &extra = {})
{
    return QStringLiteral(
               "<a id=\"a\" href=\"%1\" %2 style=\"position:fixed;inset:0;display:block\">"
               "go</a>")
        .arg(href, extra);
}

// Page dialogs that are open now.
QList<QDialog *> openDialogs()
{
    QList<QDialog *> dialogs;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible())
            dialogs << dialog;
    }
    return dialogs;
}

// A user who deals with each page dialog as soon as it shows. A dialog waits in an event loop
// of its own, so the test can only act from within that loop, as the user's events do.
class DialogUser : public QObject
{
public:
    // Answers OK, by default.
    explicit DialogUser(std::function<void(QDialog *)> deal = ok) : m_deal(std::move(deal))
    {
        connect(&m_poll, &QTimer::timeout, this, [this] {
            for (QDialog *dialog : openDialogs()) {
                if (m_seen.contains(dialog))
                    continue;
                m_seen << dialog;
                ++seen;
                m_deal(dialog);
            }
        });
        m_poll.start(10);
    }

    static void ok(QDialog *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            box->button(QMessageBox::Ok)->click();
        else
            dialog->accept();
    }

    int seen = 0;

private:
    std::function<void(QDialog *)> m_deal;
    QTimer m_poll;
    QList<QPointer<QDialog>> m_seen;
};
} // namespace

// The browser window open on the store page, as `name`; the test ends here if it does not open.
#define OPEN_STORE(name)                                                                           \
    openStore();                                                                                   \
    if (QTest::currentTestFailed())                                                                \
        return;                                                                                    \
    BrowserWindow &name = *m_window

class TestPageSafety : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Whatever the desktop would start for an address goes through xdg-open: a stand-in
        // that only writes down what it was given.
        QVERIFY(m_bin.isValid());
        m_launched = m_bin.filePath("launched");
        QFile opener(m_bin.filePath("xdg-open"));
        QVERIFY(opener.open(QIODevice::WriteOnly));
        opener.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(m_launched).toUtf8());
        opener.close();
        opener.setPermissions(opener.permissions() | QFile::ExeOwner);
        qputenv("PATH", (m_bin.path() + ':' + qgetenv("PATH")).toLocal8Bit());
        // The stand-in is what the desktop really uses: an address handed on reaches it.
        QVERIFY(QDesktopServices::openUrl(QUrl("x-rosequill-probe:fixture")));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_launched), 10000);
        QFile::remove(m_launched);

        QVERIFY(m_server.listen());
        tk::setWebBrowserFactory(
            tk::pluginWebBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
    }

    void cleanupTestCase() { tk::setWebBrowserFactory({}); }

    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_captions.clear();
        m_server.forgetRequests();
        m_server.setPage("/store", {200, page("Store page", {}), false});
        m_server.setPage("/other", {200, page("Other page", {}), false});
        m_server.setPage("/held", {200, page("Held page", {}), true});
        QFile::remove(m_launched);
    }

    void cleanup()
    {
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    // Every way a page can ask for another program's address, from a web page and from a data
    // page: nothing is handed on, and the page stays where it was.
    void nothingIsHandedToOtherPrograms_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("dataPage"); // else served over http
        const QString ssh = QStringLiteral("ssh://root@127.0.0.1/");
        const QString mail = QStringLiteral("mailto:someone@example.com?body=hello");
        const QString custom = QStringLiteral("x-rosequill-probe:touch");
        const auto row = [](const char *name, const QString &body, bool click) {
            QTest::addRow("%s, web page", name) << body << click << false;
            if (!body.contains("/redirect")) // a data page has no server to redirect it
                QTest::addRow("%s, data page", name) << body << click << true;
        };
        row("a link to ssh", wholeViewLink(ssh), true);
        row("a link to mail, with a body", wholeViewLink(mail), true);
        row("a link to another program's scheme", wholeViewLink(custom), true);
        row("a link to a local file", wholeViewLink("file:///etc/passwd"), true);
        row("a link to a new window", wholeViewLink(ssh, QStringLiteral("target=\"_blank\"")),
            true);
        row("a link that redirects", wholeViewLink("/redirect"), true);
        row("a form sent by mail",
            QStringLiteral("<form action=\"%1\" method=\"post\"><input name=\"q\" value=\"x\">"
                           "<button style=\"position:fixed;inset:0\">send</button></form>")
                .arg(mail),
            true);
        row("a click that opens a window",
            QStringLiteral("<div style=\"position:fixed;inset:0\" "
                           "onclick=\"window.open('%1')\">go</div>")
                .arg(custom),
            true);
        row("script, on load", QStringLiteral("<script>location.href = '%1'</script>").arg(custom),
            false);
        row("a frame", QStringLiteral("<iframe src=\"%1\"></iframe>").arg(ssh), false);
        row("a frame of a local file",
            QStringLiteral("<iframe src=\"file:///etc/passwd\"></iframe>"), false);
        row("a frame that goes on by script",
            QStringLiteral("<iframe srcdoc=\"<script>location.href='%1'</script>\"></iframe>")
                .arg(mail),
            false);
    }

    void nothingIsHandedToOtherPrograms()
    {
        QFETCH(QString, body);
        QFETCH(bool, click);
        QFETCH(bool, dataPage);
        m_server.setPage("/redirect", {302, {}, false, "Location: ssh://root@127.0.0.1/\r\n"});
        const QByteArray html = page("Hostile page", body);
        m_server.setPage("/hostile", {200, html, false});
        const QString address = dataPage ? QStringLiteral("data:text/html;base64,") +
                                               QString::fromLatin1(html.toBase64())
                                         : m_server.url("/hostile");
        OPEN_STORE(window);
        typeAndEnter(window, address);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Hostile page"), kEngineWaitMs);
        if (click)
            clickPage(window);
        // Give the desktop the time it would need to start something; nothing may come.
        QVERIFY2(!QTest::qWaitFor([this] { return QFile::exists(m_launched); }, 2000),
                 qPrintable(QStringLiteral("handed on: ") + launched()));
        QCOMPARE(view(window)->title(), QStringLiteral("Hostile page"));
        QVERIFY(m_program->reports.isEmpty());
    }

    // The rule lets the web through: a page's link to another page still opens it.
    void linksToWebPagesStillOpen()
    {
        m_server.setPage("/linking", {200, page("Linking page", wholeViewLink("/other")), false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/linking"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Linking page"), kEngineWaitMs);
        clickPage(window);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
    }

    // A page that asks again and again gets a few dialogs, then none; the script goes on.
    void pageDialogsAreFew_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<QString>("answers"); // what the script got back, in order
        QTest::newRow("alerts") << QStringLiteral("alert(i)") << QStringLiteral(",,,,,");
        QTest::newRow("confirms") << QStringLiteral("confirm(i)")
                                  << QStringLiteral("true,true,true,false,false,false");
        QTest::newRow("prompts") << QStringLiteral("prompt(i, 'typed')")
                                 << QStringLiteral("typed,typed,typed,,,");
    }

    void pageDialogsAreFew()
    {
        QFETCH(QString, ask);
        QFETCH(QString, answers);
        m_server.setPage("/asking", {200,
                                     page("Asking page",
                                          QStringLiteral("<script>onload = () => { let r = []; "
                                                         "for (let i = 0; i < 6; ++i) r.push(%1); "
                                                         "document.title = r.join(); }</script>")
                                              .arg(ask)),
                                     false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/asking"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), answers, kEngineWaitMs);
        QCOMPARE(user.seen, 3);
    }

    // Closing the window, or the frame, while a page's dialog is up: the dialog goes with it and
    // nothing is freed twice (the sanitizer build runs this too).
    void closingWithADialogOpen_data()
    {
        QTest::addColumn<QString>("ask");
        QTest::addColumn<bool>("frame"); // else the browser window alone
        for (const QString ask : {"alert('up')", "confirm('up')", "prompt('up', '')"}) {
            QTest::addRow("%s, the browser window", qPrintable(ask)) << ask << false;
            QTest::addRow("%s, the frame", qPrintable(ask)) << ask << true;
        }
        QTest::newRow("dialogs without end, the frame")
            << QStringLiteral("for (;;) alert('up')") << true;
    }

    void closingWithADialogOpen()
    {
        QFETCH(QString, ask);
        QFETCH(bool, frame);
        m_server.setPage("/asking",
                         {200,
                          page("Asking page", QStringLiteral("<script>onload = () => { %1 }"
                                                             "</script>")
                                                  .arg(ask)),
                          false});
        OPEN_STORE(window);
        // The user closes the window, or the frame, from its title bar while the dialog is up.
        DialogUser user([&](QDialog *) {
            if (frame)
                m_program->windows->frame().container()->close();
            else if (window.subWindow())
                window.subWindow()->close();
        });
        typeAndEnter(window, m_server.url("/asking"));
        QTRY_VERIFY_WITH_TIMEOUT(user.seen > 0, kEngineWaitMs);
        QTRY_VERIFY(!window.isLoaded());
        QTRY_VERIFY(openDialogs().isEmpty());
        QCOMPARE(m_program->windows->frame().isLoaded(), !frame);
        QVERIFY(m_program->reports.isEmpty());
    }

    // However the page hangs, the next address the user asks for opens.
    void aHungPageDoesNotHoldUpTheNext_data()
    {
        QTest::addColumn<QString>("hang");
        QTest::addColumn<QString>("next"); // typed, or "list" for the list's store entry
        const QString busy =
            QStringLiteral("<script>setTimeout(() => { for (;;) {} }, 0)</script>");
        const QString dialogs =
            QStringLiteral("<script>setTimeout(() => { for (;;) alert(1) }, 0)</script>");
        const QString other = m_server.url("/other");
        const QString data = QStringLiteral("data:text/html,<title>Other page</title>");
        QTest::newRow("busy script, then the same site") << busy << other;
        QTest::newRow("busy script, then the list's store") << busy << QStringLiteral("list");
        QTest::newRow("busy script, then a data page") << busy << data;
        QTest::newRow("dialogs without end, then the same site") << dialogs << other;
        QTest::newRow("dialogs without end, then the list's store")
            << dialogs << QStringLiteral("list");
    }

    void aHungPageDoesNotHoldUpTheNext()
    {
        QFETCH(QString, hang);
        QFETCH(QString, next);
        m_server.setPage("/hung", {200, page("Hung page", hang), false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/hung"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Hung page"), kEngineWaitMs);
        // The page's script has the renderer now: it answers nothing any more.
        QVERIFY(!answersScript(view(window)->page()));

        if (next == "list") {
            chooseFromList(window.addressBox(), 0);
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"),
                                      kEngineWaitMs);
        } else {
            typeAndEnter(window, next);
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"),
                                      kEngineWaitMs);
        }
        QVERIFY(answersScript(view(window)->page()));
        QVERIFY(m_program->reports.isEmpty());
    }

    // Escape in the address box gives up a page that does not come or never ends.
    void escapeGivesUpTheLoad_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("no answer") << QStringLiteral("/held");
        QTest::newRow("a body without end") << QStringLiteral("/endless");
    }

    void escapeGivesUpTheLoad()
    {
        QFETCH(QString, path);
        m_server.setPage("/endless", {200, page("Endless page", {}), false, {}, true});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url(path));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(path), kEngineWaitMs);
        QTRY_COMPARE(window.caption(), kWorking);
        QVERIFY(window.busyTimer()->isActive());

        QTest::keyClick(window.addressBox(), Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        QVERIFY(!window.webBrowser()->Busy());
        QVERIFY(window.caption() != kWorking);
        QVERIFY(m_program->reports.isEmpty());
        // And the next address opens as ever.
        typeAndEnter(window, m_server.url("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
    }

private:
    // The browser window on the store, loaded and no longer polling.
    void openStore()
    {
        m_window = &openBrowser(*m_program, m_server.url("/store"), m_captions);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->caption(), QStringLiteral("Store page"), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->busyTimer()->isActive(), kEngineWaitMs);
    }

    void typeAndEnter(BrowserWindow &window, const QString &address)
    {
        window.addressBox()->setFocus();
        typeIntoAddressBox(window, address);
        QTest::keyClick(window.addressBox(), Qt::Key_Return);
    }

    static QWebEngineView *view(BrowserWindow &window)
    {
        return window.webBrowser()->findChild<QWebEngineView *>();
    }

    // A real click in the middle of the page, as a user's: it counts as the user's gesture.
    static void clickPage(BrowserWindow &window)
    {
        QWidget *target = view(window)->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    static bool answersScript(QWebEnginePage *page)
    {
        // The answer may come after we stopped waiting for it.
        auto answered = std::make_shared<bool>(false);
        page->runJavaScript(QStringLiteral("1"),
                            [answered](const QVariant &) { *answered = true; });
        return QTest::qWaitFor([&] { return *answered; }, 3000);
    }

    QString launched() const
    {
        QFile file(m_launched);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    QTemporaryDir m_bin;
    QString m_launched;
    TestServer m_server;
    QStringList m_captions;
    BrowserWindow *m_window = nullptr;
    std::unique_ptr<ProgramFixture> m_program;
};

QTEST_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
