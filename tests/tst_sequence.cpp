// The window sequence: which windows exist, are loaded and visible after each step, the order of
// hides and shows, and what a failing step does.
#include "support/fixture.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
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

const QStringList kAllWindows = {"Form1", "MDIForm1", "Form2", "Form3", "Form4", "frmBrowser"};

// Records the visible window events of every container, in order.
class ShowHideRecorder : public QObject
{
public:
    void watch(tk::Window &window)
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
        m_program->windows->loadObserver = [this](tk::Window &w) {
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

    void startShowsOnlyTheIntroWindow()
    {
        m_program->start();
        WindowSlots &w = *m_program->windows;
        for (const QString &name : kAllWindows)
            QCOMPARE(w.peek(name) != nullptr, name == "Form1");
        QVERIFY(w.intro().isLoaded());
        QVERIFY(w.intro().isVisible());
        QCOMPARE(m_loads, QStringList{"Form1"});
        QVERIFY(m_program->reports.isEmpty());
    }

    void stateAfterEachStep_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("loaded");

        QTest::newRow("intro") << 0 << QStringList{"Form1"} << QStringList{"Form1"};
        QTest::newRow("first page")
            << 1 << QStringList{"MDIForm1", "Form2"} << QStringList{"Form1", "MDIForm1", "Form2"};
        QTest::newRow("second page") << 2 << QStringList{"MDIForm1", "Form3"}
                                     << QStringList{"Form1", "MDIForm1", "Form2", "Form3"};
        QTest::newRow("result") << 3 << QStringList{"MDIForm1", "Form4"}
                                << QStringList{"Form1", "MDIForm1", "Form2", "Form3", "Form4"};
        QTest::newRow("store") << 4 << QStringList{"MDIForm1", "frmBrowser"} << kAllWindows;
    }

    void stateAfterEachStep()
    {
        QFETCH(int, steps);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, loaded);

        m_program->start();
        walk(steps);
        WindowSlots &w = *m_program->windows;
        for (const QString &name : kAllWindows) {
            tk::Window *window = w.peek(name);
            QCOMPARE(window != nullptr, loaded.contains(name)); // created only on first use
            if (!window)
                continue;
            QVERIFY2(window->isLoaded(), qPrintable(name));
            QCOMPARE(window->loadCount(), 1);
            QVERIFY2(window->isVisible() == visible.contains(name), qPrintable(name));
        }
        QCOMPARE(m_loads, loaded); // each load once, in the order of the walk
        if (steps > 0) {
            QVERIFY(w.frame().container()->isWindow());
            QVERIFY(w.frame().container()->windowState() & Qt::WindowMaximized);
            QMdiSubWindow *active = w.frame().workspace()->activeSubWindow();
            QVERIFY(active);
            QCOMPARE(active, w.peek(visible.last())->subWindow());
        }
        QVERIFY(m_program->reports.isEmpty());
    }

    void hidesAndShowsInTheirOrder_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("Take the Test") << 1 << QStringList{"hide Form1", "show MDIForm1"};
        QTest::newRow("Next") << 2 << QStringList{"show Form3", "hide Form2"};
        QTest::newRow("Finish - Tabulate Score") << 3 << QStringList{"hide Form3", "show Form4"};
        QTest::newRow("Emergency Valentine Help")
            << 4 << QStringList{"hide Form4", "show frmBrowser"};
    }

    void hidesAndShowsInTheirOrder()
    {
        QFETCH(int, step);
        QFETCH(QStringList, events);
        m_program->start();
        walk(step - 1);
        m_recorder->events.clear();
        walk(1);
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
        WindowSlots &w = *m_program->windows;
        m_program->windows->loadObserver = [&](tk::Window &window) {
            if (window.name() != "MDIForm1")
                return;
            auto *probe = new ShowProbe([&] {
                holdingPage =
                    w.peek("Form2") && w.firstPage().isLoaded() && w.firstPage().isVisible();
            });
            probe->setParent(window.container());
            window.container()->installEventFilter(probe);
        };
        walk(1);
        QVERIFY(holdingPage);
    }

    void childrenOpenAtTheWorkspaceCorner()
    {
        m_program->start();
        walk(1);
        QMdiSubWindow *page = m_program->windows->firstPage().subWindow();
        QCOMPARE(page->pos(), QPoint(0, 0));
        QCOMPARE(page->mdiArea()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    }

    void windowsHaveTheirAttributes_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("icon");
        QTest::newRow("Form1") << 0 << "Form1"
                               << "Rosequill" << false << true;
        QTest::newRow("MDIForm1") << 1 << "MDIForm1"
                                  << "Rosequill" << false << true;
        QTest::newRow("Form2") << 1 << "Form2"
                               << "Form2" << true << false;
        QTest::newRow("Form3") << 2 << "Form3"
                               << "" << true << true;
        QTest::newRow("Form4") << 3 << "Form4"
                               << "" << true << true;
        QTest::newRow("frmBrowser") << 4 << "frmBrowser"
                                    << "" << false << false;
    }

    void windowsHaveTheirAttributes()
    {
        QFETCH(int, steps);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, fixed);
        QFETCH(bool, icon);
        m_program->start();
        walk(steps);
        tk::Window *window = m_program->windows->peek(name);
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
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("twips");
        QTest::newRow("Form1") << 0 << "Form1" << QSize(7695, 3750);
        QTest::newRow("MDIForm1") << 1 << "MDIForm1" << QSize(9135, 6210);
        QTest::newRow("Form2") << 1 << "Form2" << QSize(8055, 11010);
        QTest::newRow("Form3") << 2 << "Form3" << QSize(7845, 10770);
        QTest::newRow("Form4") << 3 << "Form4" << QSize(7980, 6750);
    }

    void restoredClientSizes()
    {
        QFETCH(int, steps);
        QFETCH(QString, name);
        QFETCH(QSize, twips);
        m_program->start();
        walk(steps);
        tk::Window *window = m_program->windows->peek(name);
        QWidget *container = window->container();
        if (container->isWindow())
            container->showNormal();
        QTRY_COMPARE(window->client()->size(), QSize(twips.width() / 15, twips.height() / 15));
    }

    void failingLoadGivesOneReportAndStopsTheHandler()
    {
        m_program->start();
        walk(1);
        m_program->windows->loadObserver = [](tk::Window &w) {
            if (w.name() == "Form3")
                throw tk::RuntimeError(tk::errors::kOutOfMemory, "Out of memory");
        };
        walk(1); // "Next": showing Form3 fails
        QCOMPARE(m_program->reports.size(), 1);
        QCOMPARE(m_program->reports.first().number(), 7);
        QCOMPARE(m_program->reports.first().message(),
                 QStringLiteral("Run-time error '7':\n\nOut of memory"));
        QVERIFY(m_program->windows->firstPage().isVisible()); // the Hide after the Show never ran
        QVERIFY(tk::runtimeErrors::hasEnded());

        // The program is ending: no handler runs any more.
        ProgramFixture::click(m_program->windows->firstPage().nextButton());
        QCOMPARE(m_program->reports.size(), 1);
        QVERIFY(m_program->windows->firstPage().isVisible());
    }

    void closingAChildUnloadsItAndTheNextUseLoadsAfresh()
    {
        m_program->start();
        walk(1);
        QuestionPage &page = m_program->windows->firstPage();
        QPointer<QPushButton> button = page.nextButton();
        QSignalSpy unloaded(&page, &tk::Window::unloaded);
        page.subWindow()->close();
        QTRY_COMPARE(unloaded.size(), 1);
        QVERIFY(button.isNull());
        QVERIFY(!page.isLoaded());
        QCOMPARE(m_program->windows->peek("Form2"), &page); // the instance is kept
        QVERIFY(page.nextButton());                         // a use of the controls loads it again
        QCOMPARE(page.loadCount(), 2);
    }

    void closingTheFrameClosesEveryChild_data()
    {
        QTest::addColumn<int>("steps");
        for (int steps = 1; steps <= 4; ++steps)
            QTest::addRow("after %d steps", steps) << steps;
    }

    void closingTheFrameClosesEveryChild()
    {
        QFETCH(int, steps);
        m_program->start();
        walk(steps);
        m_program->windows->frame().container()->close();
        QTRY_VERIFY(!m_program->windows->frame().isLoaded());
        for (const char *name : {"Form2", "Form3", "Form4", "frmBrowser"}) {
            if (tk::Window *child = m_program->windows->peek(name))
                QVERIFY2(!child->isLoaded(), name);
        }
        QCOMPARE(visibleTopLevels(), 0); // so the program ends here
        QVERIFY(m_program->reports.isEmpty());
    }

    void closingTheIntroWindowEndsTheProgram()
    {
        m_program->start();
        m_program->windows->intro().container()->close();
        QCOMPARE(visibleTopLevels(), 0);
        QTRY_VERIFY(!m_program->windows->intro().isLoaded());
        QCOMPARE(m_program->windows->peek("MDIForm1"), nullptr);
    }

private:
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

    // Presses the button of the current window `count` times along the sequence.
    void walk(int count)
    {
        WindowSlots &w = *m_program->windows;
        for (int i = 0; i < count; ++i) {
            if (w.intro().isVisible())
                ProgramFixture::click(w.intro().takeTestButton());
            else if (w.peek("Form2") && w.firstPage().isVisible())
                ProgramFixture::click(w.firstPage().nextButton());
            else if (w.peek("Form3") && w.secondPage().isVisible())
                ProgramFixture::click(w.secondPage().nextButton());
            else if (w.peek("Form4") && w.result().isVisible())
                ProgramFixture::click(w.result().helpButton());
            else
                QFAIL("no window with a button to press");
        }
    }

    std::unique_ptr<ProgramFixture> m_program;
    std::unique_ptr<ShowHideRecorder> m_recorder;
    QStringList m_loads;
};

QTEST_MAIN(TestSequence)
#include "tst_sequence.moc"
