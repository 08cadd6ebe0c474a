// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The frame and the browser window at every size from nothing to very large, minimized and
// restored, at each state of the run: no run-time error, no Qt warning, no control with a
// negative or absurd size, fixed pages keep their size and the browser window's layout follows
// its resize rules.
#include "support/browserlayout.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/qtmessages.h"
#include "support/scriptedbrowser.h"
#include "support/windows.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"

#include <QComboBox>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QWindow>

namespace {
struct Step
{
    const char *name;
    QSize size; // of the frame or child; an empty QSize with a state below
    Qt::WindowState state = Qt::WindowNoState;
};

const QList<Step> kSteps = {
    {"0 x 0", {0, 0}},
    {"1 x 1", {1, 1}},
    {"narrower than the margins", {5, 400}},
    {"lower than the panel", {400, 40}},
    {"small", {120, 90}},
    {"design size", {724, 505}},
    {"minimized", {}, Qt::WindowMinimized},
    {"restored", {}, Qt::WindowNoState},
    {"very wide", {20000, 50}},
    {"very tall", {50, 20000}},
    {"20000 x 20000", {20000, 20000}},
    {"maximized", {}, Qt::WindowMaximized},
    {"minimized from maximized", {}, Qt::WindowMinimized},
    {"restored again", {}, Qt::WindowNoState},
    {"back to 0 x 0", {0, 0}},
    {"normal again", {800, 600}},
};

// The states the window system last reported for each window, as opposed to the ones the program
// asked for. On Wayland the compositor decides a top-level's state and answers later; a window
// that gives itself a size while the compositor still has it maximized breaks the protocol and
// the compositor drops the program. A user's resize, there, only comes once that is settled.
class ReportedStates : public QObject
{
public:
    ReportedStates() { qApp->installEventFilter(this); }

    static bool compositorDecides(const QWidget *widget)
    {
        return QGuiApplication::platformName() == QLatin1String("wayland") && widget->isWindow();
    }

    // Whether the window is in the state as far as the window system is concerned, where it
    // decides. A state that Qt takes from an answer to an earlier request would not do.
    bool reached(QWidget *widget, Qt::WindowState state) const
    {
        if (!compositorDecides(widget))
            return true;
        const auto reported = m_reported.constFind(widget->windowHandle());
        return reported != m_reported.cend() && *reported == state;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowStateChange && event->spontaneous() &&
            watched->isWindowType()) {
            auto *window = static_cast<QWindow *>(watched);
            m_reported.insert(window, window->windowStates() & ~Qt::WindowActive);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QHash<const QWindow *, Qt::WindowStates> m_reported;
};

// Every widget of the window, the window itself included, with a size no control can take.
QString badGeometry(QWidget *window)
{
    QList<QWidget *> widgets = window->findChildren<QWidget *>();
    widgets.prepend(window);
    for (QWidget *widget : widgets) {
        const QRect g = widget->geometry();
        if (g.width() < 0 || g.height() < 0 || g.width() > QWIDGETSIZE_MAX ||
            g.height() > QWIDGETSIZE_MAX)
            return QStringLiteral("%1 at %2,%3 %4x%5")
                .arg(widget->objectName())
                .arg(g.x())
                .arg(g.y())
                .arg(g.width())
                .arg(g.height());
    }
    return {};
}
} // namespace

class TestSizes : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_program = std::make_unique<ProgramFixture>(); }

    void cleanup()
    {
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void frameAndBrowser_data()
    {
        QTest::addColumn<State>("state");
        QTest::addColumn<QString>("resized");
        for (State state : {State::FirstPage, State::SecondPage, State::Result, State::Store})
            QTest::addRow("frame, %s", qPrintable(stateName(state))) << state << "MDIForm1";
        QTest::newRow("browser window") << State::Store << "frmBrowser";
    }

    void frameAndBrowser()
    {
        QFETCH(State, state);
        QFETCH(QString, resized);
        app::Program &w = *m_program->program;
        m_program->start();
        QtMessageRecorder messages;
        QVERIFY(m_program->walkTo(state));
        windowkit::Window *child = w.peek(windowAt(state).name);
        QVERIFY(child);
        const QSize childClient = child->client()->size();
        QWidget *frame = w.frame().container();
        QWidget *window = w.peek(resized)->container();

        m_asked = window->isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState;
        for (const Step &step : kSteps) {
            // A Wayland client may ask to be minimized, never to come back: only the compositor
            // shows the window again, on the user's word (weston's shell not even then), and
            // answers no state request for it until then. Nor does it tell the program that the
            // window is minimized, so the program meets no minimized state there to go through.
            if (step.state == Qt::WindowMinimized && ReportedStates::compositorDecides(window))
                continue;
            apply(window, step);
            const QString at = QString::fromLatin1(step.name);
            for (const windowkit::RuntimeError &report : m_program->reports)
                QFAIL(qPrintable(at + ": " + report.message()));
            const QStringList warnings = messages.take();
            QVERIFY2(warnings.isEmpty(), qPrintable(at + ": " + warnings.join(" | ")));
            const QString bad = badGeometry(frame);
            QVERIFY2(bad.isEmpty(), qPrintable(at + ": " + bad));
            QVERIFY2(child->isLoaded() && child->isVisible(), qPrintable(at));
            if (child->definition().border == windowkit::BorderStyle::FixedSingle)
                QCOMPARE(child->client()->size(), childClient); // a fixed page keeps its size
            if (child->name() == "frmBrowser")
                checkBrowserLayout(w.browser(), at);
        }
    }

    // A child window's menu offers what works for it: a fixed window cannot be sized, minimized
    // or maximized, the browser window can (Qt's own menu, in Qt's words).
    void childMenusOfferWhatWorks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QStringList>("notOffered");
        const QStringList fixed{"&Size", "Mi&nimize", "Ma&ximize"};
        for (const char *name : {"Form2", "Form3", "Form4"})
            QTest::newRow(name) << name << QStringList{"&Move", "&Close"} << fixed;
        // Restored first: a maximized window is neither moved nor sized.
        QTest::newRow("frmBrowser")
            << "frmBrowser" << QStringList{"&Move", "&Size", "Mi&nimize", "Ma&ximize", "&Close"}
            << QStringList{};
    }

    void childMenusOfferWhatWorks()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, notOffered);
        m_program->start();
        QVERIFY(m_program->walkTo(programWindow(name).shown));
        auto *sub = qobject_cast<QMdiSubWindow *>(m_program->window(name).container());
        QVERIFY(sub);
        if (sub->isMaximized())
            sub->showNormal();
        QMenu *menu = sub->systemMenu();
        QVERIFY(menu);
        emit menu->aboutToShow();
        QStringList shown;
        for (const QAction *action : menu->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator())
                shown << action->text();
        }
        for (const QString &entry : offered)
            QVERIFY2(shown.contains(QCoreApplication::translate("QMdiSubWindow", qPrintable(entry))),
                     qPrintable(entry + " missing from " + shown.join(", ")));
        for (const QString &entry : notOffered)
            QVERIFY2(!shown.contains(QCoreApplication::translate("QMdiSubWindow", qPrintable(entry))),
                     qPrintable(entry + " offered in " + shown.join(", ")));
    }

    // A window that opens maximized, restored by the user: its client area as defined, also when
    // it was minimized first.
    void restoredToItsDesignSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("minimizedFirst");
        for (const char *name : {"MDIForm1", "frmBrowser"}) {
            const char *role = programWindow(name).role;
            QTest::addRow("%s, from maximized", role) << name << false;
            // A Wayland client cannot bring back a top-level it minimized (see frameAndBrowser).
            if (programWindow(name).child ||
                QGuiApplication::platformName() != QLatin1String("wayland"))
                QTest::addRow("%s, from minimized", role) << name << true;
        }
    }

    void restoredToItsDesignSize()
    {
        QFETCH(QString, name);
        QFETCH(bool, minimizedFirst);
        m_program->start();
        QVERIFY(m_program->walkTo(State::Store));
        windowkit::Window &window = m_program->window(name);
        QWidget *container = window.container();
        QVERIFY(container->isMaximized());
        QTRY_VERIFY(m_reported.reached(container, Qt::WindowMaximized));
        if (minimizedFirst)
            ask(container, Qt::WindowMinimized);
        ask(container, Qt::WindowNoState);
        const QSize design(window.px(programWindow(name).clientTwips.width()),
                           window.px(programWindow(name).clientTwips.height()));
        QTRY_COMPARE(window.client()->size(), design);
        QVERIFY(m_program->reports.isEmpty());
    }

private:
    // Asks the window for the state and, where the window system decides, waits for its word.
    void ask(QWidget *window, Qt::WindowState state)
    {
        if (state == Qt::WindowMinimized)
            window->showMinimized();
        else if (state == Qt::WindowMaximized)
            window->showMaximized();
        else
            window->showNormal();
        m_asked = state;
        QTRY_VERIFY(m_reported.reached(window, state));
    }

    void apply(QWidget *window, const Step &step)
    {
        QTRY_VERIFY(m_reported.reached(window, m_asked));
        if (step.size.isValid()) {
            if (m_asked != Qt::WindowNoState)
                ask(window, Qt::WindowNoState);
            window->resize(step.size);
        } else {
            ask(window, step.state);
        }
        QCoreApplication::processEvents();
    }

    // Whatever the client size (support/browserlayout.h).
    static void checkBrowserLayout(forms::BrowserWindow &window, const QString &at)
    {
        if (window.container()->isMinimized())
            return;
        const QStringList faults = browserLayoutFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(at + QStringLiteral(": ") + faults.join("; ")));
    }

    std::unique_ptr<ProgramFixture> m_program;
    ReportedStates m_reported;
    Qt::WindowState m_asked = Qt::WindowNoState;
};

ROSEQUILL_TEST_MAIN(TestSizes)
#include "tst_sizes.moc"
