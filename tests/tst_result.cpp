// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The result window: its layout and legend, and the score and rating it shows after the quiz.
#include "support/answersets.h"
#include "support/fixture.h"
#include "support/geometry.h"
#include "support/guardedtest.h"

#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "windowkit/controls.h"
#include "windowkit/fonts.h"
#include "windowkit/line.h"

#include <QAccessible>
#include <QLabel>
#include <QMdiSubWindow>

namespace {
// Records the two result labels when the window first shows.
class ShowRecorder : public QObject
{
public:
    // The window is kept by reference, so it must outlive the recorder. Constructing one installs
    // nothing; the caller puts it on the window's container as an event filter.
    explicit ShowRecorder(forms::ResultWindow &window) : m_window(window) {}
    // Empty until the first Show event, then the score text followed by the rating text.
    QStringList seen;

protected:
    // A filter runs before the watched widget handles the event, so the texts are those in place
    // at the moment of showing. Once two entries are stored the list is no longer empty, and later
    // Show events leave it alone. Returning false lets the event go on to the container.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show && seen.isEmpty())
            seen << m_window.scoreLabel()->text() << m_window.ratingLabel()->text();
        return false;
    }

private:
    forms::ResultWindow &m_window;
};

} // namespace

// Each test function, and each data row of one, gets a program of its own: init() builds the
// fixture, walkTo() drives it to the wanted state, and cleanup() takes it down. Nothing a row
// answers, closes or loads carries over to the next.
class TestResult : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { windowkit::registerFontSubstitutes(); }

    void init() { m_program = std::make_unique<ProgramFixture>(); }

    // The order matters: the reports belong to the fixture and must be read before it is
    // destroyed, and top-level windows can only be counted as gone once it has been. A run-time
    // error reported during any test here therefore fails that test, even if its own checks
    // passed.
    void cleanup()
    {
        QVERIFY(m_program->reports.isEmpty());
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void answersGiveScoreAndRating_data() { addAnswerSetRows(); }

    void answersGiveScoreAndRating()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, total);
        QFETCH(QString, rating);
        QVERIFY(m_program->walkTo(State::Result, rows));
        app::Program &w = *m_program->program;
        QVERIFY(w.result().isVisible());
        QVERIFY(!w.firstPage().isVisible());
        QVERIFY(!w.secondPage().isVisible());
        QCOMPARE(w.firstPage().loadCount(), 1); // the pages the user filled in, not new ones
        QCOMPARE(w.secondPage().loadCount(), 1);
        QCOMPARE(w.result().scoreLabel()->text(), total);
        QCOMPARE(w.result().ratingLabel()->text(), rating);
        // Focus may settle only after further events are handled, so this keeps the event loop
        // turning until it matches or times out.
        QTRY_COMPARE(QApplication::focusWidget(), w.result().helpButton());
        // The button the window opens on tells a screen reader the result; nothing shows it.
        QAccessibleInterface *button =
            QAccessible::queryAccessibleInterface(w.result().helpButton());
        // For a total of 29 the description reads "Your Score: 29 You are a: Budding Cassonova".
        QCOMPARE(button->text(QAccessible::Description),
                 QStringLiteral("Your Score: %1 You are a: %2").arg(total, rating));
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("Emergency Valentine Help"));
        // Qt falls back to the tool tip when a widget has no accessible description. An empty tool
        // tip shows that the text above was set as a description in its own right and will not pop
        // up under the mouse.
        QCOMPARE(w.result().helpButton()->toolTip(), QString());
    }

    // Deliberate behaviour result-captions-filled.
    void storedCaptionsAreNeverSeen()
    {
        // Takes the label texts at two moments: in the load observer, and at the container's first
        // Show event. Scoring has to fall between the two for the stored captions to stay unseen.
        QStringList stored;
        std::unique_ptr<ShowRecorder> recorder;
        m_program->program->loadObserver = [&](windowkit::Window &window) {
            // The observer hears of every window loaded on the walk; this name check is what makes
            // the cast below valid.
            if (window.name() != "Form4")
                return;
            auto &result = static_cast<forms::ResultWindow &>(window);
            stored << result.scoreLabel()->text() << result.ratingLabel()->text();
            recorder = std::make_unique<ShowRecorder>(result);
            window.container()->installEventFilter(recorder.get());
        };
        // The first five answers go to the first page and the rest to the second. The totals
        // expected in these tests fit 3 points for answer 1, 2 for answer 2 and 1 for answer 3, so
        // this set gives 9 x 3 + 2 = 29.
        QVERIFY(m_program->walkTo(State::Result, {1, 1, 1, 1, 1, 1, 1, 1, 1, 2}));
        QCOMPARE(stored, QStringList({"Label5", "Label7"})); // as the window defines them
        QVERIFY(recorder);
        QCOMPARE(recorder->seen, QStringList({"29", "Budding Cassonova"}));
        // The recorder is a local and dies when this function returns, while the window lives on
        // until cleanup().
        m_program->program->result().container()->removeEventFilter(recorder.get());
    }

    void aPageNeverCreatedIsLoadedHiddenAndAddsNothing()
    {
        app::Program &w = *m_program->program;
        QVERIFY(m_program->walkTo(State::FirstPage));
        answerPage(w.firstPage(), {1, 1, 1, 1, 1});
        // peek() looks a window up without creating it, so it can prove that Form3 did not exist
        // before the result was shown.
        QCOMPARE(w.peek("Form3"), nullptr);
        // Showing the result straight from the first page skips the step that would have created
        // Form3, leaving that to the scoring. Only the first page counts: 5 x 3 = 15.
        m_program->run().runHandler([&] { w.result().show(); });
        QVERIFY(w.peek("Form3"));
        QVERIFY(w.secondPage().isLoaded());
        QVERIFY(!w.secondPage().isVisible());
        QCOMPARE(selectedAnswers(w.secondPage()), QList<int>());
        QCOMPARE(w.result().scoreLabel()->text(), QStringLiteral("15"));
        QCOMPARE(w.result().ratingLabel()->text(), QStringLiteral("Average Schlupp"));
        // The page loaded out of sight keeps no keyboard focus.
        QTRY_COMPARE(QApplication::focusWidget(), w.result().helpButton());
    }

    // Both pages are answered before the first is closed. Had its answers survived, the total
    // would be 15 + 9 = 24 and the rating a different one; the expected 9 is the second page
    // alone, 4 x 2 + 1.
    void aPageClosedByTheUserIsLoadedAfreshAndAddsNothing()
    {
        app::Program &w = *m_program->program;
        QVERIFY(m_program->walkTo(State::SecondPage, {1, 1, 1, 1, 1}));
        answerPage(w.secondPage(), {2, 2, 2, 2, 3});
        w.firstPage().subWindow()->close(); // the only way a page loses its answers
        QTRY_VERIFY(!w.firstPage().isLoaded());
        // No answers are passed here, so the ones already given on the second page stand.
        QVERIFY(m_program->walkTo(State::Result));
        // The first load was the user's page, the second came from scoring after the close.
        QCOMPARE(w.firstPage().loadCount(), 2);
        QVERIFY(!w.firstPage().isVisible());
        QCOMPARE(w.result().scoreLabel()->text(), QStringLiteral("9"));
        QCOMPARE(w.result().ratingLabel()->text(), QStringLiteral("Potential Dufus"));
    }

    void windowFont()
    {
        QVERIFY(m_program->walkTo(State::Result));
        const QFont font = m_program->program->result().client()->font();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSizeF(), 18.0);
        QCOMPARE(font.weight(), QFont::Bold);
        QVERIFY(font.italic());
        // A null QString compares equal to an empty one, so this only asks for a blank title.
        QCOMPARE(m_program->program->result().caption(), QString());
    }

    // Positions and sizes are in twips relative to the client area, and controls() converts them
    // with px().
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<qreal>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("caption"); // after scoring nothing
        QTest::newRow("Command1") << "Command1" << QRect(2520, 5640, 3015, 735) << 12.0 << false
                                  << false << "Emergency Valentine Help";
        QTest::newRow("Label8")
            << "Label8" << QRect(600, 4920, 8295, 615) << 12.0 << false << false
            << "No matter how you scored, we could all use a little help in the romance "
               "department this Valentine's Day. Click here for assistance.";
        QTest::newRow("Label7") << "Label7" << QRect(1080, 3960, 3135, 735) << 18.0 << true << true
                                << "ROYAL DUFUS";
        QTest::newRow("Label6") << "Label6" << QRect(120, 3960, 2295, 375) << 8.25 << false << false
                                << "You are a:";
        QTest::newRow("Label5") << "Label5" << QRect(4080, 120, 1695, 495) << 18.0 << true << false
                                << "0";
        QTest::newRow("Label4") << "Label4" << QRect(2880, 120, 3015, 495) << 8.25 << false << false
                                << "Your Score:";
        QTest::newRow("Label3") << "Label3" << QRect(120, 360, 1335, 255) << 8.25 << false << false
                                << "Scoring:";
        // Range and description of a legend row share a top. The last row's description spans 3600
        // to 4095, so it reaches under Line1 at 3840 and under Label6 and Label7 at 3960; the
        // stacking and overlap tests rest on this.
        const int tops[5] = {840, 1680, 2400, 3000, 3600};
        const char *ranges[5] = {"30 --", "20-29", "10-19", "1-9", "0"};
        const char *descriptions[5] = {
            "You are perfect! Even Cassanova would be jealous of your romance skills. (please "
            "send me your name and telephone number.)",
            "You are a budding Cassanova who is very close to perfection. Keep working on your "
            "skills and you will make someone (me) happy someday.",
            "You are an average schlupp who hasn't yet realized thier full romance potential yet. "
            "Get to work!",
            "You are a Duffus with some potential. Not all is lost, remedial training is in "
            "order.",
            "You are a Royal Duffus. Give it up and find a hobby."};
        for (int i = 0; i < 5; ++i) {
            QTest::addRow("Label2(%d)", i)
                << windowkit::arrayElementName("Label2", i) << QRect(120, tops[i], 495, 375) << 8.25
                << false << false << QString::fromLatin1(ranges[i]);
            QTest::addRow("Label1(%d)", i)
                << windowkit::arrayElementName("Label1", i) << QRect(720, tops[i], 6855, 495)
                << 8.25 << false << false << QString::fromLatin1(descriptions[i]);
        }
    }

    // Walks without answers, so the score and rating captions are those of a total of 0.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(qreal, points);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, caption);
        QVERIFY(m_program->walkTo(State::Result));
        QWidget *client = m_program->program->result().client();
        auto *control = client->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->parentWidget(), client);
        QCOMPARE(control->geometry(), px(twips));
        const QFont font = control->font();
        QCOMPARE(font.family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.weight(), bold ? QFont::Bold : QFont::Normal);
        QCOMPARE(font.italic(), italic);
        QCOMPARE(font.underline(), false);
        // A row must name either a label or a button, because whatever is not a QLabel is taken to
        // be a button below.
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), caption);
            QVERIFY(label->wordWrap());
        } else {
            QCOMPARE(qobject_cast<QAbstractButton *>(control)->text(), caption);
        }
    }

    void stackingOrder()
    {
        QVERIFY(m_program->walkTo(State::Result));
        QStringList frontToBack;
        // Qt keeps sibling widgets in stacking order with the topmost last, so prepending turns
        // the list front to back. Children that are not widgets have no place in the stack and are
        // skipped.
        for (QObject *child : m_program->program->result().client()->children()) {
            if (child->isWidgetType())
                frontToBack.prepend(child->objectName());
        }
        QCOMPARE(frontToBack,
                 QStringList({"Command1", "Label8", "Label7", "Label6", "Label5", "Label4",
                              "Label3", "Line2", "Line1", "Label2(4)", "Label1(4)", "Label2(3)",
                              "Label1(3)", "Label2(2)", "Label1(2)", "Label2(1)", "Label1(1)",
                              "Label2(0)", "Label1(0)"}));
    }

    // Each point lies inside both named controls. For example, (800, 4000) is within Label6 and
    // Label1(4) but left of Label7, which starts at 1080.
    void overlapsShowTheFrontControl_data()
    {
        QTest::addColumn<QPoint>("twips");
        QTest::addColumn<QString>("front");
        QTest::newRow("Label5 over Label4") << QPoint(4200, 300) << "Label5";
        QTest::newRow("Label7 over Label6") << QPoint(1500, 4100) << "Label7";
        QTest::newRow("Label6 over Label1(4)") << QPoint(800, 4000) << "Label6";
        QTest::newRow("Label7 over Label1(4)") << QPoint(2000, 4000) << "Label7";
    }

    void overlapsShowTheFrontControl()
    {
        QFETCH(QPoint, twips);
        QFETCH(QString, front);
        QVERIFY(m_program->walkTo(State::Result));
        QWidget *at = m_program->program->result().client()->childAt(px(twips));
        QVERIFY(at);
        QCOMPARE(at->objectName(), front);
    }

    // Deliberate behaviour controls-cut-at-edge.
    void linesRunAcrossAndAreCutAtTheEdge_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("overLabel"); // an x where the line crosses an opaque label
        QTest::newRow("Line2") << "Line2" << 720 << 3000;
        // The point (3000, 3840) is inside Label1(4), so the line shows there only if it is
        // stacked in front of that label.
        QTest::newRow("Line1 across the last legend row") << "Line1" << 3840 << 3000;
    }

    void linesRunAcrossAndAreCutAtTheEdge()
    {
        QFETCH(QString, name);
        QFETCH(int, y);
        QFETCH(int, overLabel);
        QVERIFY(m_program->walkTo(State::Result));
        QWidget *client = m_program->program->result().client();
        auto *line = client->findChild<windowkit::Line *>(name);
        QVERIFY(line);
        QCOMPARE(line->from(), QPoint(0, px(y)));
        QCOMPARE(line->to(), px(8280, y));
        // right() is the last column inside the rectangle, so equality already means one pixel
        // beyond the client. The line ends at 8280 twips and the client at 7980.
        QVERIFY(line->geometry().right() >= client->width()); // reaches past the client edge
        QCOMPARE(line->focusPolicy(), Qt::NoFocus);

        // grab() paints the client with its children, clipped to its own size, which makes the
        // last image column the place where the line is cut.
        const QImage image = client->grab().toImage();
        QCOMPARE(image.width(), px(7980));
        for (int x : {0, px(overLabel), image.width() - 1})
            QVERIFY2(qGray(image.pixel(x, px(y))) < 100, qPrintable(QString::number(x)));
        QVERIFY(qGray(image.pixel(px(overLabel), px(y) + 2)) > 150); // thin: one pixel
    }

    // Label8 starts at 600 and is 8295 wide, so it ends at 8895 twips, past the client's 7980.
    void closingNoteIsCutAtTheEdge()
    {
        QVERIFY(m_program->walkTo(State::Result));
        QWidget *client = m_program->program->result().client();
        auto *note = client->findChild<QLabel *>("Label8");
        QVERIFY(note->geometry().right() >= client->width());
        QCOMPARE(client->size(), px(QSize(7980, 6750)));
    }

    void clickingTheClosingNoteDoesNothing()
    {
        QVERIFY(m_program->walkTo(State::Result));
        forms::ResultWindow &result = m_program->program->result();
        QWidget *client = result.client();
        // clickAt() returns the widget it hit, which lets the next check prove that the click
        // landed on the note and not on a control over it.
        QWidget *hit = clickAt(client, client->findChild<QLabel *>("Label8")->geometry().center());
        QCOMPARE(hit->objectName(), QStringLiteral("Label8"));
        QVERIFY(result.isVisible());
        QCOMPARE(m_program->program->peek("frmBrowser"), nullptr);
    }

    // Ten first answers total 30, the top of the legend, while controls() checks the same captions
    // at 0.
    void legendIsTheSameWhateverTheScore()
    {
        QVERIFY(m_program->walkTo(State::Result, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
        QWidget *client = m_program->program->result().client();
        QStringList ranges;
        for (int i = 0; i < 5; ++i)
            ranges << client->findChild<QLabel *>(windowkit::arrayElementName("Label2", i))->text();
        QCOMPARE(ranges, QStringList({"30 --", "20-29", "10-19", "1-9", "0"}));
    }

private:
    // Holds a fixture only between init() and cleanup().
    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestResult)
#include "tst_result.moc"
