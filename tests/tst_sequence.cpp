// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The window sequence: which windows exist, are loaded and visible in each state, the order of
// hides and shows, what a failing step does, and how the end of a run takes the windows down.
#include "support/fixture.h"
#include "support/geometry.h"
#include "support/guardedtest.h"

#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
// Whether the icon draws the red heart; a window without an icon of its own shows none.
bool showsHeart(const QIcon &icon)
{
    const QImage image = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgba(255, 0, 0, 255))
                return true;
        }
    }
    return false;
}

// Records the visible window events of every container, in order.
class ShowHideRecorder : public QObject
{
public:
    void watch(windowkit::Window &window)
    {
        m_names.insert(window.container(), window.name());
        window.container()->installEventFilter(this);
    }
    QStringList events;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Hide) {
            auto *widget = static_cast<QWidget *>(watched);
            // A child shown inside a frame that is not yet visible gets its Show event with the
            // frame's; record what the program asked for.
            events << QStringLiteral("%1 %2").arg(event->type() == QEvent::Show ? "show" : "hide",
                                                  m_names.value(widget));
        }
        return false;
    }

private:
    QHash<QObject *, QString> m_names;
};

// Calls back once, at the first Show event of what it filters.
class ShowProbe : public QObject
{
public:
    explicit ShowProbe(std::function<void()> onShow) : m_onShow(std::move(onShow)) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && m_onShow)
            std::exchange(m_onShow, nullptr)();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

void addStates(State from = State::Intro)
{
    QTest::addColumn<State>("state");
    for (int state = int(from); state <= int(State::Store); ++state)
        QTest::newRow(qPrintable(stateName(State(state)))) << State(state);
}
} // namespace

class TestSequence : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        m_recorder = std::make_unique<ShowHideRecorder>();
        m_loads.clear();
        m_program->program->loadObserver = [this](windowkit::Window &w) {
            m_loads << w.name();
            m_recorder->watch(w);
        };
    }

    void cleanup()
    {
        m_program.reset();
        m_recorder.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void stateAfterEachStep_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("loaded");

        QTest::newRow("intro") << State::Intro << QStringList{"Form1"} << QStringList{"Form1"};
        QTest::newRow("first page") << State::FirstPage << QStringList{"MDIForm1", "Form2"}
                                    << QStringList{"Form1", "MDIForm1", "Form2"};
        QTest::newRow("second page") << State::SecondPage << QStringList{"MDIForm1", "Form3"}
                                     << QStringList{"Form1", "MDIForm1", "Form2", "Form3"};
        QTest::newRow("result") << State::Result << QStringList{"MDIForm1", "Form4"}
                                << QStringList{"Form1", "MDIForm1", "Form2", "Form3", "Form4"};
        QTest::newRow("store") << State::Store << QStringList{"MDIForm1", "frmBrowser"}
                               << QStringList{"Form1", "MDIForm1", "Form2",
                                              "Form3", "Form4",    "frmBrowser"};
    }

    void stateAfterEachStep()
    {
        QFETCH(State, state);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, loaded);

        QVERIFY(m_program->walkTo(state));
        app::Program &w = *m_program->program;
        for (const QString &name : windowNames()) {
            windowkit::Window *window = w.peek(name);
            QCOMPARE(window != nullptr, loaded.contains(name)); // created only on first use
            if (!window)
                continue;
            QVERIFY2(window->isLoaded(), qPrintable(name));
            QCOMPARE(window->loadCount(), 1);
            QVERIFY2(window->isVisible() == visible.contains(name), qPrintable(name));
        }
        QCOMPARE(m_loads, loaded); // each load once, in the order of the walk
        if (state != State::Intro) {
            QVERIFY(w.frame().container()->isWindow());
            QVERIFY(w.frame().container()->windowState() & Qt::WindowMaximized);
            QMdiSubWindow *active = w.frame().workspace()->activeSubWindow();
            QVERIFY(active);
            QCOMPARE(active, w.peek(visible.last())->subWindow());
        }
        QVERIFY(m_program->reports.isEmpty());
    }

    // "Next" shows the second page before it hides the first (ARCHITECTURE.md, deliberate
    // behaviour next-shows-before-hiding); every other step hides first.
    void hidesAndShowsInTheirOrder_data()
    {
        QTest::addColumn<State>("from");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Take the Test")
            << State::Intro << QStringList{"hide Form1", "show MDIForm1"};
        QTest::newRow("Next") << State::FirstPage << QStringList{"show Form3", "hide Form2"};
        QTest::newRow("Finish - Tabulate Score")
            << State::SecondPage << QStringList{"hide Form3", "show Form4"};
        QTest::newRow("Emergency Valentine Help")
            << State::Result << QStringList{"hide Form4", "show frmBrowser"};
    }

    void hidesAndShowsInTheirOrder()
    {
        QFETCH(State, from);
        QFETCH(QStringList, events);
        QVERIFY(m_program->walkTo(from));
        m_recorder->events.clear();
        QVERIFY(stepOn(*m_program->program));
        QStringList seen = m_recorder->events;
        seen.removeAll("show Form2"); // shown with the frame that holds it
        // Qt re-shows a child while maximizing it in the same call; the user sees one show.
        for (int i = 2; i < seen.size(); ++i) {
            const QString name = seen[i].section(' ', 1);
            if (seen[i - 2] == "show " + name && seen[i - 1] == "hide " + name &&
                seen[i] == "show " + name)
                seen.remove(i - 1, 2);
        }
        QCOMPARE(seen.join(", "), events.join(", "));
    }

    void frameFirstAppearsHoldingTheFirstPage()
    {
        m_program->start();
        bool holdingPage = false;
        app::Program &w = *m_program->program;
        m_program->program->loadObserver = [&](windowkit::Window &window) {
            if (window.name() != "MDIForm1")
                return;
            auto *probe = new ShowProbe([&] {
                holdingPage =
                    w.peek("Form2") && w.firstPage().isLoaded() && w.firstPage().isVisible();
            });
            probe->setParent(window.container());
            window.container()->installEventFilter(probe);
        };
        QVERIFY(m_program->walkTo(State::FirstPage));
        QVERIFY(holdingPage);
    }

    void childrenOpenAtTheWorkspaceCorner()
    {
        QVERIFY(m_program->walkTo(State::FirstPage));
        QMdiSubWindow *page = m_program->program->firstPage().subWindow();
        QCOMPARE(page->pos(), QPoint(0, 0));
        QCOMPARE(page->mdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void windowsHaveTheirAttributes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("icon");
        // The first page and the browser window have no icon of their own (deliberate
        // behaviour blank-child-icon).
        QTest::newRow("Form1") << "Form1"
                               << "Rosequill" << false << true;
        QTest::newRow("MDIForm1") << "MDIForm1"
                                  << "Rosequill" << false << true;
        QTest::newRow("Form2") << "Form2"
                               << "Form2" << true << false;
        QTest::newRow("Form3") << "Form3"
                               << "" << true << true;
        QTest::newRow("Form4") << "Form4"
                               << "" << true << true;
        QTest::newRow("frmBrowser") << "frmBrowser"
                                    << "" << false << false;
    }

    void windowsHaveTheirAttributes()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, fixed);
        QFETCH(bool, icon);
        QVERIFY(m_program->walkTo(programWindow(name).shown));
        windowkit::Window *window = m_program->program->peek(name);
        QVERIFY(window);
        QWidget *container = window->container();
        QCOMPARE(container->windowTitle(), caption);
        QCOMPARE(showsHeart(container->windowIcon()), icon);
        const Qt::WindowFlags flags = container->windowFlags();
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), !fixed);
        QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), !fixed);
        QCOMPARE(container->minimumSize() == container->maximumSize(), fixed);
        const QFont font = window->client()->font();
        if (name != "Form4") {
            QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
            QCOMPARE(font.pointSizeF(), 8.25);
            QCOMPARE(font.weight(), QFont::Normal);
            QVERIFY(!font.italic());
        }
    }

    void restoredClientSizes_data()
    {
        QTest::addColumn<QString>("name");
        for (const ProgramWindow &window : programWindows()) {
            if (window.shown != State::Store) // the browser window sizes itself to the frame
                QTest::newRow(window.name) << QString::fromLatin1(window.name);
        }
    }

    void restoredClientSizes()
    {
        QFETCH(QString, name);
        const ProgramWindow &expected = programWindow(name);
        QVERIFY(m_program->walkTo(expected.shown));
        windowkit::Window *window = m_program->program->peek(name);
        QWidget *container = window->container();
        if (container->isWindow())
            container->showNormal();
        QTRY_COMPARE(window->client()->size(), px(expected.clientTwips));
    }

    void failingLoadGivesOneReportAndStopsTheHandler()
    {
        QVERIFY(m_program->walkTo(State::FirstPage));
        m_program->program->loadObserver = [](windowkit::Window &w) {
            if (w.name() == "Form3")
                throw windowkit::RuntimeError(windowkit::errors::kOutOfMemory, "Out of memory");
        };
        QVERIFY(!m_program->walkTo(State::SecondPage)); // "Next": showing Form3 fails
        QCOMPARE(m_program->reports.size(), 1);
        QCOMPARE(m_program->reports.first().number(), 7);
        QCOMPARE(m_program->reports.first().message(),
                 QStringLiteral("Run-time error '7':\n\nOut of memory"));
        QVERIFY(m_program->program->firstPage().isVisible()); // the Hide after the Show never ran
        QVERIFY(m_program->run().hasEnded());

        // The program is ending: no handler runs any more.
        click(m_program->program->firstPage().doneButton());
        QCOMPARE(m_program->reports.size(), 1);
        QVERIFY(m_program->program->firstPage().isVisible());
    }

    // Closing a window unloads it (deliberate behaviour closing-unloads).
    void closingAChildUnloadsItAndTheNextUseLoadsAfresh()
    {
        QVERIFY(m_program->walkTo(State::FirstPage));
        forms::QuestionPage &page = m_program->program->firstPage();
        QPointer<QPushButton> button = page.doneButton();
        QSignalSpy unloaded(&page, &windowkit::Window::unloaded);
        page.subWindow()->close();
        QTRY_COMPARE(unloaded.size(), 1);
        QVERIFY(button.isNull());
        QVERIFY(!page.isLoaded());
        QCOMPARE(m_program->program->peek("Form2"), &page); // the instance is kept
        QVERIFY(
            !page.isAnswerSelected(0)); // the program's next use loads it again, as it first was
        QVERIFY(page.doneButton());
        QCOMPARE(page.loadCount(), 2);
    }

    void closingTheFrameClosesEveryChild_data() { addStates(State::FirstPage); }

    void closingTheFrameClosesEveryChild()
    {
        QFETCH(State, state);
        QVERIFY(m_program->walkTo(state));
        m_program->program->frame().container()->close();
        QTRY_VERIFY(!m_program->program->frame().isLoaded());
        for (const ProgramWindow &window : programWindows()) {
            windowkit::Window *child = m_program->program->peek(window.name);
            if (window.child && child)
                QVERIFY2(!child->isLoaded(), window.name);
        }
        QCOMPARE(visibleTopLevels(), 0); // so the program ends here
        QVERIFY(m_program->reports.isEmpty());
    }

    void closingTheIntroWindowEndsTheProgram()
    {
        m_program->start();
        m_program->program->intro().container()->close();
        QCOMPARE(visibleTopLevels(), 0);
        QTRY_VERIFY(!m_program->program->intro().isLoaded());
        QCOMPARE(m_program->program->peek("MDIForm1"), nullptr);
    }

    // The end of a run takes the frame down first, as the user closing it does: every child
    // hears that its widgets are gone while all window objects still exist (deliberate
    // behaviour frame-goes-first). A window object that went first would never hear it.
    void endOfRunClosesTheFrameBeforeAnyWindowGoes_data() { addStates(State::FirstPage); }

    void endOfRunClosesTheFrameBeforeAnyWindowGoes()
    {
        QFETCH(State, state);
        QVERIFY(m_program->walkTo(state));
        QStringList events;
        QStringList children;
        for (const ProgramWindow &known : programWindows()) {
            windowkit::Window *window = m_program->program->peek(known.name);
            if (!window)
                continue;
            const QString name = window->name();
            if (known.child)
                children << name;
            connect(window, &windowkit::Window::unloaded, this,
                    [&events, name] { events << "unloaded " + name; });
            connect(window, &QObject::destroyed, this,
                    [&events, name] { events << "destroyed " + name; });
        }
        m_program.reset();
        QVERIFY(!children.isEmpty());
        for (const QString &child : children) {
            const auto unloaded = events.indexOf("unloaded " + child);
            QVERIFY2(unloaded >= 0, qPrintable(child + " never heard: " + events.join(", ")));
            QVERIFY2(unloaded < events.indexOf("destroyed MDIForm1"),
                     qPrintable(events.join(", ")));
        }
        // The windows outside the frame are taken down, not closed by a user.
        QVERIFY(!events.contains("unloaded MDIForm1"));
        QVERIFY(!events.contains("unloaded Form1"));
        QCOMPARE(events.filter(QRegularExpression("^destroyed ")).size(), m_loads.size());
    }

private:
    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<ShowHideRecorder> m_recorder;
    QStringList m_loads;
};

ROSEQUILL_TEST_MAIN(TestSequence)
#include "tst_sequence.moc"
