// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The browser window against a scripted browser control: the load, the busy poll, the caption,
// the address box, which failures end the program, and the window without its engine.
#include "support/browserfixture.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/scriptedbrowser.h"

#include "browser/webbrowser.h"
#include "forms/addresses.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "resources/version.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

namespace {
const QString kStore = QStringLiteral("http://store.example/start");
const QString kWorking = QStringLiteral("Working...");

// Lists the entries from top to bottom and leaves out the text in the edit field, which the tests
// compare separately: the box can show the maker's address while this returns an empty list.
QStringList items(const QComboBox *box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list << box->itemText(i);
    return list;
}
} // namespace

class TestBrowser : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Back to the defaults, since refusals and failures set for one row would otherwise carry
        // over to the next.
        m_script = {};
        m_captions.clear();
        // Made before the test has filled m_script; what a test sets there still counts, as long
        // as it is set before open().
        m_program = std::make_unique<ProgramFixture>(scriptedBrowsers(m_script, m_browser));
    }

    void cleanup()
    {
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    // The busy poll and an empty store address: deliberate behaviours busy-poll-caption and
    // browser-shows-from-load.
    void load_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<bool>("busyAtFirstTick");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("pageName");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("navigations");
        QTest::addColumn<bool>("polls");
        QTest::addColumn<QStringList>("captions");

        const QString maker = QString::fromUtf8(resources::settings::kMakerUrl);
        QTest::newRow("normal start, busy at the first tick")
            << kStore << true << false << "Store home" << QStringList{kStore} << kStore
            << QStringList{kStore} << true << QStringList{kWorking, "Store home"};
        QTest::newRow("normal start, done by the first tick")
            << kStore << false << false << "Store home" << QStringList{kStore} << kStore
            << QStringList{kStore} << true << QStringList{"Store home"};
        QTest::newRow("empty start address")
            << QString() << true << false << "Store home" << QStringList{} << maker << QStringList{}
            << false << QStringList{};
        QTest::newRow("start address refused: the load still ends")
            << kStore << true << true << "" << QStringList{kStore} << kStore << QStringList{}
            << true << QStringList{};
    }

    void load()
    {
        QFETCH(QString, store);
        QFETCH(bool, busyAtFirstTick);
        QFETCH(bool, refuse);
        QFETCH(QString, pageName);
        QFETCH(QStringList, list);
        QFETCH(QString, text);
        QFETCH(QStringList, navigations);
        QFETCH(bool, polls);
        QFETCH(QStringList, captions);

        m_script.busyAfterNavigate = busyAtFirstTick;
        m_script.refuse = refuse;
        m_script.pageName = busyAtFirstTick ? QString() : pageName;
        forms::BrowserWindow &window = open(store);

        QCOMPARE(window.startingAddress(), store);
        QCOMPARE(window.caption(), QString()); // nothing stored, nothing shown yet
        QVERIFY(window.isVisible());
        QVERIFY(window.container()->windowState() & Qt::WindowMaximized);
        QCOMPARE(window.busyTimer()->isActive(), polls);
        QCOMPARE(window.busyTimer()->interval(), 5);
        QCOMPARE(items(window.addressBox()), list);
        QCOMPARE(window.addressBox()->currentText(), text);
        QCOMPARE(m_browser->navigations, navigations);

        if (busyAtFirstTick && !refuse && polls) {
            QTRY_COMPARE(window.caption(), kWorking);
            QVERIFY(window.busyTimer()->isActive());
            m_browser->busy = false; // done, without a download-complete event
            m_browser->script.pageName = pageName;
        }
        QTRY_VERIFY(!window.busyTimer()->isActive());
        QCOMPARE(m_captions, captions);
        QCOMPARE(items(window.addressBox()), list); // the start address went in once
        QVERIFY(m_program->reports.isEmpty());
    }

    // The addresses the command line or a settings file gave the run, not the built-in ones.
    void windowsUseTheRunsAddresses_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("boxText");
        QTest::addColumn<QStringList>("navigations");
        const QString maker = QStringLiteral("https://maker.example/");
        QTest::newRow("a store") << kStore << kStore << QStringList{kStore};
        QTest::newRow("no store: the box keeps the maker's address")
            << QString() << maker << QStringList{};
    }

    void windowsUseTheRunsAddresses()
    {
        QFETCH(QString, store);
        QFETCH(QString, boxText);
        QFETCH(QStringList, navigations);
        const forms::Addresses run{store, QStringLiteral("https://maker.example/")};
        QVERIFY(run.maker != forms::builtInAddresses().maker);
        m_program = std::make_unique<ProgramFixture>(scriptedBrowsers(m_script, m_browser), run);

        QVERIFY(m_program->walkTo(State::Intro));
        auto *label = m_program->program->intro().client()->findChild<QLabel *>("Label4");
        QVERIFY(label);
        QCOMPARE(label->text(), run.maker);

        QVERIFY(m_program->walkTo(State::Store));
        forms::BrowserWindow &window = m_program->program->browser();
        QCOMPARE(window.startingAddress(), store);
        QCOMPARE(window.addressBox()->currentText(), boxText);
        QCOMPARE(m_browser->navigations, navigations);
        QVERIFY(m_program->reports.isEmpty());
    }

    // The browser at the panel's bottom edge: deliberate behaviour browser-below-address-panel.
    void layoutAfterLoad()
    {
        forms::BrowserWindow &window = open(kStore);
        // Moved, not resized by the load; the resize handler has set its width since.
        QCOMPARE(window.addressBox()->pos(), QPoint(window.px(50), window.px(330)));
        QCOMPARE(window.addressBox()->height(), window.px(315));
        QCOMPARE(window.addressLabel()->geometry(), window.pxRect(45, 60, 3075, 255));
        QCOMPARE(window.addressLabel()->parentWidget(), window.addressPanel());
        QCOMPARE(window.addressBox()->parentWidget(), window.addressPanel());
        QCOMPARE(window.addressPanel()->geometry(),
                 QRect(0, 0, window.client()->width(), window.px(675)));
        QCOMPARE(window.webBrowser()->pos(), QPoint(window.px(45), window.px(675)));
    }

    void downloadCompleteDuringPolling()
    {
        forms::BrowserWindow &window = open(kStore);
        QTRY_COMPARE(window.caption(), kWorking);
        m_browser->script.pageName = QStringLiteral("Half there");
        emit m_browser->downloadComplete();
        QCOMPARE(window.caption(), QStringLiteral("Half there"));
        QTRY_COMPARE(window.caption(), kWorking); // still busy: the next tick says so again
        m_browser->complete(QStringLiteral("Store home"));
        QTRY_VERIFY(!window.busyTimer()->isActive());
        QCOMPARE(m_captions, (QStringList{kWorking, "Half there", kWorking, "Store home"}));
    }

    // The box names the site a page has gone to by itself (deliberate behaviour
    // address-box-follows), but a load that ends while the browser is still busy, with the
    // address the user has just asked for on its way, is the page being left: the box keeps what
    // the user typed, also once that address has opened under a name of the engine's.
    void aLoadEndingAsTheUserMovesOnLeavesTheBox()
    {
        forms::BrowserWindow &window = open(kStore);
        m_browser->complete(QStringLiteral("Store home"), kStore);
        QTRY_VERIFY(!window.busyTimer()->isActive());
        QComboBox *box = window.addressBox();
        focus(box);
        const QString typed = QStringLiteral("127.0.0.1:40139");
        typeIntoAddressBox(window, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(m_browser->isBusy());
        emit m_browser->downloadComplete(); // the store's, late
        QCOMPARE(box->currentText(), typed);
        m_browser->complete(QStringLiteral("Page not opened"),
                            QStringLiteral("http://127.0.0.1:40139/"));
        QCOMPARE(box->currentText(), typed);
        // Gone to another site by itself, from there: followed.
        m_browser->complete(QStringLiteral("Other page"),
                            QStringLiteral("http://localhost:40139/other"));
        QCOMPARE(box->currentText(), QStringLiteral("http://localhost:40139/other"));
        QVERIFY(m_program->reports.isEmpty());
    }

    void linkNavigationNeverShowsWorking()
    {
        m_script.busyAfterNavigate = false;
        m_script.pageName = QStringLiteral("Store home");
        forms::BrowserWindow &window = open(kStore);
        QTRY_VERIFY(!window.busyTimer()->isActive());
        m_captions.clear();

        m_browser->busy = true; // a followed link: the engine loads by itself
        QVERIFY(!window.busyTimer()->isActive());
        m_browser->complete(QStringLiteral("Linked page"));
        QCOMPARE(m_captions, QStringList{"Linked page"});
        QVERIFY(!window.busyTimer()->isActive());
        QVERIFY(m_browser->navigations == QStringList{kStore});
    }

    // Deliberate behaviours address-box-watched and browser-failures-that-end.
    void addressBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QStringList>("navigations");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("polls");
        QTest::addColumn<int>("reports");

        // A prefix of the list's entry: nothing may complete it.
        QTest::newRow("Enter navigates to the text as typed")
            << "http://sto"
            << "enter" << false << QStringList{"http://sto"} << "http://sto" << true << 0;
        QTest::newRow("Enter keeps spaces and adds no scheme")
            << "  www.typed.example "
            << "enter" << false << QStringList{"  www.typed.example "} << "  www.typed.example "
            << true << 0;
        // A list with one empty string, not an empty list: the control is really asked to open "".
        QTest::newRow("Enter on an empty box asks for an empty address")
            << ""
            << "enter" << false << QStringList{""} << "" << true << 0;
        // Enter and the list differ in how a refusal ends: after Enter it is swallowed and no
        // report is made, after a list choice it is reported once. The poll starts in both cases.
        QTest::newRow("refused on Enter: ignored")
            << "www.refused.example"
            << "enter" << true << QStringList{} << "www.refused.example" << true << 0;
        QTest::newRow("list choice navigates to the entry")
            << "www.other.example"
            << "choose" << false << QStringList{kStore} << kStore << true << 0;
        QTest::newRow("refused list choice: one run-time error")
            << "www.other.example"
            << "choose" << true << QStringList{} << kStore << true << 1;
        QTest::newRow("other keys only edit the box")
            << "abc"
            << "none" << false << QStringList{} << "abc" << false << 0;
    }

    void addressBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(bool, refuse);
        QFETCH(QStringList, navigations);
        QFETCH(QString, text);
        QFETCH(bool, polls);
        QFETCH(int, reports);

        m_script.busyAfterNavigate = false;
        forms::BrowserWindow &window = open(kStore);
        QTRY_VERIFY(!window.busyTimer()->isActive());
        m_browser->navigations.clear();
        m_browser->script.refuse = refuse;
        m_browser->busy = true; // keeps the poll on once started, so it can be seen

        QComboBox *box = window.addressBox();
        focus(box); // as the user types: into the focused box of the active window
        typeIntoAddressBox(window, typed);
        if (action == "enter")
            QTest::keyClick(box, Qt::Key_Return);
        else if (action == "choose")
            chooseFromList(box, 0);

        QCOMPARE(m_browser->navigations, navigations);
        QCOMPARE(box->currentText(), text);
        QCOMPARE(window.busyTimer()->isActive(), polls);
        QCOMPARE(items(box), QStringList{kStore}); // typed addresses never join the list
        QCOMPARE(m_program->reports.size(), reports);
        if (reports)
            QCOMPARE(m_program->reports.first().number(), windowkit::errors::kMethodFailed);
    }

    void altAMovesFocusToTheBox()
    {
        forms::BrowserWindow &window = open(kStore);
        focus(window.webBrowser());
        QCOMPARE(window.addressLabel()->text(), QStringLiteral("&Address:"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(window.addressBox()->hasFocus());
        QCOMPARE(window.addressBox()->currentText(), kStore); // the key typed nothing
    }

    // Deliberate behaviour page-takes-focus: who has the keyboard once a page has loaded.
    void pageTakesTheFocus_data()
    {
        QTest::addColumn<QString>("before"); // what the user does before the page has loaded
        QTest::addColumn<bool>("pageFocused");
        QTest::newRow("the window's own load, the box in focus") << "box" << true;
        QTest::newRow("Enter in the box") << "enter" << true;
        QTest::newRow("typing on in the box") << "type" << false;
        // Nothing was started from the box, so the finished page has no claim to the keyboard. In
        // the row above, Return did start a load, but the x typed after it keeps the box in focus.
        QTest::newRow("a page that loads by itself") << "link" << false;
    }

    void pageTakesTheFocus()
    {
        QFETCH(QString, before);
        QFETCH(bool, pageFocused);
        forms::BrowserWindow &window = open(kStore);
        focus(window.addressBox());
        if (before == "enter" || before == "type" || before == "link") {
            m_browser->complete(QStringLiteral("Store home"));
            QTRY_VERIFY(!window.busyTimer()->isActive());
            focus(window.addressBox());
        }
        if (before == "enter")
            QTest::keyClick(window.addressBox(), Qt::Key_Return);
        if (before == "type") {
            QTest::keyClick(window.addressBox(), Qt::Key_Return);
            QTest::keyClicks(window.addressBox(), "x");
        }
        if (before == "link")
            m_browser->busy = true;
        m_browser->complete(QStringLiteral("Next page"));
        QCOMPARE(window.webBrowser()->hasFocus(), pageFocused);
        QCOMPARE(window.addressBox()->hasFocus(), !pageFocused);
    }

    // Deliberate behaviour browser-failures-that-end.
    void failingSteps_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<int>("reports");
        QTest::newRow("Busy on a tick: run-time error") << "Busy on a tick" << 1;
        QTest::newRow("LocationName on the last tick: run-time error") << "last tick" << 1;
        QTest::newRow("LocationName on download complete: ignored") << "download complete" << 0;
    }

    void failingSteps()
    {
        QFETCH(QString, failing);
        QFETCH(int, reports);
        forms::BrowserWindow &window = open(kStore);
        QTRY_COMPARE(window.caption(), kWorking);
        if (failing == "Busy on a tick") {
            m_browser->script.failBusy = true;
        } else if (failing == "last tick") {
            m_browser->script.failLocationName = true;
            m_browser->busy = false;
        } else {
            m_browser->script.failLocationName = true;
            emit m_browser->downloadComplete();
            QCOMPARE(window.caption(), kWorking); // the caption stays as it was
            m_browser->script.failLocationName = false;
            m_browser->complete(QStringLiteral("Store home"));
        }
        QTRY_COMPARE(m_program->reports.size(), reports);
        if (reports == 0)
            QTRY_COMPARE(window.caption(), QStringLiteral("Store home"));
    }

    void closingTheWindowWhilePolling()
    {
        forms::BrowserWindow &window = open(kStore);
        QTRY_COMPARE(window.caption(), kWorking);
        QSignalSpy unloaded(&window, &windowkit::Window::unloaded);
        window.subWindow()->close();
        QTRY_COMPARE(unloaded.size(), 1);
        QVERIFY(!window.isLoaded());
        QVERIFY(m_program->program->frame().isVisible());
        QVERIFY(m_program->reports.isEmpty());
    }

    // However the engine's plugin is missing or broken, the window opens as ever, the user is
    // told once why, and every address, typed or chosen from the list, opens nothing without
    // ending the program.
    void withoutTheEngine_data()
    {
        // A null array and an empty one mean different things here: QByteArray() creates no file,
        // QByteArray("") creates one of zero bytes. withoutTheEngine() tells them apart with
        // isNull(); isEmpty() would merge the two rows.
        QTest::addColumn<QByteArray>("pluginFile"); // null: no file
        QTest::addColumn<QString>("reason");        // what the user is told, in part
        QFile real(QStringLiteral(ROSEQUILL_PLUGIN));
        QVERIFY(real.open(QIODevice::ReadOnly));
        QFile library(QStringLiteral(ROSEQUILL_NOT_A_PLUGIN));
        QVERIFY(library.open(QIODevice::ReadOnly));
        QTest::newRow("no plugin") << QByteArray() << QStringLiteral("not found");
        QTest::newRow("an empty file")
            << QByteArray("") << QStringLiteral("librosequill_webengine");
        QTest::newRow("not a shared library")
            << QByteArray("not a shared library\n") << QStringLiteral("librosequill_webengine");
        // Begins as the real plugin does but breaks off after 16384 bytes at most, so a check of
        // the first bytes alone would not reveal the damage.
        QTest::newRow("the plugin cut short")
            << real.read(16384) << QStringLiteral("librosequill_webengine");
        QTest::newRow("another library") << library.readAll() << QStringLiteral("plugin");
    }

    void withoutTheEngine()
    {
        QFETCH(QByteArray, pluginFile);
        QFETCH(QString, reason);
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        if (!pluginFile.isNull()) {
            QFile file(directory.filePath(QStringLiteral("librosequill_webengine.so")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pluginFile);
        }
        m_program->browsers().setFactory(browser::pluginBrowserFactory({directory.path()}));
        QStringList told;
        m_program->browsers().setEngineFailureReporter(
            [&told](QWidget *, const QString &text) { told << text; });
        // No message of any kind beyond that, except the headless platform's notes on what it
        // cannot do (and the loader's own on a file it cannot map).
        QTest::failOnWarning(QRegularExpression(
            QStringLiteral("^(?!This plugin does not support|.*failed to map to memory).*")));

        forms::BrowserWindow &window = open(kStore);
        QVERIFY(window.isVisible());
        QCOMPARE(window.webBrowser()->pos(), QPoint(window.px(45), window.px(675)));
        QCOMPARE(items(window.addressBox()), QStringList{kStore});
        QTRY_VERIFY(!window.busyTimer()->isActive());
        QCOMPARE(window.caption(), QString());
        QTRY_COMPARE(told.size(), 1);
        QVERIFY2(told.first().contains(reason, Qt::CaseInsensitive), qPrintable(told.first()));

        typeIntoAddressBox(window, QStringLiteral("www.typed.example"));
        QCOMPARE(window.addressBox()->currentText(), QStringLiteral("www.typed.example"));
        QTest::keyClick(window.addressBox(), Qt::Key_Return);
        chooseFromList(window.addressBox(), 0);
        QTRY_VERIFY(!window.busyTimer()->isActive());
        QCOMPARE(window.caption(), QString());
        QVERIFY(m_program->reports.isEmpty()); // the program goes on, Enter and list alike
        QCOMPARE(told.size(), 1);              // told once
    }

    // The user is told in a message beside the window, in words, and it blocks nothing.
    void aMissingEngineIsToldInWords()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        m_program->browsers().setFactory(browser::pluginBrowserFactory({empty.path()}));
        open(kStore);
        QMessageBox *box = nullptr;
        QTRY_VERIFY((box = visibleMessageBox()) != nullptr);
        QCOMPARE(box->windowTitle(), QCoreApplication::applicationName());
        QVERIFY(box->text().contains(QStringLiteral("web browser component could not be loaded")));
        QVERIFY(box->informativeText().contains(empty.path()));
        QCOMPARE(box->windowModality(), Qt::NonModal);
        box->close();
    }

private:
    static QMessageBox *visibleMessageBox()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *box = qobject_cast<QMessageBox *>(widget); box && box->isVisible())
                return box;
        }
        return nullptr;
    }

    forms::BrowserWindow &open(const QString &store)
    {
        return openBrowser(*m_program, store, m_captions);
    }

    // A control gets the keyboard focus only while its window is active, so the frame is activated
    // and waited for before setFocus() is called.
    void focus(QWidget *control)
    {
        QWidget *frame = m_program->program->frame().container();
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        control->setFocus();
        QTRY_VERIFY(control->hasFocus());
    }

    // As the user does: open the drop-down list and take an entry.
    std::unique_ptr<ProgramFixture> m_program;
    ScriptedBrowser::Script m_script;
    // Becomes null by itself when the control is destroyed, so it cannot be left pointing at the
    // control of an earlier row.
    QPointer<ScriptedBrowser> m_browser;
    QStringList m_captions;
};

ROSEQUILL_TEST_MAIN(TestBrowser)
#include "tst_browser.moc"
