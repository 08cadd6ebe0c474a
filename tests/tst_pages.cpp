// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The question pages: attributes, layout, texts, tab order, and how the answers respond.
#include "support/answersets.h"
#include "support/fixture.h"
#include "support/geometry.h"
#include "support/guardedtest.h"
#include "support/quizshape.h"

#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "quiz/quiztable.h"
#include "windowkit/commandbutton.h"
#include "windowkit/controls.h"
#include "windowkit/fonts.h"
#include "windowkit/optionbutton.h"
#include "windowkit/runtimeerror.h"

#include <QAccessible>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>

#include <algorithm>

namespace {
// What differs between the pages, written out as the window definitions give it.
struct PageDefinition
{
    // Shared by the labels and the groups of a page, in twips from the left of the client area.
    int left;
    QList<int> labelTops; // a question a Top, Label1(0) first
    QList<int> frameTops;
    // Relative to the page's last group, which is the button's parent, and not to the client area.
    QRect button;
    QString caption;
};

// Indexed by page number minus one. Positions are in twips, fifteen to a pixel, so a row 375 twips
// high is 25 pixels. Labels are 495 twips high but the group below starts sooner: Label1(0) of the
// first page ends at 240 + 495 = 735 while its group starts at 480, an overlap of 255 twips. The
// overlap tests below depend on these differences.
const PageDefinition kPages[2] = {
    {120,
     {240, 2280, 4560, 6720, 8880},
     {480, 2760, 4920, 7080, 9240},
     {6240, 240, 1215, 495},
     "Next"},
    {0,
     {0, 2040, 4320, 6480, 8640},
     {240, 2520, 4680, 6840, 9000},
     {6000, 240, 1455, 495},
     "Finish - Tabulate Score"},
};

// True for an icon that yields a picture whose pixels are all fully transparent. An icon that
// yields no picture gives false, so a window passes as blank when a transparent icon is really
// there.
bool isBlank(const QIcon &icon)
{
    // One fixed format with an alpha channel, so that the alpha test below reads the same whatever
    // format the pixmap came in.
    const QImage image = icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull())
        return false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
        }
    }
    return true;
}

// Pixels clearly darker than the background: drawn text.
int inkIn(const QImage &image, const QRect &area)
{
    // The area must lie inside the image. QRect's bottom() and right() are the last row and column
    // inside the rectangle, hence the inclusive loops. Each comparison adds 1 for a gray value
    // below 128 and 0 otherwise.
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ink += qGray(image.pixel(x, y)) < 128;
    }
    return ink;
}
} // namespace

// Qt Test runs init() and cleanup() around each data row, so a row starts with a new program on
// its first page and no answer carries over from the row before. Tests reach a page through
// open(), which walks on to the second page when that one is asked for.
class TestPages : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, ahead of the first init(), so the substitutes are registered before a program
    // with its windows is built.
    void initTestCase() { windowkit::registerFontSubstitutes(); }

    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        QVERIFY(m_program->walkTo(State::FirstPage));
    }

    void cleanup()
    {
        // The order matters: the reports belong to the fixture and must be read before reset()
        // destroys it, and the count of top-level windows can be zero once the program is gone.
        QVERIFY(m_program->reports.isEmpty());
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void pageAttributes_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("heart");
        // The first page has a caption and no icon, the second an icon and an empty caption, so
        // the two rows cover both cases of either attribute.
        QTest::newRow("Form2") << 1 << "Form2" << false;
        QTest::newRow("Form3") << 2 << "" << true;
    }

    void pageAttributes()
    {
        QFETCH(int, page);
        QFETCH(QString, caption);
        QFETCH(bool, heart);
        forms::QuestionPage &p = open(page);
        QMdiSubWindow *sub = p.subWindow();
        QCOMPARE(sub->windowTitle(), caption);
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(sub->minimumSize(), sub->maximumSize());
        QVERIFY(
            !(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        // Without an icon of its own the title bar shows no picture at all, not Qt's logo
        // (deliberate behaviour blank-child-icon).
        QCOMPARE(isBlank(sub->windowIcon()), !heart);
    }

    // The answer buttons' indexes do not follow their rows (deliberate behaviour answer-indexes).
    void geometry_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twips");
        for (int page = 1; page <= shape::pages(); ++page) {
            const PageDefinition &d = kPages[page - 1];
            const QString client = page == 1 ? "Form2" : "Form3";
            // A count that differs ends the data function here, before the loop below could read
            // labelTops past its end.
            QCOMPARE(d.labelTops.size(), shape::questionsOn(page));
            for (int k = 0; k < shape::questionsOn(page); ++k) {
                QTest::addRow("page %d Label1(%d)", page, k)
                    << page << windowkit::arrayElementName("Label1", k) << client
                    << QRect(d.left, d.labelTops[k], 7575, 495);
                QTest::addRow("page %d Frame1(%d)", page, k)
                    << page << windowkit::arrayElementName("Frame1", k) << client
                    << QRect(d.left, d.frameTops[k], 7815, 1695);
            }
            // Rows count from 1 and start 360 twips apart but are 375 high, so neighbours share 15
            // twips, one pixel. Row 1 covers 120 to 495 and row 4 covers 1200 to 1575, inside the
            // group's 1695. The index is turned into a row first, because the two orders differ.
            for (int index = 0; index < shape::answersOn(page); ++index) {
                QTest::addRow("page %d Option1(%d)", page, index)
                    << page << windowkit::arrayElementName("Option1", index)
                    << windowkit::arrayElementName("Frame1", shape::questionOfIndex(page, index))
                    << QRect(120, 120 + 360 * (rowOfIndex(index) - 1), 7575, 375);
            }
            // The container is the last group, so the button's rectangle counts from that group's
            // corner, like those of the answers beside it.
            QTest::addRow("page %d Command1", page)
                << page << "Command1"
                << windowkit::arrayElementName("Frame1", shape::questionsOn(page) - 1) << d.button;
        }
    }

    void geometry()
    {
        QFETCH(int, page);
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, twips);
        QWidget *client = open(page).client();
        // findChild searches the whole tree under the client area, so it finds answers inside
        // their groups as well as labels directly on the page.
        const auto *control = client->findChild<QWidget *>(name);
        QVERIFY(control);
        // geometry() is relative to the parent, so the rectangle compared next means something
        // once the parent is known to be the right one.
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(control->geometry(), px(twips));
        QVERIFY(control->isVisible());
    }

    // A label and a group a question, a button an answer, and the page's own button: nothing
    // else (31 controls a page of five questions).
    void everyPageHasItsControls_data() { addPageRows(); }

    void everyPageHasItsControls()
    {
        QFETCH(int, page);
        QWidget *client = open(page).client();
        const int questions = shape::questionsOn(page);
        // The search is recursive: five labels, five groups, twenty answers and the button make 2
        // * 5 + 20 + 1 = 31. A helper widget added inside a control would be counted too and fail
        // here.
        QCOMPARE(client->findChildren<QWidget *>().size(),
                 2 * questions + shape::answersOn(page) + 1);
        QCOMPARE(client->findChildren<QLabel *>().size(), questions);
        QCOMPARE(client->findChildren<QGroupBox *>().size(), questions);
        QCOMPARE(client->findChildren<windowkit::OptionButton *>().size(), shape::answersOn(page));
    }

    void textsComeFromTheTable_data() { addPageRows(); }

    void textsComeFromTheTable()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = open(page);
        for (int k = 0; k < shape::questionsOn(page); ++k) {
            const QString question = QString::fromLatin1(quiz::question(page, k).text);
            QCOMPARE(p.questionLabel(k)->text(), question);
            QGroupBox *frame = p.answerGroup(k);
            // The question stands in the label, so the group itself shows no title. Its accessible
            // name therefore cannot come from a title and is checked separately.
            QCOMPARE(frame->title(), QString());
            // A screen reader names each group by its question.
            QCOMPARE(QAccessible::queryAccessibleInterface(frame)->text(QAccessible::Name),
                     question);
        }
        for (int index = 0; index < shape::answersOn(page); ++index) {
            const QString caption = QString::fromLatin1(quiz::answer(page, index).caption);
            QCOMPARE(p.answerButton(index)->text(), caption);
            QCOMPARE(QAccessible::queryAccessibleInterface(p.answerButton(index))
                         ->text(QAccessible::Name),
                     caption);
        }
        QCOMPARE(p.doneButton()->text(), kPages[page - 1].caption);
    }

    // Literal texts, one of them with quotation marks. The table test compares a page with the
    // same table that supplies the expected text, so a mistake in the table would pass there but
    // not here.
    void textsAsWritten()
    {
        QCOMPARE(open(1).questionLabel(4)->text(),
                 QStringLiteral("5. Is your favorite romantic movie..."));
        QCOMPARE(open(1).answerButton(13)->text(), QStringLiteral("Well endowed."));
        QCOMPARE(open(2).answerButton(18)->text(), QStringLiteral("\"Only time will tell\""));
        QCOMPARE(open(2).answerButton(5)->text(),
                 QStringLiteral("Nothing, he/she forgot to remind me."));
    }

    // Deliberate behaviour overlapping-rows.
    void groupsLieAboveLabelsAndButtonAboveRows_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QPoint>("twips"); // in the client area
        QTest::addColumn<QString>("topmost");
        // Label1(0) covers 240 to 735 and Frame1(0) starts at 480, so 520 lies in both and 300 in
        // the label alone. The group's first row starts 120 twips down, at 600, so the covered
        // points hit the bare group and not an answer. Likewise 4960 is 40 twips into Frame1(2),
        // which starts at 4920.
        QTest::newRow("page 1 covered part of Label1(0)") << 1 << QPoint(3000, 520) << "Frame1(0)";
        QTest::newRow("page 1 shown part of Label1(0)") << 1 << QPoint(3000, 300) << "Label1(0)";
        QTest::newRow("page 1 covered part of Label1(2)") << 1 << QPoint(3000, 4960) << "Frame1(2)";
        // On each page the last group covers the foot of its label, and the button in it lies
        // over its rows.
        for (int page = 1; page <= shape::pages(); ++page) {
            const PageDefinition &d = kPages[page - 1];
            const int last = shape::questionsOn(page) - 1;
            // 40 twips into the group is still over the label, which reaches 135 twips below the
            // group's top, and above the first row at 120.
            QTest::addRow("page %d covered part of its last label", page)
                << page << QPoint(3000, d.frameTops[last] + 40)
                << windowkit::arrayElementName("Frame1", last);
            // The button's centre is relative to the group, so the group's own position is added.
            // On the first page the centre is (6847, 487) in the group and (6967, 9727) in the
            // client area. At 487 the first two rows overlap, so an answer would be found there if
            // the button were not on top.
            QTest::addRow("page %d button over the last question's rows", page)
                << page
                << QPoint(d.left + d.button.center().x(), d.frameTops[last] + d.button.center().y())
                << "Command1";
        }
    }

    void groupsLieAboveLabelsAndButtonAboveRows()
    {
        QFETCH(int, page);
        QFETCH(QPoint, twips);
        QFETCH(QString, topmost);
        QWidget *client = open(page).client();
        // childAt() returns the innermost visible child at the point and follows the stacking
        // order, which makes it the measure of what lies on top. It is null where there is no
        // child.
        QWidget *at = client->childAt(px(twips));
        QVERIFY(at);
        QCOMPARE(at->objectName(), topmost);
    }

    void coveredPartOfALabelIsHidden()
    {
        // Question 6 runs onto a second line of its label, which the group below covers.
        forms::QuestionPage &p = open(2);
        QLabel *label = p.questionLabel(0);
        // Establishes that the text needs a second line; without one the check for missing ink
        // below would prove nothing.
        QVERIFY(label->heightForWidth(label->width()) > label->fontMetrics().lineSpacing());
        // grab() draws the client area with its children in their stacking order, so the group's
        // background paints over the label as it does on screen.
        const QImage image = p.client()->grab().toImage();
        // In pixels of the client area. The group starts at 240 / 15 = 16 and its first row 8
        // pixels lower, at 24, so rows 18 to 23 lie between the group's top edge and the first
        // answer.
        const QRect secondLine(3, 18, 45, 6); // inside Frame1(0), above its first row
        QVERIFY(p.answerGroup(0)->geometry().contains(secondLine));
        QCOMPARE(inkIn(image, secondLine), 0);
        QVERIFY(inkIn(image, QRect(3, 2, 45, 10)) > 20); // the first line shows
    }

    // The tab indexes as defined: the first question is visited in rows 1, 3, 4, 2 (deliberate
    // behaviour tab-order-as-defined).
    void firstFocusSelectsNothingAndTabFollowsTheTabIndexes_data() { addPageRows(); }

    void firstFocusSelectsNothingAndTabFollowsTheTabIndexes()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = open(page);
        // Focus arrives with window activation, which the event loop delivers, so the comparison
        // is retried until it holds.
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        QCOMPARE(selectedAnswers(p), QList<int>());

        // The first question in rows 1, 3, 4, 2, then every other answer by its index, the
        // button last, and round to the top.
        QStringList expected = {"Option1(2)", "Option1(3)", "Option1(1)"};
        // The first question's four answers are named above, so the loop starts at index 4 and
        // adds the other sixteen.
        for (int index = shape::rowsOf(page, 0); index < shape::answersOn(page); ++index)
            expected << windowkit::arrayElementName("Option1", index);
        // The last entry checks the wrap: with three, sixteen and two names the walk takes 21 Tab
        // presses and ends where it began.
        expected << "Command1" << "Option1(0)";
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            // The focused widget is looked up again for each key, since the previous Tab moved the
            // focus.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
        QCOMPARE(selectedAnswers(p), QList<int>()); // tabbing chooses nothing either
    }

    void answersOfAQuestionExcludeEachOther_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QList<QPoint>>("clicks"); // (question, row)
        QTest::addColumn<QList<int>>("rows");      // chosen row per question, 0 for none
        for (int page = 1; page <= 2; ++page) {
            QTest::addRow("page %d row 3 then row 1", page)
                << page << QList<QPoint>{{0, 3}, {0, 1}} << QList<int>{1, 0, 0, 0, 0};
            QTest::addRow("page %d one answer per question", page)
                << page << QList<QPoint>{{0, 2}, {1, 4}, {2, 1}, {3, 3}, {4, 2}}
                << QList<int>{2, 4, 1, 3, 2};
            // Question 1 gets row 2, then question 0 gets row 4 and row 3. The last click replaces
            // row 4 and leaves question 1 alone, hence the rows 3, 2, 0, 0, 0.
            QTest::addRow("page %d replacing leaves the other questions", page)
                << page << QList<QPoint>{{1, 2}, {0, 4}, {0, 3}} << QList<int>{3, 2, 0, 0, 0};
            QTest::addRow("page %d a chosen answer clicked again stays chosen", page)
                << page << QList<QPoint>{{2, 1}, {2, 1}} << QList<int>{0, 0, 1, 0, 0};
        }
    }

    void answersOfAQuestionExcludeEachOther()
    {
        QFETCH(int, page);
        QFETCH(QList<QPoint>, clicks);
        QFETCH(QList<int>, rows);
        forms::QuestionPage &p = open(page);
        for (const QPoint &click : clicks)
            ProgramFixture::click(p.answerButton(indexInRow(click.x(), click.y())));
        // The rows are turned into answer indexes, with 0 skipped as no choice. The lists are
        // compared position by position, so the expected one is put in ascending order of index.
        QList<int> expected;
        for (int k = 0; k < rows.size(); ++k) {
            if (rows[k])
                expected << indexInRow(k, rows[k]);
        }
        std::sort(expected.begin(), expected.end());
        QCOMPARE(selectedAnswers(p), expected);
    }

    // Deliberate behaviour whole-row-hit-area.
    void aClickAnywhereInARowSelectsIt_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("question");
        QTest::addColumn<QPoint>("twips"); // in the group
        QTest::addColumn<int>("selected");
        // The points are relative to the group. A row spans 120 to 7695 across, so x = 7600 is far
        // right of a short caption yet inside it, and y = 307 is the middle of row 1. The expected
        // index shows that rows and indexes differ: row 1 of this question is 15 and row 4, at y =
        // 1387, is 13.
        QTest::newRow("right of \"Sensitivity\"") << 1 << 3 << QPoint(7600, 307) << 15;
        QTest::newRow("right of \"Well endowed.\"") << 1 << 3 << QPoint(6000, 1387) << 13;
        QTest::newRow("right of \"Jabberlane\"") << 2 << 3 << QPoint(7600, 1387) << 13;
        QTest::newRow("right of \"Wow, cute.\"") << 2 << 2 << QPoint(4000, 1027) << 9;
        // Row 1 ends at 495 and row 2 starts at 480, so y = 470 is low enough for the second line
        // and still outside the shared strip.
        QTest::newRow("second line of a long answer") << 1 << 1 << QPoint(3000, 470) << 7;
        // The button covers 6240 to 7455 across and 240 to 735 down. These four points pass it
        // closely: x = 6150 is left of it, y = 150 is above it inside row 1, and y = 800 is below
        // it inside row 2, which ends at 855.
        QTest::newRow("page 1 row 1 left of the button") << 1 << 4 << QPoint(6150, 307) << 16;
        QTest::newRow("page 1 row 2 left of the button") << 1 << 4 << QPoint(6150, 667) << 19;
        QTest::newRow("page 1 row 1 above the button") << 1 << 4 << QPoint(6800, 150) << 16;
        QTest::newRow("page 1 row 2 below the button") << 1 << 4 << QPoint(6800, 800) << 19;
        // The second page's button starts further left, at 6000, so the points move to x = 5900.
        QTest::newRow("page 2 row 1 left of the button") << 2 << 4 << QPoint(5900, 307) << 16;
        QTest::newRow("page 2 row 2 left of the button") << 2 << 4 << QPoint(5900, 667) << 19;
    }

    void aClickAnywhereInARowSelectsIt()
    {
        QFETCH(int, page);
        QFETCH(int, question);
        QFETCH(QPoint, twips);
        QFETCH(int, selected);
        forms::QuestionPage &p = open(page);
        // The click goes to a position in the group and not to a known button, so the widget that
        // receives it depends on the stacking and the hit areas. A null result means that nothing
        // was hit.
        QVERIFY(clickAt(p.answerGroup(question), px(twips)));
        QCOMPARE(selectedAnswers(p), QList<int>{selected});
        QVERIFY(p.isVisible()); // the page's button was not hit
    }

    void aClickOnTheButtonChangesNoAnswer_data() { addPageRows(); }

    void aClickOnTheButtonChangesNoAnswer()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = open(page);
        const int last = shape::questionsOn(page) - 1;
        // Row 3 starts at 840, below the button's lower edge at 735, so this answer can be clicked
        // without touching the button.
        const int chosen = shape::indexInRow(page, last, 3);
        ProgramFixture::click(p.answerButton(chosen));
        QPushButton *button = p.doneButton();
        // The button is a child of the group, so its geometry is already in the coordinates that
        // the click needs. Rows 1 and 2 lie beneath this point and would take the click if the
        // button were lower in the stack.
        QWidget *hit = clickAt(p.answerGroup(last), button->geometry().center());
        QCOMPARE(hit, button);
        QVERIFY(!p.isVisible()); // the button's handler moved on
        QCOMPARE(selectedAnswers(p), QList<int>{chosen});
    }

    void captionsWrapInsideTheirRows_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("lines");
        // At the default font the long answers take two lines; none takes more.
        const QSet<QPair<int, int>> twoLines = {{1, 5}, {1, 7}};
        for (int page = 1; page <= shape::pages(); ++page) {
            for (int index = 0; index < shape::answersOn(page); ++index) {
                QTest::addRow("page %d Option1(%d)", page, index)
                    << page << index << (twoLines.contains({page, index}) ? 2 : 1);
            }
        }
    }

    void captionsWrapInsideTheirRows()
    {
        QFETCH(int, page);
        QFETCH(int, index);
        QFETCH(int, lines);
        windowkit::OptionButton *option = open(page).answerButton(index);
        const QStringList wrapped = option->captionLines();
        QCOMPARE(wrapped.size(), lines);
        // The lines are joined with nothing between them, so each must keep the space at which it
        // was broken. That is why the width check below trims a line before measuring it.
        QCOMPARE(wrapped.join(QString()), option->text()); // nothing dropped or cut
        const QRect area = option->captionRect();
        for (const QString &line : wrapped) {
            QVERIFY2(option->fontMetrics().horizontalAdvance(line.trimmed()) <= area.width(),
                     qPrintable(line));
            QVERIFY(!line.trimmed().isEmpty());
        }
        // The font's own line spacing leaves room for two lines in the 25-pixel row.
        QVERIFY(lines * option->fontMetrics().lineSpacing() <= option->height());
        QVERIFY(area.right() < option->width());
    }

    void aTwoLineCaptionIsDrawnOnBothLines()
    {
        windowkit::OptionButton *longest = open(1).answerButton(7);
        const QImage image = longest->grab().toImage();
        const QRect area = longest->captionRect();
        // The middle pixel row belongs to neither half: the upper one stops before it and the
        // lower one starts after it. Ink in both halves shows that two lines were drawn and not
        // one across the centre.
        const int middle = area.center().y();
        QVERIFY(inkIn(image, QRect(area.left(), area.top(), area.width(), middle - area.top())) >
                50);
        QVERIFY(inkIn(image, QRect(area.left(), middle + 1, area.width(), area.bottom() - middle)) >
                50);
        // The second line starts with the words the first one left over.
        QVERIFY(longest->captionLines().at(1).startsWith("and proceed") ||
                longest->captionLines().at(1).startsWith("jazz"));
    }

    void questionLabelsWrapWithinTheirHeight_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("shownTwips"); // not covered by the group below
        // The shown height is the group's top minus the label's: 480 - 240 = 240 here, 2760 - 2280
        // = 480 for question 2 and 360 for the other two. Question 6 is absent because its second
        // line is covered on purpose.
        QTest::newRow("question 1") << 1 << 0 << 1 << 240;
        QTest::newRow("question 2, the longest") << 1 << 1 << 2 << 480;
        QTest::newRow("question 3") << 1 << 2 << 1 << 360;
        QTest::newRow("question 10") << 2 << 4 << 1 << 360;
    }

    void questionLabelsWrapWithinTheirHeight()
    {
        QFETCH(int, page);
        QFETCH(int, question);
        QFETCH(int, lines);
        QFETCH(int, shownTwips);
        QLabel *label = open(page).questionLabel(question);
        QVERIFY(label->wordWrap());
        const int height = label->heightForWidth(label->width());
        // Whole-number division gives the count of lines and ignores a remainder smaller than one
        // line.
        QCOMPARE(height / label->fontMetrics().lineSpacing(), lines);
        QVERIFY(height <= px(shownTwips));
    }

    // Deliberate behaviour wrapping-captions.
    void buttonCaptionsFitTheirButtons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("Next") << 1 << QStringList{"Next"};
        // The first line keeps the space at which the caption was broken.
        QTest::newRow("Finish - Tabulate Score") << 2 << QStringList{"Finish - Tabulate ", "Score"};
    }

    void buttonCaptionsFitTheirButtons()
    {
        QFETCH(int, page);
        QFETCH(QStringList, lines);
        // doneButton() is used as a plain QPushButton elsewhere; captionLines() needs the derived
        // class, and the cast gives null if the button is of another kind.
        auto *button = qobject_cast<windowkit::CommandButton *>(open(page).doneButton());
        QVERIFY(button);
        QCOMPARE(button->captionLines(), lines);
        for (const QString &line : lines)
            QVERIFY(button->fontMetrics().horizontalAdvance(line.trimmed()) < button->width());
        QVERIFY(lines.size() * button->fontMetrics().lineSpacing() < button->height());
    }

    void workspaceScrollsToTheBottomOfAPage_data() { addPageRows(); }

    void workspaceScrollsToTheBottomOfAPage()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = open(page);
        QWidget *frame = m_program->program->frame().container();
        // The frame is restored before it is resized, so that the new size applies to its normal
        // state and not to a maximized one.
        frame->showNormal();
        frame->resize(400, 300);
        QMdiArea *workspace = m_program->program->frame().workspace();
        // The new size reaches the viewport and the scroll bars through layout events, so both
        // conditions are waited for before a maximum is read.
        QTRY_VERIFY(workspace->viewport()->height() < 300);
        QTRY_VERIFY(workspace->verticalScrollBar()->maximum() > 0);
        workspace->verticalScrollBar()->setValue(workspace->verticalScrollBar()->maximum());
        // The button sits near the right edge of the page, so in a frame 400 pixels wide the view
        // must go right as well as down.
        workspace->horizontalScrollBar()->setValue(workspace->horizontalScrollBar()->maximum());
        QWidget *viewport = workspace->viewport();
        // mapTo() follows the parents up to the viewport and so includes the scrolled offset.
        const QRect button(p.doneButton()->mapTo(viewport, QPoint(0, 0)), p.doneButton()->size());
        QVERIFY2(viewport->rect().contains(button),
                 qPrintable(QStringLiteral("button at %1,%2 %3x%4 in %5x%6")
                                .arg(button.x())
                                .arg(button.y())
                                .arg(button.width())
                                .arg(button.height())
                                .arg(viewport->width())
                                .arg(viewport->height())));
        const QWidget *group = p.answerGroup(shape::questionsOn(page) - 1);
        const QRect lastGroup(group->mapTo(viewport, QPoint(0, 0)), group->size());
        // Just the bottom edge is compared, since the group is 7815 / 15 = 521 pixels wide and
        // cannot fit across this view.
        QVERIFY(lastGroup.bottom() <= viewport->rect().bottom());
    }

    // Tab from the top of a page that does not fit to its last control and Backtab back up: the
    // focused control is inside the workspace's view at every step, the ones that lay below or
    // right of it included; an answer row wider than the view starts in it, button first
    // (deliberate behaviour workspace-follows-focus).
    void theFocusedControlIsAlwaysInView_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QSize>("frameSize");
        for (int page : {1, 2}) {
            // An answer row is 505 pixels wide: more than the first frame's 400, which calls for
            // sideways scrolling, and less than the second frame's 700.
            QTest::addRow("page %d, too short and too narrow", page) << page << QSize(400, 300);
            QTest::addRow("page %d, too short", page) << page << QSize(700, 260);
        }
    }

    void theFocusedControlIsAlwaysInView()
    {
        QFETCH(int, page);
        QFETCH(QSize, frameSize);
        forms::QuestionPage &p = open(page);
        QMdiArea *workspace = restoredWorkspace(frameSize);
        QWidget *viewport = workspace->viewport();
        QTRY_VERIFY(viewport->height() <= frameSize.height());
        QTRY_VERIFY(workspace->verticalScrollBar()->maximum() > 0);
        workspace->verticalScrollBar()->setValue(0);
        workspace->horizontalScrollBar()->setValue(0);
        p.answerButton(0)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        // The button is out of sight to begin with: below the view, and right of it when narrow.
        QVERIFY(!viewport->rect().intersects(inViewport(p.doneButton(), viewport)));

        // Faults are collected over the whole walk and reported together, so one failure message
        // names each control that was out of view.
        QStringList faults;
        QStringList visited;
        // From Option1(0) every other answer, then the button, is a stop.
        const int stops = shape::answersOn(page);
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            for (int i = 0; i < stops; ++i) {
                QTest::keyClick(QApplication::focusWidget(), key);
                QWidget *focused = QApplication::focusWidget();
                visited << focused->objectName();
                // Measured right after the key with no waiting, so the workspace must have
                // scrolled by the time the key press is handled.
                const QRect shown = inViewport(focused, viewport);
                // Down the rows the view does not move sideways: the question numbers stay.
                if (key == Qt::Key_Tab && focused != p.doneButton() &&
                    workspace->horizontalScrollBar()->value() != 0)
                    faults << focused->objectName() + QStringLiteral(" scrolled sideways");
                if (!isInView(shown, viewport->size()))
                    faults << QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7")
                                  .arg(focused->objectName())
                                  .arg(shown.x())
                                  .arg(shown.y())
                                  .arg(shown.width())
                                  .arg(shown.height())
                                  .arg(viewport->width())
                                  .arg(viewport->height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
        QCOMPARE(visited.at(stops - 1), QStringLiteral("Command1")); // the walk reached the bottom
        QCOMPARE(visited.last(), QStringLiteral("Option1(0)")); // and came back to the top
    }

    // The arrow keys within a question that runs past the bottom of the view: each row they move
    // to comes into view.
    void arrowKeysBringTheNextRowIntoView()
    {
        forms::QuestionPage &p = open(1);
        QMdiArea *workspace = restoredWorkspace(QSize(700, 260));
        QWidget *viewport = workspace->viewport();
        QTRY_VERIFY(viewport->height() <= 260);
        QTRY_VERIFY(workspace->verticalScrollBar()->maximum() > 0);
        workspace->verticalScrollBar()->setValue(0);
        p.answerButton(0)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        // The first question whose rows reach past the bottom, its top row in view.
        QList<QAbstractButton *> rows;
        // The search stops at the first question that qualifies. In the client area the second
        // question's rows run from pixel 192 to 288, already beyond a frame 260 pixels high.
        for (int q = 0; q < shape::questionsOn(1) && rows.isEmpty(); ++q) {
            QList<QAbstractButton *> group = p.answerGroup(q)->findChildren<QAbstractButton *>();
            // Children come in no promised row order, so they are sorted by height on the page;
            // Down is expected to follow that order.
            std::sort(group.begin(), group.end(),
                      [](QWidget *a, QWidget *b) { return a->y() < b->y(); });
            if (viewport->rect().contains(inViewport(group.first(), viewport)) &&
                inViewport(group.last(), viewport).bottom() >= viewport->height())
                rows = group;
        }
        // Without a question across the lower edge no scrolling would be tested, and first() below
        // needs a list that is not empty.
        QVERIFY(!rows.isEmpty());
        rows.first()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), rows.first());
        for (int i = 1; i < rows.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), rows.at(i));
            // A strip one pixel wide at the row's left edge is checked over its full height, so
            // the row must be in view vertically and its start horizontally.
            QVERIFY2(viewport->rect().contains(QRect(inViewport(rows.at(i), viewport).topLeft(),
                                                     QSize(1, rows.at(i)->height()))),
                     qPrintable(rows.at(i)->objectName()));
        }
    }

    // A click on a control that is only partly in view leaves the workspace where it is: the
    // page does not jump under the pointer.
    void aClickScrollsNothing()
    {
        forms::QuestionPage &p = open(1);
        QMdiArea *workspace = restoredWorkspace(QSize(700, 260));
        QWidget *viewport = workspace->viewport();
        QTRY_VERIFY(viewport->height() <= 260);
        QTRY_VERIFY(workspace->verticalScrollBar()->maximum() > 0);
        // QApplication::focusWidget() reports focus in the active window, so the frame has to be
        // active before the click for the focus check below to hold.
        QVERIFY(waitForActive(m_program->program->frame().container()));
        QScrollBar *down = workspace->verticalScrollBar();
        down->setValue(0);
        // The lowest answer row, its upper half at the bottom of the view.
        QAbstractButton *answer = p.answerButton(0);
        // The lowest row is found by position, because the highest index need not be the lowest
        // row.
        for (int i = 1; i < shape::answersOn(1); ++i) {
            if (inViewport(p.answerButton(i), viewport).y() > inViewport(answer, viewport).y())
                answer = p.answerButton(i);
        }
        QRect shown = inViewport(answer, viewport);
        // With the bar at 0, a row 25 pixels high whose last pixel is b and a view of height H
        // give b - H - 12 + 1 = b - H - 11. After scrolling the row ends at H + 11 and starts at H
        // - 13, so 13 pixels show and 12 are cut off.
        down->setValue(shown.bottom() - viewport->height() - shown.height() / 2 + 1);
        shown = inViewport(answer, viewport);
        // Confirms that the row straddles the edge. A scroll range too short for the value above
        // would be caught here and not as a misleading result later.
        QVERIFY2(shown.top() < viewport->height() && shown.bottom() >= viewport->height(),
                 qPrintable(QStringLiteral("%1 at %2..%3 in %4, scrolled %5 of %6")
                                .arg(answer->objectName())
                                .arg(shown.top())
                                .arg(shown.bottom())
                                .arg(viewport->height())
                                .arg(down->value())
                                .arg(down->maximum())));
        const int before = down->value();
        // Two pixels below the row's top is within the part that shows. The click also gives the
        // answer focus, which scrolls the view when it comes from the keyboard but must not do so
        // here.
        QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(answer->width() / 2, 2));
        QVERIFY(answer->isChecked());
        QCOMPARE(QApplication::focusWidget(), answer);
        QCOMPARE(down->value(), before);
    }

    void choicesSurviveHidingThePage()
    {
        forms::QuestionPage &first = open(1);
        answerPage(first, {3, 1, 4, 2, 1});
        const QList<int> chosen = selectedAnswers(first);
        QCOMPARE(chosen.size(), 5);
        forms::QuestionPage &second = open(2);
        QVERIFY(!first.isVisible());
        // A count of one shows that the page was hidden and kept, not loaded a second time, which
        // is how its answers remain.
        QCOMPARE(first.loadCount(), 1);
        QCOMPARE(selectedAnswers(first), chosen);
        QCOMPARE(selectedAnswers(second), QList<int>()); // nothing carried over
    }

    void elementsPastTheArraysAreRunTimeErrors_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("-1") << -1;
        // Valid indexes end at answersOn(1) - 1, so this is the nearest one outside.
        QTest::newRow("past the last") << shape::answersOn(1);
    }

    void elementsPastTheArraysAreRunTimeErrors()
    {
        QFETCH(int, index);
        forms::QuestionPage &p = open(1);
        try {
            p.answerButton(index);
            QFAIL("no run-time error");
        } catch (const windowkit::RuntimeError &error) {
            // Number and text are both compared, and the text must name the index that was asked
            // for.
            QCOMPARE(error.number(), 340);
            QCOMPARE(error.description(),
                     QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        }
        // The labels form a shorter array with its own upper bound, so the row past the end uses
        // the question count in place of the answer count; -1 serves for both.
        QVERIFY_THROWS_EXCEPTION(windowkit::RuntimeError,
                                 p.questionLabel(index < 0 ? index : shape::questionsOn(1)));
    }

private:
    // The page, shown as the sequence shows it: the second one once "Next" has been clicked.
    forms::QuestionPage &open(int page)
    {
        // The first page needs no step, since init() has walked there, and it is returned even
        // when it is already hidden. QFAIL would return without a value, which a function
        // returning a reference cannot do, so qFail() records the failure and the caller carries
        // on.
        if (page == 2 && !m_program->walkTo(State::SecondPage))
            QTest::qFail("the program does not get to the second page", __FILE__, __LINE__);
        return page == 1 ? m_program->program->firstPage() : m_program->program->secondPage();
    }

    // The frame restored to `size`; its workspace scrolls once laid out for it.
    QMdiArea *restoredWorkspace(QSize size)
    {
        QWidget *frame = m_program->program->frame().container();
        frame->showNormal();
        frame->resize(size);
        return m_program->program->frame().workspace();
    }

    // The control's rectangle in the viewport's coordinates. Coordinates are negative for a
    // control scrolled off the top or left, and the viewport must be one of the control's
    // ancestors.
    static QRect inViewport(QWidget *control, QWidget *viewport)
    {
        return {control->mapTo(viewport, QPoint(0, 0)), control->size()};
    }

    // Inside the view, or, along an axis where it is longer than the view, starting in the
    // view's first half.
    static bool isInView(const QRect &shown, const QSize &view)
    {
        // Applied to each axis by itself. A row 25 pixels high in a view of 200 may start from 0
        // to 175; a row 505 wide in a view of 400 cannot fit and may start from 0 to 200.
        const auto along = [](int low, int length, int size) {
            return length < size ? low >= 0 && low + length <= size : low >= 0 && low <= size / 2;
        };
        return along(shown.x(), shown.width(), view.width()) &&
               along(shown.y(), shown.height(), view.height());
    }

    // Set by init() and released by cleanup(), so references to pages and widgets are valid within
    // a single data row.
    std::unique_ptr<ProgramFixture> m_program;
};

// The class with Q_OBJECT is defined in a source file and not a header, so its generated
// meta-object code is included after it; Qt Test finds the private slots through that code.
ROSEQUILL_TEST_MAIN(TestPages)
#include "tst_pages.moc"
