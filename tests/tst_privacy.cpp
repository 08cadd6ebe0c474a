// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What pages leave on the machine and send from it, seen from outside the real program. With a
// home directory of its own, a walk over pages that ask for files, offer downloads, keep data,
// ask for credentials and show a certificate no one vouches for leaves nothing in that home but
// caches. A proxy that asks for credentials gets none, and is asked once.
#include "support/guardedtest.h"
#include "support/pageserver.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

namespace {
QByteArray page(const QString &title, const QString &body = {})
{
    return PageServer::html(title, body);
}

// Something over the whole page that runs `script` on a click and then opens /answered.
QString onClick(const QString &script)
{
    return QStringLiteral("<div style=\"position:fixed;inset:0\" onclick=\"Promise.resolve()."
                          "then(() => %1).catch(() => 0).finally(() => setTimeout(() => "
                          "location.href = '/answered', 300))\"></div>")
        .arg(script);
}
} // namespace

class TestPrivacy : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QVERIFY(m_server.listen());
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                                  "-subj", "/CN=127.0.0.1", "-keyout", m_files.filePath("key.pem"),
                                  "-out", m_files.filePath("certificate.pem")});
        QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0,
                 openssl.readAllStandardError().constData());
        QFile certificate(m_files.filePath("certificate.pem"));
        QFile key(m_files.filePath("key.pem"));
        QVERIFY(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QVERIFY(
            m_secureServer.listenSecurely(QSslCertificate(&certificate), QSslKey(&key, QSsl::Rsa)));
    }

    void cleanup()
    {
        if (m_session.state() != QProcess::NotRunning) {
            m_session.kill();
            m_session.waitForFinished(10000);
        }
        m_output.clear();
    }

    void aWalkLeavesNothingInHome()
    {
        m_server.setPage("/store", {200, page("Store page"), false});
        m_server.setPage("/answered", {200, page("Answered page"), false});
        const auto clicking = [this](const QString &path, const QString &script) {
            m_server.setPage(path, {200, page("Asking page", onClick(script)), false});
        };
        clicking("/input", "document.body.appendChild(Object.assign(document.createElement("
                           "'input'), {type: 'file'})).click()");
        clicking("/save", "showSaveFilePicker({suggestedName: 'kept.txt'})");
        clicking("/open", "showOpenFilePicker()");
        clicking("/folder", "showDirectoryPicker()");
        clicking("/download",
                 "Object.assign(document.createElement('a'), {href: '/file', download: 'f'})"
                 ".click()");
        m_server.setPage("/file", {200, QByteArray(100000, 'x'), false,
                                   "Content-Disposition: attachment; filename=\"file.bin\"\r\n"});
        m_server.setPage("/protected", {401, page("Refused page"), false,
                                        "WWW-Authenticate: Basic realm=\"Shop\"\r\n"});
        // Everything a page can keep: cookies, storage, a database, a cache, a worker.
        m_server.setPage(
            "/keeping",
            {200,
             page("Keeping page",
                  QStringLiteral(
                      "<script>onload = async () => { document.cookie = 'kept=1; max-age=99999';"
                      " localStorage.setItem('kept', 'x'.repeat(10000)); const db = "
                      "indexedDB.open('kept'); db.onupgradeneeded = () => db.result."
                      "createObjectStore('s'); await new Promise(r => db.onsuccess = r); "
                      "await (await caches.open('kept')).put('/kept', new Response('x')); "
                      "location.href = '/answered'; }</script>")),
             false, "Set-Cookie: server=1; Max-Age=99999\r\n"});

        QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home.path());
        // Every freedesktop folder where the rules put it: in that home.
        for (const char *folder :
             {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            environment.remove(folder);
        environment.insert("XDG_CONFIG_DIRS", m_files.path());
        environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                           "--host-resolver-rules=\"MAP * ~NOTFOUND, EXCLUDE 127.0.0.1\"");
        // Some libraries find the home in the password database, whatever $HOME says (Mesa's
        // shader cache does): the program runs where that home is a folder of the test's.
        const passwd *user = getpwuid(geteuid());
        QVERIFY(user && user->pw_dir);
        const QString databaseHome = QString::fromLocal8Bit(user->pw_dir);
        QTemporaryDir ownDatabaseHome;
        QVERIFY(ownDatabaseHome.isValid());
        // Where no mount namespace can be made (in a chroot, whose root is no mount point) the
        // walk runs as it is, and only that home goes unchecked.
        const QStringList isolation = homeIsolation();
        start(environment, m_server.url("/store"),
              isolation.isEmpty() ? QStringList()
                                  : isolation + QStringList{ownDatabaseHome.path(), databaseHome});
        QVERIFY(awaitCaption("Store page"));

        for (const QString path : {"/input", "/save", "/open", "/folder", "/download"}) {
            m_server.forgetRequests();
            open(m_server.url(path));
            QVERIFY(awaitCaption("Asking page"));
            // As a user does, again if the page was not ready for the first click.
            bool answered = false;
            for (int click = 0; click < 6 && !answered; ++click) {
                m_session.write("click\n");
                answered =
                    QTest::qWaitFor([&] { return m_server.wasRequested("/answered"); }, 10000);
            }
            QVERIFY2(answered, qPrintable(path));
            // The page has gone on by itself before the next is asked for.
            QVERIFY(awaitCaption("Answered page"));
        }
        QVERIFY(m_server.wasRequested("/file"));
        m_server.forgetRequests();
        open(m_server.url("/keeping"));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.wasRequested("/answered"), 30000);
        QVERIFY(awaitCaption("Answered page"));
        open(m_server.url("/protected"));
        QVERIFY(awaitCaption("Refused page"));
        open(m_secureServer.url("/store"));
        QVERIFY(awaitCaption("Connection not private"));

        m_session.write("quit\n");
        QVERIFY(m_session.waitForFinished(60000));
        QCOMPARE(m_session.exitCode(), 0);

        // Nothing but the program's own cache folder, where the rules put it: no shader caches
        // beside it, no organisation's folder above it.
        QStringList left;
        QDirIterator walk(home.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                          QDirIterator::Subdirectories);
        const QDir homeDir(home.path());
        const QString caches = homeDir.filePath(QStringLiteral(".cache"));
        const QString own = homeDir.filePath(QStringLiteral(".cache/Rosequill"));
        while (walk.hasNext()) {
            const QString found = walk.next();
            if (found != caches && found != own && !found.startsWith(own + QLatin1Char('/')))
                left << homeDir.relativeFilePath(found);
        }
        QVERIFY2(left.isEmpty(), qPrintable(left.join(", ")));
        if (isolation.isEmpty())
            QSKIP("the home of the password database is not checked: no mount namespace here "
                  "(unshare refused)");
        const QStringList inDatabaseHome =
            QDir(ownDatabaseHome.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                                   QDir::NoDotAndDotDot);
        QVERIFY2(inDatabaseHome.isEmpty(), qPrintable(inDatabaseHome.join(", ")));
    }

    // Through a proxy that wants credentials: none are sent, and the proxy is asked once.
    void aProxyGetsNoCredentials()
    {
        PageServer proxy;
        QVERIFY(proxy.listen());
        proxy.setPage("/store", {407, page("Proxy page"), false,
                                 "Proxy-Authenticate: Basic realm=\"Proxy\"\r\n"});
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A host that only the proxy knows: the engine looks it up nowhere else.
        environment.insert("QTWEBENGINE_CHROMIUM_FLAGS",
                           QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(proxy.port()));
        start(environment, QStringLiteral("http://shop.rosequill.test/store"));
        QTRY_VERIFY_WITH_TIMEOUT(proxy.wasRequested("/store"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(finalCaption() != "Working...", 30000);
        // The engine would answer the challenge at once, again and again.
        QVERIFY(!QTest::qWaitFor([&] { return proxy.requestCount("/store") > 1; }, 2000));
        for (const QByteArray &head : proxy.requestHeads())
            QVERIFY2(!head.toLower().contains("\nproxy-authorization:"), head.constData());
        m_session.write("quit\n");
        QVERIFY(m_session.waitForFinished(60000));
        QCOMPARE(m_session.exitCode(), 0);
    }

private:
    // The session, or with `wrapper` (homeIsolation()'s, then a folder and the home it takes
    // the place of) in a mount namespace of its own.
    void start(const QProcessEnvironment &environment, const QString &store,
               const QStringList &wrapper = {})
    {
        m_session.setProcessEnvironment(environment);
        m_session.setProcessChannelMode(QProcess::SeparateChannels);
        connect(&m_session, &QProcess::readyReadStandardOutput, this,
                [this] { m_output += m_session.readAllStandardOutput(); });
        const QStringList session{QStringLiteral(ROSEQUILL_SESSION),
                                  QStringLiteral("--store-address"), store};
        if (wrapper.isEmpty())
            m_session.start(session.first(), session.mid(1));
        else
            m_session.start(wrapper.first(), wrapper.mid(1) + session);
        QVERIFY(m_session.waitForStarted());
    }

    // A command that runs the rest of its arguments (a folder, a home, a command) where the
    // folder is mounted over the home, in a mount namespace of its own; empty where none can
    // be made. A user other than root needs a user namespace, keeping its own id.
    static QStringList homeIsolation()
    {
        QStringList unshare{QStringLiteral("unshare")};
        if (geteuid() != 0)
            unshare << QStringLiteral("--user") << QStringLiteral("--map-current-user");
        unshare << QStringLiteral("--mount") << QStringLiteral("--propagation")
                << QStringLiteral("private") << QStringLiteral("--");
        const QStringList mountOver = unshare + QStringList{
            QStringLiteral("/bin/sh"), QStringLiteral("-c"),
            QStringLiteral("mount --bind \"$1\" \"$2\" && shift 2 && exec \"$@\""),
            QStringLiteral("sh")};
        // The same, once, on folders of its own.
        QTemporaryDir folder;
        QTemporaryDir home;
        QProcess probe;
        probe.start(mountOver.first(), mountOver.mid(1) + QStringList{folder.path(), home.path(),
                                                                      QStringLiteral("true")});
        if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
            probe.exitCode() != 0)
            return {};
        return mountOver;
    }

    void open(const QString &address) { m_session.write("open " + address.toUtf8() + '\n'); }

    QString finalCaption() const
    {
        const QList<QByteArray> lines = m_output.split('\n');
        for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
            if (line->startsWith("caption: "))
                return QString::fromUtf8(line->mid(9));
        }
        return {};
    }

    // Until the store window shows `caption`, and the poll that showed it is over.
    bool awaitCaption(const QString &caption)
    {
        return QTest::qWaitFor([&] { return finalCaption() == caption; }, 60000);
    }

    QTemporaryDir m_files;
    PageServer m_server;
    PageServer m_secureServer;
    QProcess m_session;
    QByteArray m_output;
};

ROSEQUILL_TEST_GUILESS_MAIN(TestPrivacy)
#include "tst_privacy.moc"
