// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Where the web engine plugin lives and how the program finds it, in the build tree and in an
// installed program of another prefix; that only the plugin links the engine; and the sandbox.
#include "support/guardedtest.h"

#include "browser/browserengine.h"
#include "browser/webbrowser.h"
#include "plugins/webengine/sandbox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Directories are tried in list order and the first one holding the file wins; an empty string
// means none of them has it.
QString pluginIn(const QStringList &directories)
{
    for (const QString &directory : directories) {
        const QFileInfo file(QDir(directory).filePath(QStringLiteral("librosequill_webengine.so")));
        if (file.exists())
            return file.filePath();
    }
    return {};
}
} // namespace

class TestBrowserPlugin : public QObject
{
    Q_OBJECT

private slots:
    void programFindsThePlugin_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("in the build tree") << false;
        QTest::newRow("installed in another prefix") << true;
    }

    void programFindsThePlugin()
    {
        QFETCH(bool, installed);
        // The lookup starts from the directory of the running program. The build tree row keeps
        // this one; the installed row replaces it with the new prefix's bin.
        QString bin = QFileInfo(QStringLiteral(ROSEQUILL_PROGRAM)).path();
        QTemporaryDir prefix;
        if (installed) {
            QVERIFY(prefix.isValid());
            QProcess install;
            // With both channels merged, the readAll() below also carries what the install step
            // wrote to standard error.
            install.setProcessChannelMode(QProcess::MergedChannels);
            install.start(
                QStringLiteral(ROSEQUILL_CMAKE),
                {"--install", QStringLiteral(ROSEQUILL_BUILD_DIR), "--prefix", prefix.path()});
            QVERIFY(install.waitForFinished(60000));
            QVERIFY2(install.exitCode() == 0, install.readAll().constData());
            bin = prefix.filePath(QStringLiteral("bin"));
            QVERIFY(QFileInfo::exists(QDir(bin).filePath(QStringLiteral("rosequill"))));
        }
        const QString plugin = pluginIn(browser::webBrowserPluginDirectories(bin));
        QVERIFY2(!plugin.isEmpty(), qPrintable(bin));
        // Finding a file is not enough here: a hit in the build tree would pass the check above as
        // well, so the path must lie under the temporary prefix.
        if (installed)
            QVERIFY(plugin.startsWith(prefix.path() + "/lib")); // its private library directory

        // instance() loads the library and gives null if that fails, and the cast gives null for a
        // plugin of another interface, so both cases end in this check.
        QPluginLoader loader(plugin);
        QVERIFY2(qobject_cast<browser::BrowserEnginePlugin *>(loader.instance()),
                 qPrintable(loader.errorString()));
    }

    void onlyThePluginLinksTheEngine_data()
    {
        QTest::addColumn<QString>("binary");
        QTest::addColumn<bool>("linksEngine");
        QTest::newRow("the program") << QStringLiteral(ROSEQUILL_PROGRAM) << false;
        QTest::newRow("the windows library, through a test")
            << QStringLiteral(ROSEQUILL_FORMS_USER) << false;
        QTest::newRow("the plugin") << QStringLiteral(ROSEQUILL_PLUGIN) << true;
    }

    // ldd also lists indirect dependencies, so an engine pulled in through another library counts
    // as linked.
    void onlyThePluginLinksTheEngine()
    {
        QFETCH(QString, binary);
        QFETCH(bool, linksEngine);
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {binary});
        QVERIFY(ldd.waitForFinished(30000));
        QCOMPARE(ldd.exitCode(), 0);
        const QByteArray libraries = ldd.readAllStandardOutput();
        // Proves that ldd really listed libraries; without it, empty output would satisfy the rows
        // that expect no engine.
        QVERIFY(libraries.contains("libQt6Core"));
        QVERIFY2(libraries.contains("libQt6WebEngine") == linksEngine, libraries.constData());
    }

    void sandboxIsOffOnlyForRoot_data()
    {
        QTest::addColumn<uint>("user");
        QTest::addColumn<bool>("disabled");
        QTest::newRow("root") << 0u << true;
        QTest::newRow("a normal user") << 1000u << false;
    }

    // The user id is an argument, so both rows run under whatever account starts the test.
    void sandboxIsOffOnlyForRoot()
    {
        QFETCH(uint, user);
        QFETCH(bool, disabled);
        // A value inherited from the environment, or left by a row that failed before its last
        // line, would make the normal user's row fail.
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        webengine::disableSandboxForRoot(uid_t(user));
        QCOMPARE(qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"), disabled);
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    }
};

int main(int argc, char *argv[])
{
    // Loading the plugin brings in the engine's libraries, which expect this.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The attribute above only takes effect if it is set before the application object exists.
    QApplication app(argc, argv);
    GuardedTest<TestBrowserPlugin> test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_browserplugin.moc"
