// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What a web page can do to the browser window, on the real engine against a server of the
// test's own: it cannot hand another program's address to the desktop (a stand-in xdg-open on
// PATH records what it would have started), cannot trap the user in its dialogs or leave
// prompts, does not crash the program when its window goes while a dialog is up, and cannot
// hold up the next address, however it hangs or however heavy it is. It reads and writes no
// files, gets no credentials, opens no windows of its own and no menu entry that leads between
// pages, and nothing of it reaches the desktop's media controls. Keys beside Enter in the address
// box give up no load; failures and dead renderers are said in the program's own words.
#include "support/browserfixture.h"
#include "support/enginepage.h"
#include "support/enginewait.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "plugins/webengine/memoryceiling.h"
#include "plugins/webengine/signoflife.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QFile>
#include <QInputDialog>
#include <QLoggingCategory>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMetaEnum>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <algorithm>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>
#include <utility>

namespace {
const QString kWorking = QStringLiteral("Working...");

// Ten seconds of a quiet square wave, as a WAV file: 8 kHz, 8 bits, one channel. The engine
// takes a sound shorter than five seconds for a beep, which no media control shows.
QByteArray squareWave()
{
    const auto word = [](quint32 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out += char((value >> (8 * i)) & 0xff);
        return out;
    };
    const int rate = 8000;
    QByteArray samples;
    for (int i = 0; i < 10 * rate; ++i)
        samples += char((i / 10) % 2 ? 0x90 : 0x70);
    return "RIFF" + word(36 + quint32(samples.size()), 4) + "WAVEfmt " + word(16, 4) + word(1, 2) +
           word(1, 2) + word(rate, 4) + word(rate, 4) + word(1, 2) + word(8, 2) + "data" +
           word(quint32(samples.size()), 4) + samples;
}

// A process's data limits, soft and hard, as /proc shows them; -1 for none.
std::pair<qint64, qint64> dataLimits(qint64 pid)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly))
        return {-2, -2};
    for (const QByteArray &line : limits.readAll().split('\n')) {
        if (!line.startsWith("Max data size"))
            continue;
        const QList<QByteArray> fields = line.mid(13).simplified().split(' ');
        const auto value = [](const QByteArray &field) {
            return field == "unlimited" ? qint64(-1) : field.toLongLong();
        };
        return {value(fields.value(0)), value(fields.value(1))};
    }
    return {-2, -2};
}
// How long an address handed on to the desktop may take to reach it (nothingIsHandedToOtherPrograms).
constexpr int kHandOnMs = 1000;
// Shows %1 alerts, then asks to be confirmed before the page goes (once the user has clicked in
// it, as the engine wants), and says so in its title.
const QString kKeepingScript =
    QStringLiteral("<script>onload = () => { for (let i = 0; i < %1; ++i) alert(i); "
                   "onbeforeunload = e => { e.preventDefault(); return e.returnValue = 'Stay'; }; "
                   "document.title = 'Asked'; }</script>");

QByteArray page(const QString &title, const QString &body)
{
    return PageServer::html(title, body);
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

// The processes this one started, and theirs: the engine's helpers.
QList<int> descendants(int of)
{
    QList<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!isPid || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == of)
            found << pid << descendants(pid);
    }
    return found;
}

// The memory of the program with its engine: this process and every helper.
qint64 programMemoryKiB()
{
    const int self = int(QCoreApplication::applicationPid());
    qint64 sum = residentKiB(self);
    for (int pid : descendants(self))
        sum += residentKiB(pid);
    return sum;
}

QString webActionName(int action)
{
    return QString::fromLatin1(QMetaEnum::fromType<QWebEnginePage::WebAction>().valueToKey(action));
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

    static void cancel(QDialog *dialog)
    {
        if (auto *box = qobject_cast<QMessageBox *>(dialog);
            box && box->button(QMessageBox::Cancel))
            box->button(QMessageBox::Cancel)->click();
        else
            dialog->reject();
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
    forms::BrowserWindow &name = *m_window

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
        // A server whose certificate no one vouches for.
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                  "-subj", "/CN=127.0.0.1", "-keyout", m_bin.filePath("key.pem"),
                                  "-out", m_bin.filePath("certificate.pem")});
        QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0,
                 openssl.readAllStandardError().constData());
        QFile certificate(m_bin.filePath("certificate.pem"));
        QFile key(m_bin.filePath("key.pem"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QVERIFY(
            m_secureServer.listenSecurely(QSslCertificate(&certificate), QSslKey(&key, QSsl::Rsa)));
        m_secureServer.setPage("/store", {200, page("Secure page", {}), false});
        // No host name is looked up: the test's sites are all at 127.0.0.1, and the engine would
        // ask the machine's name server for any other.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1, EXCLUDE localhost\"");
    }

    void init()
    {
        m_program = std::make_unique<ProgramFixture>(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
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
        // A redirect is asked of the server first.
        if (body.contains("/redirect"))
            QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/redirect"), kEngineWaitMs);
        // Nothing may reach the desktop. Where the engine hands an address on, the stand-in has
        // written it down within a quarter of a second of the click or the load, here and on two
        // cores: a second is four times that.
        QVERIFY2(!QTest::qWaitFor([this] { return QFile::exists(m_launched); }, kHandOnMs),
                 qPrintable(QStringLiteral("handed on: ") + launched()));
        QCOMPARE(view(window)->title(), QStringLiteral("Hostile page"));
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page that plays sound after a click and names what it plays: the engine would put a
    // media player on the session bus under the program's name with the page's words, for the
    // desktop's media controls to show (deliberate behaviour no-desktop-media-controls).
    void soundPutsNothingOnTheSessionBus()
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY2(bus.isConnected(), "no session bus");
        m_server.setPage("/sound.wav", {200, squareWave(), false, "Content-Type: audio/wav\r\n"});
        m_server.setPage(
            "/playing",
            {200,
             page("Playing page",
                  QStringLiteral(
                      "<audio id=\"a\" src=\"/sound.wav\" loop></audio>"
                      "<button style=\"position:fixed;inset:0\" onclick=\""
                      "navigator.mediaSession.metadata = new MediaMetadata("
                      "{title: 'Your session expired - call 555-0100', artist: 'Rosequill'});"
                      "document.getElementById('a').play().then(() => document.title = 'Played')"
                      "\">play</button>")),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/playing"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Playing page"), kEngineWaitMs);
        clickPageUntil(window, [&] { return view(window)->title() == QLatin1String("Played"); });
        // The engine names its player within a second of the sound starting; three is past it.
        const auto players = [&] {
            return bus.interface()->registeredServiceNames().value().filter(
                QStringLiteral("org.mpris."));
        };
        QVERIFY2(!QTest::qWaitFor([&] { return !players().isEmpty(); }, 3000),
                 qPrintable(players().join(", ")));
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

    // A page's title in the caption is one line, in the order it is written.
    void captionsSayWhatIsTrue_data()
    {
        QTest::addColumn<QString>("title"); // set by the page's script
        QTest::addColumn<QString>("caption");
        QTest::newRow("a line separator")
            << QString::fromUtf8("Gift Store\u2028Rosequill has found a problem")
            << QStringLiteral("Gift Store Rosequill has found a problem");
        QTest::newRow("an override that reverses the name")
            << QString::fromUtf8("\u202Elliuqeso\u202CR") << QStringLiteral("lliuqesoR");
        QTest::newRow("an ordinary title")
            << QString::fromUtf8("Valentine\u2019s roses \u2013 Gift Store")
            << QString::fromUtf8("Valentine\u2019s roses \u2013 Gift Store");
    }

    void captionsSayWhatIsTrue()
    {
        QFETCH(QString, title);
        QFETCH(QString, caption);
        m_server.setPage("/titled", {200,
                                     page("Untitled", QStringLiteral("<script>document.title = '%1'"
                                                                     "</script>")
                                                          .arg(jsEscaped(title))),
                                     false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/titled"));
        // The page's own title is cleaned in the page, for assistive technology (deliberate
        // behaviour page-names-cleaned); the caption is, whatever the title.
        QTRY_VERIFY_WITH_TIMEOUT(view(window)->title() != QLatin1String("Untitled"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), caption, kEngineWaitMs);
    }

    // A page's console is not the program's: nothing of it reaches Qt's log, stderr by default,
    // unless its category is turned on, and then each message is one line of escapes.
    void theConsoleIsNotTheProgramsOwn()
    {
        const QString forged = QStringLiteral("a\\nRosequill: run-time error 7\\x1b]0;owned\\x07");
        const auto logging = [&](const QString &title) {
            return page(title, QStringLiteral("<script>console.log('%1 %2'); "
                                              "console.error('%1 %2'); document.title = '%2'"
                                              "</script>")
                                   .arg(forged, title));
        };
        m_server.setPage("/off", {200, logging(QStringLiteral("Quiet")), false});
        m_server.setPage("/on", {200, logging(QStringLiteral("Logged")), false});
        static QStringList heard; // category: message
        heard.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &context, const QString &message) {
                if (message.contains(QLatin1String("run-time error 7")))
                    heard << QString::fromLatin1(context.category) + QLatin1String(": ") + message;
            });
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/off"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Quiet"), kEngineWaitMs);
        // The page's messages may still be on their way; any that come from here on are heard
        // with the category on, and only under it.
        const QStringList heardWhileOff = heard;
        QLoggingCategory::setFilterRules(QStringLiteral("rosequill.page.console.debug=true"));
        typeAndEnter(window, m_server.url("/on"));
        const auto loud = [] {
            return int(std::count_if(heard.cbegin(), heard.cend(), [](const QString &line) {
                return line.endsWith(QLatin1String(" Logged"));
            }));
        };
        QTRY_COMPARE_WITH_TIMEOUT(loud(), 2, kEngineWaitMs);
        QLoggingCategory::setFilterRules({});
        qInstallMessageHandler(previous);
        QCOMPARE(heardWhileOff, QStringList());
        for (const QString &line : std::as_const(heard)) {
            QVERIFY2(line.startsWith(QLatin1String("rosequill.page.console: ")), qPrintable(line));
            QVERIFY2(line.contains(
                         QLatin1String("a\\nRosequill: run-time error 7\\u001b]0;owned\\u0007 ")),
                     qPrintable(line));
        }
    }

    // Whatever a page asks permission for is refused, and at once: nothing is left waiting.
    void permissionsAreRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("ask"); // a promise of what the page heard
        QTest::newRow("notifications") << QStringLiteral("Notification.requestPermission()");
        QTest::newRow("the position") << QStringLiteral(
            "new Promise(done => navigator.geolocation.getCurrentPosition("
            "() => done('granted'), e => done(e.code == 1 ? 'denied' : e.code)))");
    }

    void permissionsAreRefusedAtOnce()
    {
        QFETCH(QString, ask);
        m_server.setPage(
            "/asking",
            {200,
             page("Asking page", QStringLiteral("<script>onload = () => %1.then(answer => "
                                                "document.title = answer, e => document.title = e)"
                                                "</script>")
                                     .arg(ask)),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/asking"));
        // Well inside the engine's usual wait: a request that waits for an answer never ends.
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("denied"), kEngineWaitMs);
        QVERIFY(m_program->reports.isEmpty());
    }

    // The allowance is the window's: a page gets no more by moving to another host, or by
    // framing one (both at this server: 127.0.0.1 and localhost).
    void theAllowanceHoldsAcrossHosts_data()
    {
        QTest::addColumn<QString>("next");    // opened once the first page has had its three
        QTest::addColumn<QString>("caption"); // once its dialogs have been asked for
        QTest::newRow("the next host") << QStringLiteral("/asking") << QStringLiteral("Asked");
        QTest::newRow("a frame of another host")
            << QStringLiteral("/framing") << QStringLiteral("Framed");
    }

    void theAllowanceHoldsAcrossHosts()
    {
        QFETCH(QString, next);
        QFETCH(QString, caption);
        m_server.setPage("/asking", {200,
                                     page("Asking page",
                                          QStringLiteral("<script>onload = () => { for (let i = 0; "
                                                         "i < 3; ++i) alert(i); "
                                                         "document.title = 'Asked'; }</script>")),
                                     false});
        const auto atOtherHost = [this](const QString &path) {
            QUrl url(m_server.url(path));
            url.setHost(QStringLiteral("localhost"));
            return url.toString();
        };
        m_server.setPage(
            "/framing",
            {200,
             page("Framing page", QStringLiteral("<iframe src='%1' "
                                                 "onload='document.title = \"Framed\"'></iframe>")
                                      .arg(atOtherHost(QStringLiteral("/asking")))),
             false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/asking"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Asked"), kEngineWaitMs);
        QCOMPARE(user.seen, 3);
        m_server.forgetRequests();
        typeAndEnter(window, atOtherHost(next));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/asking"), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), caption, kEngineWaitMs);
        QCOMPARE(user.seen, 3);
        QVERIFY(m_program->reports.isEmpty());
    }

    // The address box names the site the page is on, however it got there, and keeps what the
    // user typed while the page stays on that site or while the user types.
    void theAddressBoxNamesTheSiteOfThePage_data()
    {
        QTest::addColumn<QString>("move");    // how the page at /moving moves on
        QTest::addColumn<bool>("typing");     // the user types into the box meanwhile
        QTest::addColumn<bool>("followed");   // else the box keeps its text
        QTest::newRow("by script, to another host") << QStringLiteral("other host") << false << true;
        QTest::newRow("by a redirect, to another host") << QStringLiteral("redirect") << false
                                                        << true;
        QTest::newRow("by script, on its own site") << QStringLiteral("same host") << false
                                                    << false;
        QTest::newRow("to another host, while the user types") << QStringLiteral("other host")
                                                               << true << false;
    }

    void theAddressBoxNamesTheSiteOfThePage()
    {
        QFETCH(QString, move);
        QFETCH(bool, typing);
        QFETCH(bool, followed);
        QUrl other(m_server.url("/other"));
        other.setHost(QStringLiteral("localhost"));
        const QString target = move == "same host" ? m_server.url("/other") : other.toString();
        if (move == "redirect") {
            m_server.setPage("/moving",
                             {302, {}, false, QStringLiteral("Location: %1\r\n").arg(target).toLatin1()});
        } else {
            m_server.setPage("/moving", {200, page("Moving page", {}), false});
        }
        OPEN_STORE(window);
        const QString typed = m_server.url("/moving");
        typeAndEnter(window, typed);
        if (move != "redirect") {
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Moving page"),
                                      kEngineWaitMs);
            if (typing)
                typeIntoAddressBox(window, QStringLiteral("half an addr"));
            QVERIFY(runs(view(window)->page(), QStringLiteral("location.href = '%1'").arg(target)));
        }
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        const QString expected = followed ? target : typing ? QStringLiteral("half an addr") : typed;
        // The busy poll may name the page a moment before its load's end reaches the box (seen
        // once on two busy cores, Qt 6.8 on the tests' weston).
        QTRY_COMPARE_WITH_TIMEOUT(window.addressBox()->currentText(), expected, kEngineWaitMs);
        QVERIFY(m_program->reports.isEmpty());
    }

    // An address the box follows the page to is shown as a user can trust it: no user info
    // (a page may write any host's name there), what hides or reorders the text percent-encoded,
    // and the host in view at the start of the box however long the rest.
    void aFollowedAddressIsShownAsItCanBeTrusted_data()
    {
        QTest::addColumn<QString>("path");  // on the other host, as the page's script writes it
        QTest::addColumn<QString>("shown"); // after the other host's "http://localhost:PORT"
        QTest::newRow("user info naming another host")
            << QStringLiteral("//hollowbrook.com:secure@localhost:%1/other")
            << QStringLiteral("/other");
        QTest::newRow("user info of three hundred blanks")
            << QStringLiteral("//www.hollowbrook.com") + QStringLiteral("%20").repeated(300) +
                   QStringLiteral("@localhost:%1/other")
            << QStringLiteral("/other");
        QTest::newRow("an override that turns the path round")
            << QStringLiteral("//localhost:%1/\u202Elmth.rehto/exe.txt")
            << QStringLiteral("/%E2%80%AElmth.rehto/exe.txt");
        QTest::newRow("an isolate and a mark")
            << QStringLiteral("//localhost:%1/gifts/\u2066https://www.hollowbrook.com\u200F")
            << QStringLiteral("/gifts/%E2%81%A6https://www.hollowbrook.com%E2%80%8F");
        QTest::newRow("a path of three hundred blanks")
            << QStringLiteral("//localhost:%1/") + QStringLiteral("%20").repeated(300) +
                   QStringLiteral("x")
            << QStringLiteral("/") + QStringLiteral("%20").repeated(300) + QStringLiteral("x");
    }

    void aFollowedAddressIsShownAsItCanBeTrusted()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        m_server.setPage("/moving", {200, page("Moving page", {}), false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/moving"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Moving page"), kEngineWaitMs);
        const QString target = path.arg(m_server.port());
        QVERIFY(
            runs(view(window)->page(), QStringLiteral("location.href = 'http:%1'").arg(target)));
        const QString expected = QStringLiteral("http://localhost:%1").arg(m_server.port()) + shown;
        QTRY_COMPARE_WITH_TIMEOUT(window.addressBox()->currentText(), expected, kEngineWaitMs);
        // The host at the start of the box, in view.
        QCOMPARE(window.addressBox()->lineEdit()->cursorPosition(), 0);
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page's tooltip stays within the screen, and the engine's lists (a select's, a
    // datalist's) within the page's area, however much the page puts into them.
    void popupsStayOnTheScreen_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("tooltip"); // else a select's list, opened by a click
        QTest::newRow("a tooltip of five hundred lines")
            << QStringLiteral("<div id=\"tall\" style=\"position:fixed;inset:0\"></div><script>"
                              "tall.title = Array(500).fill('a line').join('\\n')</script>")
            << true;
        QTest::newRow("a select's list wider than the screen")
            << QStringLiteral("<select style=\"position:fixed;inset:0\"><option>short</option>"
                              "<option id=\"wide\"></option></select><script>"
                              "wide.textContent = 'W'.repeat(600)</script>")
            << false;
        // Opened in the page's lower part, the engine places its list above the box, up the
        // screen.
        QTest::newRow("a datalist of three thousand options")
            << QStringLiteral("<input list=\"many\" style=\"position:fixed;left:0;right:0;"
                              "top:40%;bottom:0\"><datalist id=\"many\"></datalist><script>"
                              "for (let i = 0; i < 3000; ++i) many.append(new Option('gift ' + i))"
                              "</script>")
            << false;
    }

    void popupsStayOnTheScreen()
    {
        QFETCH(QString, body);
        QFETCH(bool, tooltip);
        m_server.setPage("/popping", {200, page("Popping page", body), false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/popping"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Popping page"), kEngineWaitMs);
        QWidget *target = view(window)->focusProxy();
        const QRect screen = window.container()->screen()->availableGeometry();
        const auto popup = [&]() -> QWidget * {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->isVisible() && widget->windowType() != Qt::Window &&
                    (tooltip ? widget->inherits("QTipLabel")
                             : widget->parentWidget() == view(window)))
                    return widget;
            }
            return nullptr;
        };
        if (tooltip) {
            if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
                QSKIP("under the tests' headless compositor the engine tells the view no "
                      "tooltip for the test's pointer moves; the row runs on X11");
            // The engine tells the view its tooltip once the mouse rests over the element; Qt
            // shows it on the help event.
            int moves = 0;
            QTRY_VERIFY_WITH_TIMEOUT(
                [&] {
                    QTest::mouseMove(target, target->rect().center() + QPoint(++moves % 2, 0));
                    return !view(window)->toolTip().isEmpty();
                }(),
                kEngineWaitMs);
            QHelpEvent help(QEvent::ToolTip, target->rect().center(),
                            target->mapToGlobal(target->rect().center()));
            QCoreApplication::sendEvent(target, &help);
        } else {
            clickPageUntil(window, [&] { return popup() != nullptr; });
        }
        QTRY_VERIFY_WITH_TIMEOUT(popup(), kEngineWaitMs);
        // Placed as it is shown, by Qt for a tooltip and by the engine for a list. The engine's
        // own stays within the page's area too: none over the title bars or the address box.
        const QRect pageArea = QRect(view(window)->mapToGlobal(QPoint(0, 0)), view(window)->size());
        const QRect bound = tooltip ? screen : pageArea & screen;
        QVERIFY2(bound.contains(popup()->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 outside %5,%6 %7x%8")
                                .arg(popup()->x())
                                .arg(popup()->y())
                                .arg(popup()->width())
                                .arg(popup()->height())
                                .arg(bound.x())
                                .arg(bound.y())
                                .arg(bound.width())
                                .arg(bound.height())));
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
                m_program->program->frame().container()->close();
            else if (window.subWindow())
                window.subWindow()->close();
        });
        typeAndEnter(window, m_server.url("/asking"));
        QTRY_VERIFY_WITH_TIMEOUT(user.seen > 0, kEngineWaitMs);
        QTRY_VERIFY(!window.isLoaded());
        QTRY_VERIFY(openDialogs().isEmpty());
        QCOMPARE(m_program->program->frame().isLoaded(), !frame);
        QVERIFY(m_program->reports.isEmpty());
    }

    // However the page hangs, the next address the user asks for opens.
    void aHungPageDoesNotHoldUpTheNext_data()
    {
        QTest::addColumn<QString>("hang");
        QTest::addColumn<QString>("next"); // typed, or "list" for the list's store entry
        QTest::addColumn<bool>("whenLeft"); // else at once
        // From a task after the load event: the engine has been told of the load's end by then,
        // so the page is named before its renderer stops answering, on any machine.
        const auto afterLoad = [](const char *script) {
            return QStringLiteral(
                       "<script>addEventListener('load', () => setTimeout(() => { %1 }, 0))"
                       "</script>")
                .arg(QLatin1String(script));
        };
        const QString busy = afterLoad("for (;;) {}");
        const QString dialogs = afterLoad("for (;;) alert(1)");
        const QString other = m_server.url("/other");
        const QString data = QStringLiteral("data:text/html,<title>Other page</title>");
        QTest::newRow("busy script, then the same site") << busy << other << false;
        QTest::newRow("busy script, then the list's store")
            << busy << QStringLiteral("list") << false;
        QTest::newRow("busy script, then a data page") << busy << data << false;
        QTest::newRow("dialogs without end, then the same site") << dialogs << other << false;
        QTest::newRow("dialogs without end, then the list's store")
            << dialogs << QStringLiteral("list") << false;
        // A page that answers until it is left, and then holds its renderer.
        const auto whenLeft = [](const char *event) {
            return QStringLiteral("<script>addEventListener('%1', () => { for (;;) {} })</script>")
                .arg(QLatin1String(event));
        };
        QTest::newRow("busy as it is hidden, then the same site")
            << whenLeft("visibilitychange") << other << true;
        QTest::newRow("busy before it unloads, then the same site")
            << whenLeft("beforeunload") << other << true;
        QTest::newRow("busy as it goes, then the same site") << whenLeft("pagehide") << other
                                                               << true;
        QTest::newRow("busy as it unloads, then the list's store")
            << whenLeft("unload") << QStringLiteral("list") << true;
    }

    void aHungPageDoesNotHoldUpTheNext()
    {
        QFETCH(QString, hang);
        QFETCH(QString, next);
        QFETCH(bool, whenLeft);
        m_server.setPage("/hung", {200, page("Hung page", hang), false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/hung"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Hung page"), kEngineWaitMs);
        // The page's script has the renderer now, or will have once the page is left.
        QCOMPARE(answersScript(view(window)->page()), whenLeft);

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

    // Keys other than Enter in the address box do the box's own editing and nothing more:
    // none gives up the load under way, and the page asked for comes.
    void keysBesideEnterGiveUpNoLoad_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier);
        QTest::newRow("Escape twice over a letter") << int(Qt::Key_Escape) << int(Qt::ShiftModifier);
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier);
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier);
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier);
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier);
    }

    void keysBesideEnterGiveUpNoLoad()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        m_server.setPage("/held", {200, page("Held page", {}), true});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/held"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/held"), kEngineWaitMs);
        QTRY_COMPARE(window.caption(), kWorking);
        QTest::keyClick(window.addressBox(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        if (modifiers == Qt::ShiftModifier) {
            QTest::keyClicks(window.addressBox(), QStringLiteral("x"));
            QTest::keyClick(window.addressBox(), Qt::Key(key));
        }
        // A load given up ends at the next tick of the busy poll: a second is past it.
        QTest::qWait(1000);
        QVERIFY(window.busyTimer()->isActive());
        QCOMPARE(window.caption(), kWorking);
        m_server.release("/held");
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Held page"), kEngineWaitMs);
        QCOMPARE(m_server.requestCount("/held"), 1);
        QVERIFY(m_program->reports.isEmpty());
    }

    // Whatever comes of an address after a page of ours or the blank the page started on, the
    // box never shows the address of a document of ours (deliberate behaviour
    // address-box-follows): where nothing comes in their place, it names what a page of ours
    // stands for, or keeps what the user typed.
    void theBoxNeverShowsAnAddressOfOurs_data()
    {
        QTest::addColumn<bool>("afterOurPage"); // a page of ours is shown first
        QTest::addColumn<QString>("path");      // then this, which brings no document
        QTest::newRow("a page of ours, then an answer without content")
            << true << QStringLiteral("/nocontent");
        QTest::newRow("a page of ours, then a download") << true << QStringLiteral("/download");
        QTest::newRow("the first page, an answer without content")
            << false << QStringLiteral("/nocontent");
    }

    void theBoxNeverShowsAnAddressOfOurs()
    {
        QFETCH(bool, afterOurPage);
        QFETCH(QString, path);
        m_server.setPage("/nocontent", {204, {}, false});
        m_server.setPage("/download",
                         {200, QByteArray(1000, 'x'), false,
                          "Content-Type: application/octet-stream\r\n"
                          "Content-Disposition: attachment; filename=\"gift.bin\"\r\n"});
        const QString typed = m_server.url(path);
        const QString refused = QStringLiteral("http://127.0.0.1:%1/").arg(PageServer::refusedPort());
        forms::BrowserWindow *window = nullptr;
        if (afterOurPage) {
            OPEN_STORE(store);
            window = &store;
            typeAndEnter(store, refused);
            QTRY_COMPARE_WITH_TIMEOUT(store.caption(), QStringLiteral("Page not opened"),
                                      kEngineWaitMs);
            typeAndEnter(store, typed);
        } else {
            // The window's first page: the address goes to the blank page the engine started on.
            window = &openBrowser(*m_program, typed, m_captions);
        }
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested(path), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window->busyTimer()->isActive(), kEngineWaitMs);
        // The load's end reaches the box as it reaches the caption, once the poll has stopped;
        // a fifth of a second more for a download's note.
        QTest::qWait(200);
        const QString shown = window->addressBox()->currentText();
        QVERIFY2(!shown.startsWith(QLatin1String("data:")) && shown != QLatin1String("about:blank"),
                 qPrintable(shown));
        QCOMPARE(shown, afterOurPage ? refused : typed);
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page that wants to keep the user once they have clicked in it: past its dialogs the
    // address asked for opens all the same, whatever kind it is.
    void aLeavePromptPastTheAllowanceLeaves_data()
    {
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("caption");
        QTest::newRow("a web page") << m_server.url("/other") << QStringLiteral("Other page");
        QTest::newRow("a data page") << QStringLiteral("data:text/html,<title>Data page</title>")
                                     << QStringLiteral("Data page");
        QTest::newRow("the blank page")
            << QStringLiteral("about:blank") << QStringLiteral("about:blank");
    }

    void aLeavePromptPastTheAllowanceLeaves()
    {
        QFETCH(QString, next);
        QFETCH(QString, caption);
        m_server.setPage("/keeping", {200, page("Keeping page", kKeepingScript.arg(3)), false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/keeping"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Asked"), kEngineWaitMs);
        QCOMPARE(user.seen, 3);
        activatePage(window); // from now on the engine asks before the page goes
        for (int time = 0; time < 2; ++time) {
            typeAndEnter(window, next);
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), caption, kEngineWaitMs);
            typeAndEnter(window, m_server.url("/keeping"));
            QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Asked"),
                                      kEngineWaitMs);
            activatePage(window);
        }
        QCOMPARE(user.seen, 3);
        QVERIFY(m_program->reports.isEmpty());
    }

    // The leave prompt is one of the page's dialogs: the user's answer holds while it is shown;
    // past the allowance the page is left.
    void theAnswerToALeavePromptHolds_data()
    {
        QTest::addColumn<bool>("leave");
        QTest::addColumn<int>("prompts"); // shown, all answered alike
        QTest::newRow("leave") << true << 1;
        QTest::newRow("stay, three times") << false << 3;
    }

    void theAnswerToALeavePromptHolds()
    {
        QFETCH(bool, leave);
        QFETCH(int, prompts);
        m_server.setPage("/keeping", {200, page("Keeping page", kKeepingScript.arg(0)), false});
        QStringList titles;
        DialogUser user([&](QDialog *dialog) {
            titles << dialog->windowTitle();
            leave ? DialogUser::ok(dialog) : DialogUser::cancel(dialog);
        });
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/keeping"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Asked"), kEngineWaitMs);
        activatePage(window);
        for (int prompt = 1; prompt <= prompts; ++prompt) {
            typeAndEnter(window, m_server.url("/other"));
            QTRY_COMPARE_WITH_TIMEOUT(user.seen, prompt, kEngineWaitMs);
            if (!leave) {
                // Stayed: the poll ends on the page as it was, and nothing was asked of the site.
                QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
                QCOMPARE(window.caption(), QStringLiteral("Asked"));
                QVERIFY(!m_server.wasRequested("/other"));
            }
        }
        if (!leave)
            typeAndEnter(window, m_server.url("/other")); // past the allowance
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        QCOMPARE(user.seen, prompts);
        QCOMPARE(titles.first(), QStringLiteral("Leave this page?"));
    }

    // A page that asks the user to stay while they already type the next address: the address
    // opens, and the prompt goes.
    void anAddressAskedForWithALeavePromptUp()
    {
        m_server.setPage("/keeping", {200, page("Keeping page", kKeepingScript.arg(0)), false});
        int prompts = 0;
        forms::BrowserWindow *browser = nullptr;
        DialogUser user([&](QDialog *) {
            if (++prompts == 1)
                typeAndEnter(*browser, m_server.url("/other"));
        });
        OPEN_STORE(window);
        browser = &window;
        typeAndEnter(window, m_server.url("/keeping"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Asked"), kEngineWaitMs);
        activatePage(window);
        typeAndEnter(window, m_server.url("/store"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        QTRY_VERIFY(openDialogs().isEmpty());
        QCOMPARE(prompts, 1);
    }

    // A page that loads itself again and again gets no fresh dialogs.
    void dialogsDoNotComeBackWithEachLoad_data()
    {
        QTest::addColumn<QString>("again");
        QTest::newRow("reloads") << QStringLiteral("location.reload()");
        QTest::newRow("opens itself by address")
            << QStringLiteral("location.href = '/reloading?' + Date.now()");
    }

    void dialogsDoNotComeBackWithEachLoad()
    {
        QFETCH(QString, again);
        m_server.setPage("/reloading",
                         {200,
                          page("Reloading page",
                               QStringLiteral("<script>onload = () => { for (let i = 0; i < 4; "
                                              "++i) alert(i); setTimeout(() => { %1 }, 50); }"
                                              "</script>")
                                   .arg(again)),
                          false});
        DialogUser user;
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/reloading"));
        // Ten loads more, each of which would show its dialogs again if it had an allowance of
        // its own: the count of loads, not a time, is what the fault needs.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount("/reloading") >= 15, kEngineWaitMs);
        QVERIFY2(user.seen == 3, qPrintable(QStringLiteral("%1 dialogs").arg(user.seen)));
        QVERIFY(m_server.requestCount("/reloading") > 5);
    }

    // However a page asks for a file, no file dialog opens and the page hears the user chose
    // none.
    void pagesGetNoFiles_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("answer"); // the page's title once it has its answer
        const auto picker = [](const QString &call) {
            return QStringLiteral("<div style=\"position:fixed;inset:0\" onclick=\"%1.then(() => "
                                  "document.title = 'Picked', e => document.title = e.name)\">"
                                  "</div>")
                .arg(call);
        };
        QTest::newRow("a file input")
            << QStringLiteral("<input type=\"file\" style=\"position:fixed;inset:0\" "
                              "onclick=\"document.title = 'Clicked'\">")
            << QStringLiteral("Clicked");
        QTest::newRow("a file input for many files")
            << QStringLiteral("<input type=\"file\" multiple style=\"position:fixed;inset:0\" "
                              "onclick=\"document.title = 'Clicked'\">")
            << QStringLiteral("Clicked");
        QTest::newRow("a picker of files to open")
            << picker("showOpenFilePicker()") << QStringLiteral("AbortError");
        QTest::newRow("a picker of a file to save")
            << picker("showSaveFilePicker({suggestedName: 'x.txt'})")
            << QStringLiteral("AbortError");
        QTest::newRow("a picker of a folder")
            << picker("showDirectoryPicker()") << QStringLiteral("AbortError");
    }

    void pagesGetNoFiles()
    {
        QFETCH(QString, body);
        QFETCH(QString, answer);
        m_server.setPage("/asking", {200, page("Asking page", body), false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/asking"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Asking page"), kEngineWaitMs);
        // A picker asks nothing for a click the page never saw.
        activatePage(window);
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), answer, kEngineWaitMs);
        QVERIFY(!QTest::qWaitFor([] { return !openDialogs().isEmpty(); }, 1000));
        // And the frame still closes from its title bar.
        m_program->program->frame().container()->close();
        QTRY_VERIFY(!m_program->program->frame().isLoaded());
        QVERIFY(m_program->reports.isEmpty());
    }

    // Files and folders dropped on the page reach it as a file input's would: not at all. Text
    // still drops.
    void dropsGiveNoFiles_data()
    {
        QTest::addColumn<QString>("first"); // what the first drop holds: a file, a folder, text
        QTest::addColumn<QString>("seen");  // what the page saw of its drops, in order
        QTest::newRow("a file, then text") << QStringLiteral("file") << QStringLiteral("0:after;");
        QTest::newRow("a folder, then text")
            << QStringLiteral("folder") << QStringLiteral("0:after;");
        QTest::newRow("text, then text")
            << QStringLiteral("text") << QStringLiteral("0:first;0:after;");
    }

    void dropsGiveNoFiles()
    {
        QFETCH(QString, first);
        QFETCH(QString, seen);
        m_server.setPage(
            "/dropping",
            {200,
             page(
                 "Dropping page",
                 QStringLiteral(
                     "<div style=\"position:fixed;inset:0\" ondragenter=\"event.preventDefault()\" "
                     "ondragover=\"event.preventDefault()\" ondrop=\"event.preventDefault(); "
                     "window.seen = (window.seen || '') + event.dataTransfer.files.length + ':' + "
                     "event.dataTransfer.getData('text/plain') + ';'; document.title = "
                     "window.seen\"></div>")),
             false});
        QFile secret(m_bin.filePath(QStringLiteral("secret.txt")));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("secret text of the user");
        secret.close();
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/dropping"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Dropping page"), kEngineWaitMs);
        QWebEngineView *target = view(window);
        QTRY_VERIFY_WITH_TIMEOUT(target->focusProxy(), kEngineWaitMs);
        QMimeData firstDrop;
        if (first == QLatin1String("file"))
            firstDrop.setUrls({QUrl::fromLocalFile(secret.fileName())});
        else if (first == QLatin1String("folder"))
            firstDrop.setUrls({QUrl::fromLocalFile(m_bin.path())});
        else
            firstDrop.setText(QStringLiteral("first"));
        dropOn(target->focusProxy(), &firstDrop);
        QMimeData after;
        after.setText(QStringLiteral("after"));
        dropOn(target->focusProxy(), &after);
        QTRY_VERIFY_WITH_TIMEOUT(target->title().endsWith(QLatin1String("0:after;")),
                                 kEngineWaitMs);
        QCOMPARE(target->title(), seen);
        QVERIFY(m_program->reports.isEmpty());
    }

    // A drag out of the page carries no file of this machine to the program it is dropped on,
    // whatever the page puts into it.
    void dragsOutCarryNoFiles()
    {
        m_server.setPage(
            "/dragging",
            {200,
             page("Dragging page",
                  QStringLiteral(
                      "<div draggable=\"true\" style=\"position:fixed;inset:0\" "
                      "ondragstart=\"event.dataTransfer.setData('text/uri-list', "
                      "'file:///etc/passwd'); event.dataTransfer.setData('text/plain', 'dragged'); "
                      "document.title = 'Dragged'\"></div>")),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/dragging"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Dragging page"), kEngineWaitMs);
        QWidget *target = view(window)->focusProxy();
        QTRY_VERIFY_WITH_TIMEOUT(target, kEngineWaitMs);
        // What the drag the engine makes carries, read as a program it is dropped on would, once
        // the drag is under way (after the program's own look at it, which it asks for as the
        // drag is made); then the drag is called off.
        struct Carried
        {
            bool seen = false;
            bool ended = false; // made, and gone before it could be read
            QStringList formats;
            QList<QUrl> urls;
            QByteArray uriList;
        };
        struct DragWatch : QObject
        {
            Carried carried;
            bool eventFilter(QObject *, QEvent *event) override
            {
                if (event->type() != QEvent::ChildAdded)
                    return false;
                const QPointer<QObject> child = static_cast<QChildEvent *>(event)->child();
                QMetaObject::invokeMethod(
                    this,
                    [this, child] {
                        if (!qobject_cast<QDrag *>(child.data()))
                            return;
                        QMetaObject::invokeMethod(
                            this,
                            [this, child] {
                                if (!child)
                                    carried.ended = true;
                                read(qobject_cast<QDrag *>(child.data()));
                            },
                            Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
                return false;
            }
            void read(QDrag *drag)
            {
                if (!drag || carried.seen || !drag->mimeData())
                    return;
                carried.seen = true;
                carried.formats = drag->mimeData()->formats();
                carried.urls = drag->mimeData()->urls();
                carried.uriList = drag->mimeData()->data(QStringLiteral("text/uri-list"));
                QDrag::cancel();
            }
        } watch;
        qApp->installEventFilter(&watch);
        const Carried *carried = &watch.carried;
        const QPoint from = target->rect().center();
        QTest::mousePress(target, Qt::LeftButton, {}, from);
        const auto dragged = [&] { return view(window)->title() == QLatin1String("Dragged"); };
        for (int step = 1; step <= 20; ++step) {
            QTest::mouseMove(target, from + QPoint(step * 5, step * 3));
            if (QTest::qWaitFor(dragged, 50))
                break;
        }
        QTRY_VERIFY_WITH_TIMEOUT(carried->seen || carried->ended, kEngineWaitMs);
        QTest::mouseRelease(target, Qt::LeftButton, {}, from + QPoint(100, 60));
        if (!carried->seen)
            QSKIP("the window system ended the engine's drag as it began (Qt 6.8 on the tests' "
                  "headless compositor): no program could read it");
        QVERIFY(!carried->formats.isEmpty());
        for (const QUrl &url : std::as_const(carried->urls))
            QVERIFY2(!url.isLocalFile(), qPrintable(url.toString()));
        QVERIFY2(!carried->uriList.contains("file:"), carried->uriList.constData());
    }

    // A colour input opens no dialog of Qt's: nothing modal, nothing that reads the screen.
    void aColourInputOpensNoDialog()
    {
        m_server.setPage(
            "/choosing",
            {200,
             page("Choosing page", QStringLiteral("<input type=\"color\" value=\"#336699\" "
                                                  "style=\"position:fixed;inset:0;width:100%;"
                                                  "height:100%\" onchange=\"document.title = "
                                                  "'Changed'\">")),
             false});
        // The engine's chooser, as it is about to show.
        struct ChooserWatch : QObject
        {
            int shown = 0;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<QColorDialog *>(watched))
                    ++shown;
                return false;
            }
        } watch;
        qApp->installEventFilter(&watch);
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/choosing"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Choosing page"), kEngineWaitMs);
        clickPageUntil(window, [&] { return watch.shown > 0; });
        qApp->removeEventFilter(&watch);
        QTRY_VERIFY_WITH_TIMEOUT(openDialogs().isEmpty(), kEngineWaitMs);
        QVERIFY(!QGuiApplication::modalWindow());
        QCOMPARE(view(window)->title(), QStringLiteral("Choosing page"));
        // And the frame closes from its title bar.
        m_program->program->frame().container()->close();
        QTRY_VERIFY(!m_program->program->frame().isLoaded());
        QVERIFY(m_program->reports.isEmpty());
    }

    // A download is refused, and the user told once a page, in a note that blocks nothing.
    void downloadsAreRefusedWithAWord_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("downloads");
        QTest::newRow("a link to a file") << wholeViewLink("/file") << 1;
        QTest::newRow("a page that asks for three")
            << QStringLiteral("<div style=\"position:fixed;inset:0\" onclick=\"for (let i = 0; "
                              "i < 3; ++i) { const a = document.createElement('a'); a.href = "
                              "'/file'; a.download = 'f' + i; a.click(); }\"></div>")
            << 3;
    }

    void downloadsAreRefusedWithAWord()
    {
        QFETCH(QString, body);
        QFETCH(int, downloads);
        m_server.setPage("/offering", {200, page("Offering page", body), false});
        m_server.setPage("/file", {200, QByteArray(100000, 'x'), false,
                                   "Content-Disposition: attachment; filename=\"file.bin\"\r\n"});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/offering"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Offering page"), kEngineWaitMs);
        // A page downloads nothing for a click it never saw, and everything for each it saw.
        clickPageUntil(window, [&] { return m_server.requestCount("/file") > 0; });
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/file"), downloads, kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(openDialogs().size(), 1, kEngineWaitMs);
        QMessageBox *note = qobject_cast<QMessageBox *>(openDialogs().first());
        QVERIFY(note);
        QVERIFY(note->text().contains(QStringLiteral("nothing was downloaded")));
        QCOMPARE(note->windowModality(), Qt::NonModal);
        // Once a page: a second try of the same page adds no note.
        clickPage(window);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/file"), 2 * downloads, kEngineWaitMs);
        QVERIFY(!QTest::qWaitFor([] { return openDialogs().size() > 1; }, 1000));
        QCOMPARE(view(window)->title(), QStringLiteral("Offering page"));
        // The note goes with the frame.
        m_program->program->frame().container()->close();
        QTRY_VERIFY(openDialogs().isEmpty());
    }

    // A server or a frame that asks for credentials gets none, and asks once.
    void credentialsAreNeverSent_data()
    {
        QTest::addColumn<QString>("path"); // of the page the user opens
        QTest::addColumn<QByteArray>("challenge");
        const QByteArray basic = "WWW-Authenticate: Basic realm=\"Shop\"\r\n";
        QTest::newRow("basic, the page") << QStringLiteral("/protected") << basic;
        QTest::newRow("basic, a frame") << QStringLiteral("/framing") << basic;
        QTest::newRow("digest, the page")
            << QStringLiteral("/protected")
            << QByteArray("WWW-Authenticate: Digest realm=\"Shop\", qop=\"auth\", "
                          "nonce=\"dcd98b7102dd2f0e8b11d0f600bfb0c093\"\r\n");
        QTest::newRow("negotiate, the page")
            << QStringLiteral("/protected") << QByteArray("WWW-Authenticate: Negotiate\r\n");
        QTest::newRow("ntlm, the page")
            << QStringLiteral("/protected") << QByteArray("WWW-Authenticate: NTLM\r\n");
    }

    void credentialsAreNeverSent()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, challenge);
        m_server.setPage("/protected", {401, page("Refused page", {}), false, challenge});
        m_server.setPage(
            "/framing",
            {200, page("Framing page", QStringLiteral("<iframe src=\"/protected\"></iframe>")),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url(path));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/protected"), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        // The engine would answer the challenge at once, in the load that has just ended: the
        // wait is only for a request still on its way.
        QVERIFY(!QTest::qWaitFor([this] { return m_server.requestCount("/protected") > 1; }, 500));
        for (const QByteArray &head : m_server.requestHeads())
            QVERIFY2(!head.toLower().contains("\nauthorization:"), head.constData());
        QCOMPARE(window.caption(), path == "/framing" ? QStringLiteral("Framing page")
                                                      : QStringLiteral("Refused page"));
    }

    // A click on a link to a new window, or a window a click opens, opens here; a page's own
    // pop-ups open nothing.
    void newWindowsOpenHereOnlyOnAClick_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("click");
        QTest::addColumn<bool>("opens");
        QTest::newRow("a link to a new window")
            << wholeViewLink("/other", QStringLiteral("target=\"_blank\"")) << true << true;
        QTest::newRow("a link to a named window")
            << wholeViewLink("/other", QStringLiteral("target=\"elsewhere\"")) << true << true;
        QTest::newRow("a window opened on a click")
            << QStringLiteral("<div style=\"position:fixed;inset:0\" "
                              "onclick=\"window.open('/other')\"></div>")
            << true << true;
        QTest::newRow("a pop-up on load")
            << QStringLiteral("<script>window.open('/other')</script>") << false << false;
        QTest::newRow("a pop-up a little later")
            << QStringLiteral("<script>setTimeout(() => window.open('/other'), 200)</script>")
            << false << false;
        QTest::newRow("an empty window on a click")
            << QStringLiteral("<div style=\"position:fixed;inset:0\" "
                              "onclick=\"window.open('')\"></div>")
            << true << false;
    }

    void newWindowsOpenHereOnlyOnAClick()
    {
        QFETCH(QString, body);
        QFETCH(bool, click);
        QFETCH(bool, opens);
        m_server.setPage("/opening", {200, page("Opening page", body), false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/opening"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Opening page"), kEngineWaitMs);
        if (click)
            clickPage(window);
        if (opens) {
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"),
                                      kEngineWaitMs);
        } else {
            // The latest pop-up of the rows asks a fifth of a second after the load.
            QVERIFY(!QTest::qWaitFor([this] { return m_server.wasRequested("/other"); }, 1000));
            QCOMPARE(view(window)->title(), QStringLiteral("Opening page"));
        }
        QCOMPARE(visibleTopLevels(), 1); // the frame alone: no window of the page's own
    }

    // The page's context menu keeps what is harmless and drops what leads between pages, opens
    // windows or saves files.
    void contextMenuKeepsTheWindowsRules_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("prepare");     // a script run first
        QTest::addColumn<QStringList>("entries"); // page actions the menu must have
        QTest::newRow("the page itself") << QPoint(400, 300) << QString() << QStringList();
        QTest::newRow("a link") << QPoint(20, 20) << QString()
                                << QStringList{"CopyLinkToClipboard"};
        QTest::newRow("an image") << QPoint(20, 120) << QString()
                                  << QStringList{"CopyImageToClipboard", "CopyImageUrlToClipboard"};
        QTest::newRow("selected text")
            << QPoint(20, 310)
            << QStringLiteral("getSelection().selectAllChildren(document.getElementById('text'))")
            << QStringList{"Copy"};
        QTest::newRow("a text field")
            << QPoint(20, 215) << QStringLiteral("document.getElementById('field').select()")
            << QStringList{"Cut", "Copy", "Paste", "SelectAll"};
    }

    void contextMenuKeepsTheWindowsRules()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, prepare);
        QFETCH(QStringList, entries);
        const QStringList harmless = {"Cut",
                                      "Copy",
                                      "Paste",
                                      "PasteAndMatchStyle",
                                      "Undo",
                                      "Redo",
                                      "SelectAll",
                                      "Unselect",
                                      "CopyLinkToClipboard",
                                      "CopyImageToClipboard",
                                      "CopyImageUrlToClipboard",
                                      "CopyMediaUrlToClipboard",
                                      "ToggleMediaControls",
                                      "ToggleMediaLoop",
                                      "ToggleMediaPlayPause",
                                      "ToggleMediaMute",
                                      "ExitFullScreen"};
        m_server.setPage(
            "/menu",
            {200,
             page("Menu page",
                  QStringLiteral(
                      "<a href=\"/other\" style=\"position:fixed;left:0;top:0;width:200px;"
                      "height:50px\">a link</a><img src=\"data:image/png;base64,iVBORw0KGgoAAAANS"
                      "UhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJg"
                      "gg==\" style=\"position:fixed;left:0;top:100px;width:100px;height:50px\">"
                      "<input id=\"field\" value=\"some text\" style=\"position:fixed;left:0;"
                      "top:200px;width:200px;height:30px\"><p id=\"text\" style=\"position:fixed;"
                      "left:0;top:290px;margin:0;font-size:30px\">Words to copy</p>")),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/menu"));
        QTRY_VERIFY2_WITH_TIMEOUT(window.caption() == QStringLiteral("Menu page"),
                                  qPrintable(whatHappened(window)), kEngineWaitMs);
        QWebEngineView *engineView = view(window);
        if (!prepare.isEmpty())
            QVERIFY(runs(engineView->page(), prepare));
        QWidget *target = engineView->focusProxy();
        QTest::mouseClick(target, Qt::RightButton, {}, at);

        const auto openMenu = [] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (auto *menu = qobject_cast<QMenu *>(widget); menu && menu->isVisible())
                    return menu;
            }
            return static_cast<QMenu *>(nullptr);
        };
        if (entries.isEmpty()) {
            // Nothing left to offer: no menu at all.
            // The engine asks for its menu as soon as the page has placed the click.
            QVERIFY(!QTest::qWaitFor([&] { return openMenu() != nullptr; }, 1000));
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(openMenu(), kEngineWaitMs);
        QStringList found;
        for (QAction *action : openMenu()->actions()) {
            if (action->isSeparator() || !action->isVisible())
                continue;
            QString name;
            for (int i = 0; i < QWebEnginePage::WebActionCount; ++i) {
                if (engineView->pageAction(QWebEnginePage::WebAction(i)) == action)
                    name = webActionName(i);
            }
            QVERIFY2(harmless.contains(name),
                     qPrintable(QStringLiteral("entry \"%1\" (%2)").arg(action->text(), name)));
            found << name;
        }
        for (const QString &entry : entries)
            QVERIFY2(found.contains(entry), qPrintable(found.join(", ")));
        openMenu()->close();
    }

    // The mouse's back and forward buttons are no way between pages either.
    void mouseButtonsDoNotMoveBetweenPages_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<bool>("pageWentBack"); // by its own script first
        QTest::newRow("back") << Qt::BackButton << false;
        QTest::newRow("forward") << Qt::ForwardButton << true;
    }

    void mouseButtonsDoNotMoveBetweenPages()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(bool, pageWentBack);
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        QString stays = QStringLiteral("Other page");
        if (pageWentBack) {
            QVERIFY(runs(view(window)->page(), QStringLiteral("history.back()")));
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"),
                                      kEngineWaitMs);
            stays = QStringLiteral("Store page");
        }
        QWidget *target = view(window)->focusProxy();
        QTest::mouseClick(target, button, {}, target->rect().center());
        // A step through the history would have started at once.
        QVERIFY(!QTest::qWaitFor([&] { return view(window)->title() != stays; }, 1000));
        QVERIFY(!view(window)->page()->isLoading());
    }

    // A page that fails to load says why in the program's own words.
    void failuresAreSaidInOurWords_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("words");
        const QString notOpened = QStringLiteral("Page not opened");
        QTest::newRow("a refused connection")
            << QStringLiteral("http://127.0.0.1:%1/").arg(PageServer::refusedPort()) << notOpened
            << QStringLiteral("refused the connection");
        QTest::newRow("a port the engine does not use")
            << QStringLiteral("http://127.0.0.1:1/") << notOpened
            << QStringLiteral("could not be reached");
        QTest::newRow("an unknown host") << QStringLiteral("http://no-such-site.invalid/")
                                         << notOpened << QStringLiteral("No site with the name in this address could be found.");
        QTest::newRow("a connection closed without an answer")
            << m_server.url("/hangup") << notOpened << QStringLiteral("broke off");
        QTest::newRow("a connection reset")
            << m_server.url("/reset") << notOpened << QStringLiteral("broke off");
        QTest::newRow("a certificate no one vouches for")
            << m_secureServer.url("/store") << QStringLiteral("Connection not private")
            << QStringLiteral("This connection is not private");
    }

    void failuresAreSaidInOurWords()
    {
        QFETCH(QString, address);
        QFETCH(QString, caption);
        QFETCH(QString, words);
        m_server.setPage("/hangup", {200, {}, false, {}, false, PageServer::Page::Cut::Close});
        m_server.setPage("/reset", {200, {}, false, {}, false, PageServer::Page::Cut::Reset});
        OPEN_STORE(window);
        const QString left = window.caption();
        typeAndEnter(window, address);
        QTRY_VERIFY_WITH_TIMEOUT(!window.busyTimer()->isActive(), kEngineWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), caption, kEngineWaitMs);
        // Straight from "Working..." to our page's name. Where the engine takes more than the
        // busy poll's second to take the navigation up (a slow machine), the poll ends with the
        // name of the page being left, which is no failure's word (deliberate behaviour
        // busy-poll-caption).
        QStringList after = m_captions.mid(m_captions.lastIndexOf(kWorking) + 1);
        after.removeAll(left);
        QVERIFY2(after == QStringList{caption}, qPrintable(m_captions.join(" | ")));
        const QString text = pageText(view(window)->page());
        QVERIFY2(text.contains(words), qPrintable(text));
        QVERIFY2(text.contains(address), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("press Enter")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("Chrom")), qPrintable(text));
        // Enter tries again, and the page comes once the site answers.
        m_server.setPage("/hangup", {200, page("Answering page", {}), false});
        if (address == m_server.url("/hangup")) {
            QTest::keyClick(window.addressBox(), Qt::Key_Return);
            QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Answering page"),
                                      kEngineWaitMs);
        }
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page whose renderer dies is said to have stopped, and the next address opens, even once
    // every helper of the engine has gone.
    void aDeadRendererIsSaidInWords_data()
    {
        QTest::addColumn<bool>("everyHelper");
        QTest::newRow("its renderer killed") << false;
        QTest::newRow("every helper killed") << true;
    }

    void aDeadRendererIsSaidInWords()
    {
        QFETCH(bool, everyHelper);
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        const qint64 renderer = view(window)->page()->renderProcessPid();
        QVERIFY(renderer > 0);
        const QList<int> victims = everyHelper
                                       ? descendants(int(QCoreApplication::applicationPid()))
                                       : QList<int>{int(renderer)};
        for (int pid : victims)
            ::kill(pid, SIGKILL);
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Page stopped working"),
                                  kEngineWaitMs);
        QVERIFY(
            pageText(view(window)->page()).contains(QStringLiteral("This page stopped working")));
        typeAndEnter(window, m_server.url("/store"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"), kEngineWaitMs);
        QVERIFY(m_program->reports.isEmpty());
    }

    // A page that takes memory a gibibyte at a time is refused at the renderer's ceiling, or
    // stopped with our words, and the next address opens. The memory is never touched, so
    // without the ceiling the page takes twice it and more at no cost to the machine.
    void aRendererHasAMemoryCeiling_data()
    {
        QTest::addColumn<QString>("take"); // a statement that takes a gibibyte
        QTest::newRow("WebAssembly memories")
            << QStringLiteral("kept.push(new WebAssembly.Memory({initial: 16384}))");
        QTest::newRow("array buffers") << QStringLiteral("kept.push(new ArrayBuffer(1 << 30))");
    }

    void aRendererHasAMemoryCeiling()
    {
        QFETCH(QString, take);
        const qint64 ceiling = webengine::rendererMemoryCeiling();
        const qint64 ceilingGiB = ceiling >> 30;
        const qint64 enough = 2 * ceilingGiB + 1;
        m_server.setPage(
            "/taking",
            {200,
             page("Taking page",
                  QStringLiteral("<script>const kept = []; let n = 0; const step = () => { "
                                 "try { %1; } catch (e) { document.title = 'Refused at ' + n; "
                                 "return; } if (++n >= %2) { document.title = 'Took ' + n; "
                                 "return; } setTimeout(step, 0); }; onload = step;</script>")
                      .arg(take)
                      .arg(enough)),
             false});
        OPEN_STORE(window);
        typeAndEnter(window, m_server.url("/taking"));
        const auto ended = [&] {
            const QString title = view(window)->title();
            return title.startsWith(QLatin1String("Refused at ")) ||
                   title.startsWith(QLatin1String("Took ")) ||
                   window.caption() == QLatin1String("Page stopped working");
        };
        QTRY_VERIFY_WITH_TIMEOUT(ended(), 60000);
        const QString title = view(window)->title();
        qInfo("ceiling %lld GiB: %s", ceilingGiB, qPrintable(window.caption() + " / " + title));
        if (window.caption() != QLatin1String("Page stopped working")) {
            QVERIFY2(title.startsWith(QLatin1String("Refused at ")), qPrintable(title));
            QVERIFY2(title.mid(11).toLongLong() <= ceilingGiB, qPrintable(title));
            // Its hard limit too: a renderer may raise its soft one up to that.
            QCOMPARE(dataLimits(view(window)->page()->renderProcessPid()),
                     std::make_pair(ceiling, ceiling));
        }
        typeAndEnter(window, m_server.url("/store"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Store page"), kEngineWaitMs);
        QVERIFY(m_program->reports.isEmpty());
    }

    // The ceiling only ever lowers a process's limit: one lower already, as a sandbox may set,
    // is kept. On a process of the test's own.
    void theCeilingOnlyLowers_data()
    {
        QTest::addColumn<qint64>("before"); // -1: none
        QTest::addColumn<qint64>("after");
        constexpr qint64 GiB = qint64(1) << 30;
        QTest::newRow("no limit yet") << qint64(-1) << 4 * GiB;
        QTest::newRow("a lower one") << 2 * GiB << 2 * GiB;
        QTest::newRow("a higher one") << 16 * GiB << 4 * GiB;
    }

    void theCeilingOnlyLowers()
    {
        QFETCH(qint64, before);
        QFETCH(qint64, after);
        QProcess child;
        child.setChildProcessModifier([before] {
            if (before >= 0) {
                const struct rlimit limit = {rlim_t(before), rlim_t(before)};
                setrlimit(RLIMIT_DATA, &limit);
            }
        });
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        QVERIFY(webengine::holdToMemoryCeiling(child.processId(), qint64(4) << 30));
        QCOMPARE(dataLimits(child.processId()), std::make_pair(after, after));
        child.kill();
        child.waitForFinished();
        QVERIFY(!webengine::holdToMemoryCeiling(child.processId(), qint64(4) << 30));
    }

    // A page that builds ten thousand frames holds up the next address no longer than a light
    // one, and its memory goes with it.
    void aHeavyPageDoesNotHoldUpTheNext()
    {
        m_server.setPage("/heavy",
                         {200,
                          page("Heavy page",
                               QStringLiteral("<script>onload = () => { for (let i = 0; i < 10000; "
                                              "++i) document.body.appendChild(document."
                                              "createElement('iframe')); document.title = "
                                              "'Built'; }</script>")),
                          false});
        OPEN_STORE(window);
        const qint64 before = programMemoryKiB();
        typeAndEnter(window, m_server.url("/heavy"));
        QTRY_COMPARE_WITH_TIMEOUT(view(window)->title(), QStringLiteral("Built"), 120000);
        // Once the engine has counted them, as far as its count goes (past a hundred).
        QTRY_VERIFY_WITH_TIMEOUT(view(window)->page()->property("frames").toInt() > 100,
                                 kEngineWaitMs);
        const qint64 built = programMemoryKiB();

        m_captions.clear();
        QElapsedTimer clock;
        clock.start();
        typeAndEnter(window, m_server.url("/other"));
        QTRY_COMPARE_WITH_TIMEOUT(window.caption(), QStringLiteral("Other page"), kEngineWaitMs);
        const qint64 took = clock.elapsed();
        QCOMPARE(m_captions.first(), kWorking);
        // Given back: at most half of what the frames took is left after them.
        const auto givenBack = [&] { return programMemoryKiB() < before + (built - before) / 2; };
        QTRY_VERIFY_WITH_TIMEOUT(givenBack(), kEngineWaitMs);
        qInfo("the next address after 10000 frames: %lld ms; memory %lld MiB before, %lld MiB "
              "with the frames, %lld MiB after",
              took, before / 1024, built / 1024, programMemoryKiB() / 1024);
        QVERIFY(m_program->reports.isEmpty());
    }

private:
    // The browser window on the store, loaded and no longer polling.
    void openStore()
    {
        m_window = &openBrowser(*m_program, m_server.url("/store"), m_captions);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->caption(), QStringLiteral("Store page"), kEngineWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->busyTimer()->isActive(), kEngineWaitMs);
    }

    // A real click in the middle of the page, as a user's: it counts as the user's gesture.
    static void clickPage(forms::BrowserWindow &window)
    {
        QWidget *target = view(window)->focusProxy();
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // Clicks a page that does nothing on a click until it counts as the user's: a page just
    // loaded may not take input yet, and a click it never saw gives it no right to ask before it
    // goes.
    static void activatePage(forms::BrowserWindow &window)
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            clickPage(window);
            if (hasBeenActive(view(window)->page()))
                return;
            QTest::qWait(100);
        }
        QFAIL("the page never saw a click");
    }

    // Clicks the page until `answered` holds, giving each click its time: a page just loaded may
    // drop a click, and a busy one may act on a click long after it was given, so a click tried
    // again too soon would count twice.
    static void clickPageUntil(forms::BrowserWindow &window, const std::function<bool()> &answered)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            clickPage(window);
            if (QTest::qWaitFor(answered, kEngineWaitMs / 3))
                return;
        }
        QFAIL("the page never answered a click");
    }

    static bool hasBeenActive(QWebEnginePage *page)
    {
        auto active = std::make_shared<std::optional<bool>>();
        page->runJavaScript(QStringLiteral("navigator.userActivation.hasBeenActive"),
                            [active](const QVariant &value) { *active = value.toBool(); });
        // An answer that never comes counts as no activation; the caller tries again.
        return QTest::qWaitFor([&] { return active->has_value(); }, kEngineWaitMs) &&
               active->value_or(false);
    }

    // For a failure's message: the captions so far, the requests, and what the engine says.
    QString whatHappened(forms::BrowserWindow &window) const
    {
        QStringList requests;
        for (const QByteArray &head : m_server.requestHeads())
            requests << QString::fromLatin1(head.left(head.indexOf('\r')));
        QWebEnginePage *page = view(window)->page();
        return QStringLiteral("captions: %1; requests: %2; box: %3; page %4 loading %5, busy %6")
            .arg(m_captions.join(" | "), requests.join(" | "), window.addressBox()->currentText(),
                 page->url().toString())
            .arg(page->isLoading())
            .arg(window.webBrowser()->isBusy());
    }

    // Runs `script` in the page and waits for it to have run.
    static bool runs(QWebEnginePage *page, const QString &script)
    {
        auto done = std::make_shared<bool>(false);
        page->runJavaScript(script, [done](const QVariant &) { *done = true; });
        return QTest::qWaitFor([&] { return *done; }, kEngineWaitMs);
    }

    // A drag of the data into the widget's middle, and the drop there, as a user's mouse does.
    static void dropOn(QWidget *widget, QMimeData *data)
    {
        const QPoint middle = widget->rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &enter);
        QDragMoveEvent move(middle, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        // The engine takes a drop only once the page has answered the move, which no event
        // tells the test of; a drop before that is lost, and the row would pass for nothing.
        QTest::qWait(200);
        QDropEvent drop(QPointF(middle), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &drop);
    }

    // The text as a JavaScript string's contents, every character escaped.
    static QString jsEscaped(const QString &text)
    {
        QString escaped;
        for (const QChar c : text)
            escaped += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        return escaped;
    }

    // Whether the page's renderer answers within the time the program gives it, and a half
    // more: a page taken for hung here is taken for hung by the program too.
    static bool answersScript(QWebEnginePage *page)
    {
        // The answer may come after we stopped waiting for it.
        auto answered = std::make_shared<bool>(false);
        page->runJavaScript(QStringLiteral("1"),
                            [answered](const QVariant &) { *answered = true; });
        return QTest::qWaitFor([&] { return *answered; },
                               webengine::SignOfLife::kUnresponsiveAfterMs * 3 / 2);
    }

    QString launched() const
    {
        QFile file(m_launched);
        return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    }

    QTemporaryDir m_bin;
    QString m_launched;
    PageServer m_server;
    PageServer m_secureServer;
    QStringList m_captions;
    forms::BrowserWindow *m_window = nullptr;
    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestPageSafety)
#include "tst_pagesafety.moc"
