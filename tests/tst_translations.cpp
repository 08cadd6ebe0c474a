// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Qt's and the engine's own texts in the user's language, the program's as written: the real
// start routine in a process of its own for each locale, walked to the store on the real engine
// (deliberate behaviour qt-texts-translated).
#include "support/enginewait.h"
#include "support/guardedtest.h"
#include "support/walk.h"
#include "support/windows.h"

#include "app/program.h"
#include "app/start.h"
#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/questionpage.h"
#include "windowkit/runtimeerror.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdio>

namespace {
// What a window and its controls show and where, one line a widget; the engine's own widgets
// inside the view left out.
QStringList describe(QWidget *window)
{
    QStringList lines;
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *w : widgets) {
        const QWidget *view = w->parentWidget();
        while (view && !qobject_cast<const QWebEngineView *>(view))
            view = view->parentWidget();
        if (view)
            continue;
        QStringList texts = {w->windowTitle(), w->accessibleName(), w->accessibleDescription(),
                             w->toolTip()};
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            texts << button->text();
        if (auto *label = qobject_cast<QLabel *>(w))
            texts << label->text();
        if (auto *group = qobject_cast<QGroupBox *>(w))
            texts << group->title();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            texts << edit->text() << edit->placeholderText();
        if (auto *box = qobject_cast<QComboBox *>(w)) {
            for (int i = 0; i < box->count(); ++i)
                texts << box->itemText(i);
        }
        const QRect g = w->geometry();
        lines << QStringLiteral("%1 %2 %3,%4 %5x%6 dir %7 | %8")
                     .arg(w->metaObject()->className(), w->objectName())
                     .arg(g.x())
                     .arg(g.y())
                     .arg(g.width())
                     .arg(g.height())
                     .arg(int(w->layoutDirection()))
                     .arg(texts.join(QLatin1Char('|')));
    }
    return lines;
}

// The translation catalogs the process has mapped, by name: QTranslator maps each file it loads,
// and a file loaded twice shows twice.
QStringList mappedCatalogs()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {QStringLiteral("unreadable")};
    QStringList catalogs;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (line.endsWith(".qm"))
            catalogs << QFileInfo(QString::fromLocal8Bit(line.mid(line.indexOf('/')))).fileName();
    }
    catalogs.sort();
    return catalogs;
}

// Runs in the child: the real start routine on the real engine, walked to the store, which opens
// a blank page; then one run-time error through the default report. Prints what it saw.
int runSession(int &argc, char **argv)
{
    QStringList seen;
    app::ProgramHooks hooks;
    hooks.prepare = [](app::Program &program) {
        program.browsers().setFactory(
            browser::pluginBrowserFactory({QStringLiteral(ROSEQUILL_PLUGIN_DIR)}));
    };
    hooks.started = [&seen](app::Program &program) {
        QTimer::singleShot(0, qApp, [&seen, &program] {
            if (!walkTo(program, State::Store)) {
                seen << QStringLiteral("walk=failed");
                QCoreApplication::exit(2);
                return;
            }
            browser::WebBrowser *browser = program.browser().webBrowser();
            const QDeadlineTimer deadline(kEngineWaitMs);
            // Until the caption has followed the load's end too: the window polls for it.
            while ((browser->isBusy() || program.browser().busyTimer()->isActive()) &&
                   !deadline.hasExpired())
                QTest::qWait(20);
            auto *view = browser->findChild<QWebEngineView *>();
            seen << QStringLiteral("engine.copy=") +
                        (view ? view->page()->action(QWebEnginePage::Copy)->text() : "no view")
                 << QStringLiteral("engine.selectAll=") +
                        (view ? view->page()->action(QWebEnginePage::SelectAll)->text()
                              : "no view");
            QStringList menu;
            for (QAction *action : program.firstPage().subWindow()->systemMenu()->actions())
                menu << action->text();
            seen << QStringLiteral("qt.systemMenu=") + menu.join(QLatin1Char('|'));
            QMessageBox box(QMessageBox::Question, {}, {}, QMessageBox::Ok | QMessageBox::Cancel);
            seen << QStringLiteral("qt.cancel=") + box.button(QMessageBox::Cancel)->text();
            seen << QStringLiteral("layout=%1").arg(int(QGuiApplication::layoutDirection()));
            seen << QStringLiteral("catalogs=") + mappedCatalogs().join(QLatin1Char(' '));
            for (const ProgramWindow &w : programWindows()) {
                for (const QString &line : describe(windowNamed(program, w.name).container()))
                    seen << QStringLiteral("window ") + line;
            }

            // The standard report, answered as the user does; the run ends with it.
            auto *user = new QTimer(qApp);
            QObject::connect(user, &QTimer::timeout, qApp, [&seen] {
                auto *report = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!report)
                    return;
                QStringList buttons;
                for (QAbstractButton *button : report->buttons())
                    buttons << button->text();
                seen << QStringLiteral("error=%1|%2").arg(report->windowTitle(), report->text())
                     << QStringLiteral("error.buttons=") + buttons.join(',');
                report->done(QMessageBox::Ok);
            });
            user->start(10);
            program.run().runHandler([] {
                throw windowkit::RuntimeError(windowkit::errors::kObjectVariableNotSet,
                                              QStringLiteral("Object variable not set"));
            });
        });
    };
    const int status = app::runProgram(argc, argv, hooks);
    for (const QString &line : seen)
        std::printf("%s\n", qPrintable(QString(line).replace('\n', ' ')));
    return status;
}

struct Session
{
    QMap<QString, QString> values; // key=value lines
    QStringList windows;           // the window lines, in order
    QString failure;
};

// The program in the child, in a locale of its environment: LANG, and LANGUAGE where given.
Session runIn(const QString &lang, const QString &language = {})
{
    Session session;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LANG"), lang);
    if (!language.isEmpty())
        environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program reads its own command line: a blank store page, no address of the outside.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--session"), QStringLiteral("--store-address"),
                 QStringLiteral("about:blank")});
    if (!child.waitForFinished(3 * kEngineWaitMs)) {
        child.kill();
        child.waitForFinished();
        session.failure = QStringLiteral("the session did not end");
        return session;
    }
    const QStringList lines =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("window ")))
            session.windows << line;
        else
            session.values.insert(line.section('=', 0, 0), line.section('=', 1));
    }
    // One run-time error: status 1, as the program ends after every report.
    if (child.exitStatus() != QProcess::NormalExit || child.exitCode() != 1)
        session.failure =
            QStringLiteral("status %1: %2").arg(child.exitCode()).arg(lines.join('\n'));
    return session;
}
} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_english = runIn(QStringLiteral("C.UTF-8"));
        QVERIFY2(m_english.failure.isEmpty(), qPrintable(m_english.failure));
        QVERIFY(m_english.windows.size() > 100); // every window and its controls
    }

    void qtAndTheEngineSpeakTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("ok");           // the run-time error report's button
        QTest::addColumn<QString>("cancel");       // a message box's Cancel button
        QTest::addColumn<QString>("close");        // a child window's menu: Close
        QTest::addColumn<QString>("copy");         // the page's menu: Copy
        QTest::addColumn<QStringList>("catalogs"); // the files loaded, one of these
        const auto row = [](const char *name, const char *lang, const char *language,
                            const QStringList &words, const QStringList &catalogs) {
            QTest::newRow(name) << QString::fromUtf8(lang) << QString::fromUtf8(language)
                                << words.at(0) << words.at(1) << words.at(2) << words.at(3)
                                << catalogs;
        };
        // clang-format off
        row("C", "C.UTF-8", "", {"OK", "Cancel", "&Close", "Copy"}, {""});
        // Debian 12's English catalogs are empty and name no language, so the engine's is not
        // looked for; Debian 13's name English, and the engine's comes with Qt's.
        row("English", "en_US.UTF-8", "", {"OK", "Cancel", "&Close", "Copy"},
            {"qtbase_en.qm", "qtbase_en.qm qtwebengine_en.qm"});
        row("German", "de_DE.UTF-8", "", {"OK", "Abbrechen", "Schl&ießen", "Kopieren"},
            {"qtbase_de.qm qtwebengine_de.qm"});
        row("Austrian German, the German catalogs", "de_AT.UTF-8", "",
            {"OK", "Abbrechen", "Schl&ießen", "Kopieren"}, {"qtbase_de.qm qtwebengine_de.qm"});
        // Right to left: Qt's texts in Hebrew, the windows still laid out from the left. The
        // engine has no Hebrew catalog.
        row("Hebrew", "he_IL.UTF-8", "", {"אישור", "ביטול", "&סגור", "Copy"}, {"qtbase_he.qm"});
        // French first, German second: Qt has French, the engine has not; its menu stays in
        // English rather than speak another language.
        row("French, then German", "fr_FR.UTF-8", "fr:de", {"OK", "Annuler", "&Fermer", "Copy"},
            {"qtbase_fr.qm"});
        // clang-format on
    }

    void qtAndTheEngineSpeakTheUsersLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, language);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        QFETCH(QString, close);
        QFETCH(QString, copy);
        QFETCH(QStringList, catalogs);
        const Session session = lang == "C.UTF-8" ? m_english : runIn(lang, language);
        QVERIFY2(session.failure.isEmpty(), qPrintable(session.failure));
        QCOMPARE(session.values.value("error.buttons"), ok);
        QCOMPARE(session.values.value("qt.cancel"), cancel);
        QVERIFY2(session.values.value("qt.systemMenu").split('|').contains(close),
                 qPrintable(session.values.value("qt.systemMenu")));
        QCOMPARE(session.values.value("engine.copy"), copy);
        QVERIFY2(catalogs.contains(session.values.value("catalogs")),
                 qPrintable(session.values.value("catalogs")));
        QCOMPARE(session.values.value("layout"), QString::number(Qt::LeftToRight));

        // Everything of the program's own as in the run without a catalog: captions, control
        // texts, names, places and the run-time error report.
        QCOMPARE(session.values.value("error"), m_english.values.value("error"));
        QCOMPARE(session.windows.size(), m_english.windows.size());
        for (int i = 0; i < session.windows.size(); ++i)
            QCOMPARE(session.windows.at(i), m_english.windows.at(i));
    }

    // The report as the program writes it, which the other locales are held to.
    void theRunTimeErrorReportKeepsItsWords()
    {
        QCOMPARE(m_english.values.value("error"),
                 QStringLiteral("Rosequill|Run-time error '91':  Object variable not set"));
    }

private:
    Session m_english;
};

int main(int argc, char *argv[])
{
    if (argc > 1 && qstrcmp(argv[1], "--session") == 0) {
        // The start routine reads the rest: the program's name and its options.
        argv[1] = argv[0];
        int programArgc = argc - 1;
        return runSession(programArgc, argv + 1);
    }
    QApplication app(argc, argv);
    GuardedTest<TestTranslations> test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_translations.moc"
