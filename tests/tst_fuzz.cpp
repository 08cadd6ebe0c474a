// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Random user input on the real windows, seeded and replayable: clicks anywhere, keys to the
// focus, resizes, minimizing and closing, and last the frame's closing. The browser window runs
// on a stand-in control whose pages finish loading when the random user says so. After every event
// the program must still run without a run-time error or a Qt warning, hold at most one answer per
// question, never show again a window it hid, and a result window must show the points of what
// was selected when it was asked for.
//
// A failure names its seed and event. Replay or run longer by hand:
//   ROSEQUILL_FUZZ_SEED=N       only that seed
//   ROSEQUILL_FUZZ_SEEDS=count  seeds 1..count (default below)
//   ROSEQUILL_FUZZ_EVENTS=n     events per seed (default below)
//   ROSEQUILL_FUZZ_LOG=1        print every event as it happens
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/qtmessages.h"
#include "support/quizshape.h"
#include "support/scriptedbrowser.h"
#include "support/windows.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "quiz/quiztable.h"
#include "windowkit/optionbutton.h"

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRandomGenerator>

#include <cstdio>

namespace {
// With both defaults there are 24 data rows, and each row runs 150 random events and then the
// closing one.
constexpr int kDefaultSeeds = 24;
constexpr int kDefaultEvents = 150;

// The value of a numeric environment variable. An unset one and one that does not parse as an
// integer both give the fallback, so ROSEQUILL_FUZZ_EVENTS=abc runs the default 150 events.
int environmentNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

// The selected Option1 indexes of a page that is loaded; nothing for one that is not.
QList<int> selection(app::Program &program, const char *name)
{
    QList<int> selected;
    auto *page = qobject_cast<forms::QuestionPage *>(program.peek(QLatin1String(name)));
    // A page that is missing or not loaded counts as one with nothing selected, so a caller can
    // ask at any moment of a run without checking first.
    if (!page || !page->isLoaded())
        return selected;
    for (int index = 0; index < shape::answersOn(page->page()); ++index) {
        if (page->answerButton(index)->isChecked())
            selected << index;
    }
    return selected;
}

// The score of both pages' selections, from the quiz table.
int points(const QList<int> &firstPage, const QList<int> &secondPage)
{
    // An index counts within its page, so the page number has to go with it: {0, 5} and {2} add up
    // answer(1, 0), answer(1, 5) and answer(2, 2).
    int total = 0;
    for (int index : firstPage)
        total += quiz::answer(1, index).points;
    for (int index : secondPage)
        total += quiz::answer(2, index).points;
    return total;
}

// "Form2 Command1": the control and the window it is on.
QString describe(const QWidget *widget)
{
    // A null widget is allowed: drag() describes its target after the events, when the target may
    // be gone.
    if (!widget)
        return QStringLiteral("nothing");
    const QStringList windows = windowNames();
    QString name = widget->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(widget->metaObject()->className());
    // The walk starts at the parent and stops at the nearest window with a known name. A window
    // asked about directly therefore gives its own name alone, and a control outside the known
    // windows gives just its own.
    for (const QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (windows.contains(up->objectName()))
            return up->objectName() + ' ' + name;
    }
    return name;
}

QString describe(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// The windows the program hid: nothing the user does brings one back while it stays loaded.
class HiddenWindows
{
public:
    // Notes which windows went from visible to hidden; names one that showed again.
    QString update(app::Program &w)
    {
        // The windows the program hides as it moves on: those in front before the store.
        for (State state : {State::Intro, State::FirstPage, State::SecondPage, State::Result}) {
            const QString name = QString::fromLatin1(windowAt(state).name);
            // A window that is missing or unloaded is passed over with its old record left as it
            // was; the load count sorts that out when the window comes back.
            const windowkit::Window *window = w.peek(name);
            if (!window || !window->isLoaded())
                continue;
            Seen &seen = m_seen[name];
            // A new load is a new window as far as the rule goes: the record starts over, and a
            // window hidden in its earlier load may show again.
            if (seen.loads != window->loadCount())
                seen = {window->loadCount(), false, false};
            const bool visible = window->isVisible();
            // Checked against the record from earlier events, before this event's state goes in.
            // Visible, then not visible, then visible gives hidden = true at the second call and
            // the fault at the third.
            if (seen.hidden && visible)
                return QStringLiteral("%1 showed again after the program hid it").arg(name);
            // Hidden needs a change from visible, so a window that is loaded but has not been
            // shown yet may still appear. Once set, it stays set until the next load. It must be
            // worked out before seen.visible is overwritten below.
            seen.hidden = seen.hidden || (seen.visible && !visible);
            seen.visible = visible;
        }
        return {};
    }

private:
    // What the last update() saw of one window, valid for the load numbered in `loads`.
    struct Seen
    {
        int loads = 0;
        bool visible = false;
        bool hidden = false;
    };
    // Keyed by window name; a name met for the first time gets a default record.
    QHash<QString, Seen> m_seen;
};

// One run: a fresh program and a generator for one seed.
class RandomUser
{
public:
    RandomUser(ProgramFixture &program, quint32 seed) : m_program(program), m_random(seed)
    {
        // The factory keeps `this` and writes m_browser, which is why the class cannot be copied.
        // It has to be installed before the browser window asks for its control, or
        // finishLoading() has nothing to complete.
        program.browsers().setFactory(browser::browserFactory([this](QWidget *parent) {
            auto *browser = new ScriptedBrowser(parent, {});
            m_browser = browser;
            return browser;
        }));
    }
    RandomUser(const RandomUser &) = delete;
    RandomUser &operator=(const RandomUser &) = delete;

    // Does one random thing and says what it was.
    QString act()
    {
        // One draw from 0 to 99 sets the shares: 50 in 100 clicks, 30 keys, 8 frame changes, 6
        // child window changes, and 2 each for drags, finished pages and closed children. An
        // action with nothing to act on still uses up its event and says so in the log.
        const int choice = int(m_random.bounded(100));
        if (choice < 50)
            return click();
        if (choice < 80)
            return key();
        if (choice < 88)
            return resizeFrame();
        if (choice < 94)
            return changeChildState();
        if (choice < 96)
            return drag();
        if (choice < 98)
            return finishLoading();
        return closeChild();
    }

    // Closes whatever holds the program open: the frame, or the intro window before it.
    QString closeLast()
    {
        app::Program &w = *m_program.program;
        // The frame comes first: while it is loaded, it is what keeps the program going, and the
        // intro window is closed only in a run that has not got as far as the frame.
        if (w.peek("MDIForm1") && w.frame().isLoaded()) {
            w.frame().container()->close();
            return QStringLiteral("close the frame");
        }
        if (w.intro().isLoaded())
            w.intro().container()->close();
        return QStringLiteral("close the intro window");
    }

private:
    // A number from 0 to count - 1, so `count` must be at least 1; callers test for empty lists
    // first. What a seed does depends on the sequence of draws: adding, removing or reordering one
    // changes every event after it, and a seed noted earlier no longer replays the same run.
    int pick(int count) { return int(m_random.bounded(count)); }

    QList<QWidget *> visibleWindows() const
    {
        QList<QWidget *> windows;
        // Asked for afresh at each event, since any event may open or close a window. Message
        // boxes and popups are top-level widgets too, so they get their share of the input.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible())
                windows << widget;
        }
        return windows;
    }

    // Windows inside the frame's workspace are not top-level widgets, so visibleWindows() does not
    // list them; they are reached through the workspace here.
    QList<QMdiSubWindow *> visibleChildren() const
    {
        app::Program &w = *m_program.program;
        QList<QMdiSubWindow *> children;
        if (!w.peek("MDIForm1") || !w.frame().isLoaded())
            return children;
        for (QMdiSubWindow *child : w.frame().workspace()->subWindowList()) {
            if (child->isVisible())
                children << child;
        }
        return children;
    }

    // A point on a random visible window: anywhere on it, or on a random control that shows, a
    // random control that takes the focus, or a random command button, so that the small
    // buttons that lead on get their share.
    bool randomPoint(QWidget *&window, QPoint &point)
    {
        const QList<QWidget *> windows = visibleWindows();
        if (windows.isEmpty())
            return false;
        window = windows.at(pick(int(windows.size())));
        QWidget *area = window;
        // Four equally likely kinds: 0 keeps the whole window as the area, 1 takes any visible
        // control, 2 one that accepts the focus, 3 a push button. Without the last, a small button
        // would be hit only as often as its few pixels allow.
        const int kind = pick(4);
        if (kind > 0) {
            QList<QWidget *> shown;
            for (QWidget *child : window->findChildren<QWidget *>()) {
                if (!child->isVisible() || child->rect().isEmpty())
                    continue;
                if (kind == 1 || (kind == 2 && child->focusPolicy() != Qt::NoFocus) ||
                    (kind == 3 && qobject_cast<QPushButton *>(child)))
                    shown << child;
            }
            // A window with no control of the drawn kind falls back to the window itself.
            if (!shown.isEmpty())
                area = shown.at(pick(int(shown.size())));
        }
        // A window can have been resized to nothing; there is no pixel to pick then, and pick()
        // needs a count above zero.
        if (area->width() <= 0 || area->height() <= 0)
            return false;
        // Drawn within the area, then given in the window's coordinates: in a button 80 wide whose
        // left edge is at 200, a draw of 79 gives x = 279, its last column.
        point = area->mapTo(window, QPoint(pick(area->width()), pick(area->height())));
        return true;
    }

    // What the mouse reaches at a point of a window: its topmost control there, or the window.
    static QWidget *topmostAt(QWidget *window, const QPoint &point)
    {
        QWidget *control = window->childAt(point);
        return control ? control : window;
    }

    QString click()
    {
        QWidget *window = nullptr;
        QPoint point;
        if (!randomPoint(window, point))
            return QStringLiteral("click: no window");
        // The control the point was drawn from may be covered there by another. QTest sends the
        // event to the widget it is handed, so the one on top is looked up first and the position
        // is mapped into it.
        QWidget *target = topmostAt(window, point);
        const QPoint at = target->mapFrom(window, point);
        // bounded(8) is zero once in eight, which gives the right button; the other seven give the
        // left.
        const Qt::MouseButton button = m_random.bounded(8) ? Qt::LeftButton : Qt::RightButton;
        const bool twice = m_random.bounded(10) == 0;
        // Put into words before the click, because the click may delete the target.
        const QString what = QStringLiteral("%1 %2 on %3 at %4,%5")
                                 .arg(twice ? "double-click" : "click")
                                 .arg(button == Qt::LeftButton ? "left" : "right", describe(target))
                                 .arg(at.x())
                                 .arg(at.y());
        if (twice)
            QTest::mouseDClick(target, button, {}, at);
        else
            QTest::mouseClick(target, button, {}, at);
        return what;
    }

    QString drag()
    {
        QWidget *window = nullptr;
        QPoint from;
        if (!randomPoint(window, from))
            return QStringLiteral("drag: no window");
        // The end point is anywhere in the window, not just on the control pressed. At least 1
        // goes to pick(), even for a window without width or height.
        const QPoint to(pick(qMax(1, window->width())), pick(qMax(1, window->height())));
        // The press or the move may delete the control, so the pointer is a guarded one and is
        // tested again before each further event. The move and the release go to the control that
        // was pressed, as Qt does while a button is down, even where the end point lies outside
        // it.
        QPointer<QWidget> target = topmostAt(window, from);
        QTest::mousePress(target, Qt::LeftButton, {}, target->mapFrom(window, from));
        if (target)
            QTest::mouseMove(target, target->mapFrom(window, to));
        if (target)
            QTest::mouseRelease(target, Qt::LeftButton, {}, target->mapFrom(window, to));
        // Described after the events: a control that did not survive them reads "nothing" in the
        // log.
        return QStringLiteral("drag on %1 from %2,%3 to %4,%5")
            .arg(describe(target))
            .arg(from.x())
            .arg(from.y())
            .arg(to.x())
            .arg(to.y());
    }

    QString key()
    {
        struct Key
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers;
            const char *name;
        };
        // Beside the usual navigation keys, the table holds combinations that act on windows:
        // Ctrl+Tab and Ctrl+F4 are how an MDI area switches and closes its children. The name is
        // only for the log.
        static const Key keys[] = {
            {Qt::Key_Tab, {}, "Tab"},
            {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"},
            {Qt::Key_Left, {}, "Left"},
            {Qt::Key_Right, {}, "Right"},
            {Qt::Key_Up, {}, "Up"},
            {Qt::Key_Down, {}, "Down"},
            {Qt::Key_Space, {}, "Space"},
            {Qt::Key_Return, {}, "Enter"},
            {Qt::Key_Enter, Qt::KeypadModifier, "keypad Enter"},
            {Qt::Key_Escape, {}, "Escape"},
            {Qt::Key_Home, {}, "Home"},
            {Qt::Key_End, {}, "End"},
            {Qt::Key_Backspace, {}, "Backspace"},
            {Qt::Key_Delete, {}, "Delete"},
            {Qt::Key_A, Qt::AltModifier, "Alt+A"},
            {Qt::Key_Tab, Qt::ControlModifier, "Ctrl+Tab"},
            {Qt::Key_F4, Qt::ControlModifier, "Ctrl+F4"},
        };
        const QList<QWidget *> windows = visibleWindows();
        // Keys go where the focus is. With no focus widget, a random visible window gets them, and
        // only then is a number drawn for it.
        QWidget *target = QApplication::focusWidget();
        if (!target && !windows.isEmpty())
            target = windows.at(pick(int(windows.size())));
        if (!target)
            return QStringLiteral("key: no window");
        const QString where = describe(target);
        // One key in three is a plain letter from a to z; the others come evenly from the table.
        // `where` is already fixed above, since the key may close the window it goes to.
        if (m_random.bounded(3) == 0) {
            const char letter = char('a' + pick(26));
            QTest::keyClick(target, letter);
            return QStringLiteral("key '%1' to %2").arg(QLatin1Char(letter)).arg(where);
        }
        const Key &key = keys[pick(int(std::size(keys)))];
        QTest::keyClick(target, key.key, key.modifiers);
        return QStringLiteral("key %1 to %2").arg(QLatin1String(key.name), where);
    }

    QSize randomSize()
    {
        // Four equally likely ranges: 0 to 2 pixels, which includes an empty size, then below 120,
        // then up to 1599 by 1199, and up to 4999 each way. The braces make the width the first
        // draw and the height the second, so a seed gives the same size each time.
        switch (pick(4)) {
        case 0:
            return {pick(3), pick(3)};
        case 1:
            return {pick(120), pick(120)};
        case 2:
            return {pick(1600), pick(1200)};
        default:
            return {pick(5000), pick(5000)};
        }
    }

    QString resizeFrame()
    {
        app::Program &w = *m_program.program;
        // A minimized window still counts as visible in Qt, so a minimized frame passes this test
        // and can be restored or maximized by a later event.
        if (!w.peek("MDIForm1") || !w.frame().isVisible())
            return QStringLiteral("resize: no frame");
        QWidget *frame = w.frame().container();
        switch (pick(4)) {
        case 0:
            frame->showMinimized();
            return QStringLiteral("minimize the frame");
        case 1:
            frame->showMaximized();
            return QStringLiteral("maximize the frame");
        case 2:
            frame->showNormal();
            return QStringLiteral("restore the frame");
        default: {
            const QSize size = randomSize();
            frame->resize(size);
            return QStringLiteral("resize the frame to ") + describe(size);
        }
        }
    }

    // Minimize, maximize, restore or resize a child window, as its title bar and edges allow.
    QString changeChildState()
    {
        const QList<QMdiSubWindow *> children = visibleChildren();
        if (children.isEmpty())
            return QStringLiteral("child state: no child");
        QMdiSubWindow *child = children.at(pick(int(children.size())));
        const QString name = describe(child);
        const Qt::WindowFlags flags = child->windowFlags();
        // Equal minimum and maximum sizes mean a fixed window. A user could not drag its edges, so
        // the resize below is refused for it.
        const bool sizable = child->minimumSize() != child->maximumSize();
        switch (pick(4)) {
        case 0:
            // showMinimized() would work from code whatever the title bar offers. The hint is
            // tested so that only what a user could do is done; the same goes for maximizing.
            if (!(flags & Qt::WindowMinimizeButtonHint))
                return QStringLiteral("minimize: %1 cannot").arg(name);
            child->showMinimized();
            return QStringLiteral("minimize ") + name;
        case 1:
            if (!(flags & Qt::WindowMaximizeButtonHint))
                return QStringLiteral("maximize: %1 cannot").arg(name);
            child->showMaximized();
            return QStringLiteral("maximize ") + name;
        case 2:
            child->showNormal();
            return QStringLiteral("restore ") + name;
        default: {
            if (!sizable)
                return QStringLiteral("resize: %1 is fixed").arg(name);
            const QSize size = randomSize();
            child->resize(size);
            return QStringLiteral("resize %1 to %2").arg(name, describe(size));
        }
        }
    }

    QString closeChild()
    {
        const QList<QMdiSubWindow *> children = visibleChildren();
        if (children.isEmpty())
            return QStringLiteral("close: no child");
        QMdiSubWindow *child = children.at(pick(int(children.size())));
        // Taken before close(), which may delete the child.
        const QString name = describe(child);
        child->close();
        return QStringLiteral("close ") + name;
    }

    QString finishLoading()
    {
        // Null until the factory has made a control, and again once that control is destroyed.
        // Completing is left out unless a load is under way.
        if (!m_browser || !m_browser->busy)
            return QStringLiteral("finish loading: nothing loads");
        m_browser->complete(QStringLiteral("Hollowbrook Gift Store"));
        return QStringLiteral("the page finishes loading");
    }

    ProgramFixture &m_program;
    // The only source of chance in a run, started from the seed.
    QRandomGenerator m_random;
    // The control made last; a newer one replaces it here.
    QPointer<ScriptedBrowser> m_browser;
};
} // namespace

// Runs a RandomUser against a fresh program for each seed and checks the program after every
// event. Each seed is a data row of its own, so a fault ends that seed's run and the other seeds
// still run.
class TestFuzz : public QObject
{
    Q_OBJECT

private slots:
    void randomUser_data()
    {
        QTest::addColumn<quint32>("seed");
        bool single = false;
        const int only = qEnvironmentVariableIntValue("ROSEQUILL_FUZZ_SEED", &single);
        // A single seed wins over ROSEQUILL_FUZZ_SEEDS. A value that is not a number leaves
        // `single` false, and the count below applies.
        if (single) {
            QTest::addRow("seed %d", only) << quint32(only);
            return;
        }
        const int seeds = environmentNumber("ROSEQUILL_FUZZ_SEEDS", kDefaultSeeds);
        for (int seed = 1; seed <= seeds; ++seed)
            QTest::addRow("seed %d", seed) << quint32(seed);
    }

    void randomUser()
    {
        QFETCH(quint32, seed);
        const int events = environmentNumber("ROSEQUILL_FUZZ_EVENTS", kDefaultEvents);
        const bool printEvents = qEnvironmentVariableIsSet("ROSEQUILL_FUZZ_LOG");
        ProgramFixture program;
        QtMessageRecorder messages;
        app::Program &w = *program.program;
        program.start();
        RandomUser user(program, seed);
        HiddenWindows hidden;
        QStringList log;

        // One turn more than `events`: with 150, turns 0 to 149 are random and turn 150 closes
        // what holds the program open.
        for (int event = 0; event <= events; ++event) {
            // Taken before the event, because the event itself may ask for the result and unload
            // the pages; afterwards there might be no selection left to compare the score with.
            const QList<int> firstPage = selection(w, "Form2");
            const QList<int> secondPage = selection(w, "Form3");
            const int resultLoads = w.peek("Form4") ? w.result().loadCount() : 0;

            log << QStringLiteral("%1: %2").arg(event).arg(event < events ? user.act()
                                                                          : user.closeLast());
            if (printEvents)
                std::fprintf(stderr, "seed %u %s\n", seed, qPrintable(log.last()));
            // processEvents() does not deliver deleteLater() requests made outside a running event
            // loop, as they are here. They are sent by hand, so that widgets are really gone
            // before the checks and a fault in their deletion belongs to this event.
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

            QString fault = check(w, program, messages, firstPage, secondPage, resultLoads);
            // The checks of the moment come first; the record of hidden windows is brought up to
            // date only when they found nothing, as a fault ends the run anyway.
            if (fault.isEmpty())
                fault = hidden.update(w);
            if (!fault.isEmpty()) {
                // The replay line repeats the full number of events, so that the closing comes at
                // the same turn as before. The log is cut to its last 25 entries: a fault at event
                // 40 lists events 16 to 40, one at event 10 lists them all.
                const QString replay =
                    QStringLiteral("seed %1, event %2: %3\nreplay: ROSEQUILL_FUZZ_SEED=%1 "
                                   "ROSEQUILL_FUZZ_EVENTS=%4\nevents:\n%5")
                        .arg(seed)
                        .arg(event)
                        .arg(fault)
                        .arg(events)
                        .arg(log.mid(qMax(0, int(log.size()) - 25)).join('\n'));
                QFAIL(qPrintable(replay));
            }
        }
        QCOMPARE(visibleTopLevels(), 0); // the program would end here
    }

private:
    static QString check(app::Program &w, ProgramFixture &program, QtMessageRecorder &messages,
                         const QList<int> &firstPage, const QList<int> &secondPage, int resultLoads)
    {
        // Run-time errors come before everything else, as the state checked further down may be
        // wrong just because of one.
        if (!program.reports.isEmpty())
            return QStringLiteral("run-time error: ") + program.reports.first().message();
        const QStringList warnings = messages.take();
        if (!warnings.isEmpty())
            return QStringLiteral("Qt warning: ") + warnings.join(" | ");
        for (const auto &[page, name] : {std::pair{1, "Form2"}, std::pair{2, "Form3"}}) {
            // A page that is not loaded gives an empty list, which passes.
            const QList<int> selected = selection(w, name);
            for (int question = 0; question < shape::questionsOn(page); ++question) {
                const int number = quiz::question(page, question).number;
                // Counts the selected answers that belong to this question. Answers carry the
                // question's number, not its index on the page, so the number is looked up first.
                // Two selected answers with the same number give 2 and a fault; none selected is
                // fine.
                const auto inQuestion = std::count_if(selected.begin(), selected.end(), [&](int i) {
                    return quiz::answer(page, i).question == number;
                });
                if (inQuestion > 1) {
                    return QStringLiteral("%1 question %2 has %3 answers selected")
                        .arg(name)
                        .arg(question)
                        .arg(inQuestion);
                }
            }
        }
        // The browser window is looked at only if peek() finds it, and its address list may hold
        // one entry at most.
        const QComboBox *box = w.peek("frmBrowser") ? w.browser().addressBox() : nullptr;
        if (box && box->count() > 1)
            return QStringLiteral("the address list holds %1 entries").arg(box->count());
        // A changed load count means that this very event loaded the result window, so the
        // selections taken just before it are the ones it must have scored. In later events the
        // count stands still and the score is not compared again.
        if (w.peek("Form4") && w.result().loadCount() != resultLoads && w.result().isLoaded()) {
            const QString expected = QString::number(points(firstPage, secondPage));
            const QString shown = w.result().scoreLabel()->text();
            if (shown != expected) {
                return QStringLiteral("result shows %1, the selections were worth %2")
                    .arg(shown, expected);
            }
        }
        return {};
    }
};

ROSEQUILL_TEST_MAIN(TestFuzz)
#include "tst_fuzz.moc"
