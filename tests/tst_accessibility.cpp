// What assistive technology gets from the windows: every shown text as an accessible name, the
// roles of windows and pictures, and the keyboard: where the focus starts, how it moves, which
// keys press and select, and that the focus is always drawn.
#include "support/answersets.h"
#include "support/fixture.h"
#include "support/shown.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "quiz/quiztable.h"
#include "toolkit/controls.h"
#include "toolkit/optionbutton.h"
#include "toolkit/webbrowser.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
QAccessibleInterface *accessible(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

QString nameOf(QObject *object)
{
    return accessible(object)->text(QAccessible::Name);
}

bool looksFocused(QWidget *control)
{
    const QImage focused = control->grab().toImage();
    control->clearFocus();
    const QImage unfocused = control->grab().toImage();
    control->setFocus();
    return focused != unfocused;
}
} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        QVERIFY(m_program->walkTo(State::Intro));
        QVERIFY(QTest::qWaitForWindowActive(m_program->windows->intro().container()));
    }

    void cleanup()
    {
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void everyShownTextIsItsName_data()
    {
        QTest::addColumn<QString>("window");
        for (const ProgramWindow &window : programWindows()) {
            if (window.child || window.shown == State::Intro) // the frame shows no text of its own
                QTest::newRow(window.role) << QString::fromLatin1(window.name);
        }
    }

    void everyShownTextIsItsName()
    {
        QFETCH(QString, window);
        QWidget *client = m_program->window(window).client();
        int named = 0;
        for (QWidget *control : client->findChildren<QWidget *>()) {
            const QString text = shownText(control);
            if (text.isEmpty())
                continue;
            QCOMPARE(nameOf(control), text);
            ++named;
        }
        QVERIFY(named > 0);
    }

    void windowsAreFramesAndThePictureAnImage()
    {
        WindowSlots &w = *m_program->windows;
        QCOMPARE(accessible(w.intro().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.intro().container()), QStringLiteral("Rosequill"));
        auto *heart = w.intro().client()->findChild<tk::ImageBox *>("Image1");
        QCOMPARE(accessible(heart)->role(), QAccessible::Graphic);
        QCOMPARE(nameOf(heart), QStringLiteral("Heart"));

        QVERIFY(m_program->walkTo(State::FirstPage));
        QCOMPARE(accessible(w.frame().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.frame().container()), QStringLiteral("Rosequill"));
        // Plain widgets inside a window keep Qt's role.
        QCOMPARE(accessible(w.firstPage().client())->role(), QAccessible::Client);
    }

    void keysPressACommandButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Return is not Enter")
            << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("a letter") << int(Qt::Key_T) << int(Qt::NoModifier) << false;
    }

    void keysPressACommandButton()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, presses);
        QPushButton *button = m_program->windows->intro().takeTestButton();
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_program->windows->peek("MDIForm1") != nullptr, presses);
        QCOMPARE(m_program->windows->intro().isVisible(), !presses);
        // Enter presses the button without making it the window's default button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    void theFocusIsDrawnBeforeAnyKeyIsPressed()
    {
        QPushButton *button = m_program->windows->intro().takeTestButton();
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(looksFocused(button));
    }

    void answerGroupsAreNamedByTheirQuestion_data() { addPageRows(); }

    void answerGroupsAreNamedByTheirQuestion()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
            QCOMPARE(accessible(p.answerGroup(k))->role(), QAccessible::Grouping);
            QCOMPARE(nameOf(p.answerGroup(k)), QString::fromLatin1(quiz::question(page, k).text));
            // The answers are the group's children: a screen reader reads them as its options.
            QAccessibleInterface *group = accessible(p.answerGroup(k));
            for (int row = 1; row <= quiz::kRowsPerQuestion; ++row) {
                QWidget *option = p.answerButton(quiz::answerInRow(page, k, row).index);
                QCOMPARE(accessible(option)->parent()->object(), group->object());
            }
        }
    }

    void anAnsweredQuestionIsOneTabStop_data() { addPageRows(); }

    void anAnsweredQuestionIsOneTabStop()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        // Row 1 of the first question is focused, not selected; the arrows move without
        // selecting while the question has no answer.
        QTest::keyClick(p.answerButton(0), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), p.answerButton(1));
        QVERIFY(!p.answerButton(1)->isChecked());
        QTest::keyClick(p.answerButton(1), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), p.answerButton(0));
        QTest::keyClick(p.answerButton(0), Qt::Key_Space);
        QVERIFY(p.answerButton(0)->isChecked());
        // Answered: Tab leaves the question (rows 3, 4 and 2 are no stops any more) and enters
        // the next one at its first tab stop.
        QTest::keyClick(p.answerButton(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.answerButton(4));
        // Back again, the question is entered at its answer.
        QTest::keyClick(p.answerButton(4), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p.answerButton(0));
    }

    void arrowKeysMoveWithinAQuestionAndSelect_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("question");
        QTest::newRow("page 1, question 2: rows in index order 7 4 6 5") << 1 << 1;
        QTest::newRow("page 2, question 10") << 2 << 4;
    }

    void arrowKeysMoveWithinAQuestionAndSelect()
    {
        QFETCH(int, page);
        QFETCH(int, question);
        QuestionPage &p = showPage(page);
        auto optionInRow = [&](int row) {
            return p.answerButton(quiz::answerInRow(page, question, row).index);
        };
        optionInRow(1)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(optionInRow(1), Qt::Key_Space);
        QVERIFY(optionInRow(1)->isChecked());
        // Once the question is answered the arrows select as they move, top to bottom by row.
        for (int row = 2; row <= 4; ++row) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
            for (int other = 1; other <= 4; ++other)
                QCOMPARE(optionInRow(other)->isChecked(), other == row);
        }
        // The bottom row is the end; Up goes back.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), optionInRow(4));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), optionInRow(3));
        QVERIFY(optionInRow(3)->isChecked());
        // Other questions are left alone.
        for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
            for (int row = 1; row <= 4 && k != question; ++row)
                QVERIFY(!p.answerButton(quiz::answerInRow(page, k, row).index)->isChecked());
        }
    }

    void theFocusOnAnAnswerIsDrawn_data() { addPageRows(); }

    void theFocusOnAnAnswerIsDrawn()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        QVERIFY(looksFocused(p.answerButton(0)));
    }

    void keysPressThePageButtons_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("key");
        QTest::newRow("Return on Next") << 1 << int(Qt::Key_Return);
        QTest::newRow("space on Finish") << 2 << int(Qt::Key_Space);
        QTest::newRow("Return on Finish") << 2 << int(Qt::Key_Return);
    }

    void keysPressThePageButtons()
    {
        QFETCH(int, page);
        QFETCH(int, key);
        QuestionPage &p = showPage(page);
        // Tab reaches the button, the page's last stop, without leaving the page.
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        for (int stop = 0; stop < 20; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(p.client()->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), p.nextButton());
        QTest::keyClick(p.nextButton(), Qt::Key(key));
        QVERIFY(!p.isVisible());
        WindowSlots &w = *m_program->windows;
        QVERIFY(page == 1 ? w.secondPage().isVisible() : w.result().isVisible());
    }

    void theResultLabelsSayWhatTheyShow()
    {
        WindowSlots &w = *m_program->windows;
        showPage(2);
        QTest::keyClick(w.secondPage().nextButton(), Qt::Key_Return);
        QVERIFY(w.result().isVisible());
        const QList<std::pair<QLabel *, QString>> values = {
            {w.result().scoreLabel(), "Your Score:"}, {w.result().ratingLabel(), "You are a:"}};
        for (const auto &[value, caption] : values) {
            auto *captionLabel = w.result().client()->findChild<QLabel *>(
                value == w.result().scoreLabel() ? "Label4" : "Label6");
            // What is shown stays as it is; the reader hears what the value is.
            QCOMPARE(captionLabel->text(), caption);
            QCOMPARE(nameOf(value), value->text());
            QCOMPARE(accessible(value)->text(QAccessible::Description), caption);
            const auto labels = accessible(value)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), captionLabel);
        }
        QCOMPARE(w.result().scoreLabel()->text(), QStringLiteral("0"));
        // The window's one button holds the focus and Enter presses it.
        QTRY_COMPARE(QApplication::focusWidget(), w.result().helpButton());
        QTest::keyClick(w.result().helpButton(), Qt::Key_Return);
        QVERIFY(!w.result().isVisible());
        QVERIFY(w.browser().isVisible());
    }

    void altAGoesToTheAddressBox()
    {
        WindowSlots &w = *m_program->windows;
        QVERIFY(m_program->walkTo(State::Store));
        QVERIFY(QTest::qWaitForWindowActive(w.frame().container()));
        QComboBox *box = w.browser().addressBox();
        // From elsewhere in the window (a child window's shortcuts work while the focus is in it).
        w.browser().webBrowser()->setFocus();
        QVERIFY(!box->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(box->hasFocus());
        // Its label names the box for a screen reader.
        QCOMPARE(nameOf(w.browser().addressLabel()), QStringLiteral("Address:"));
        const auto labels = accessible(box)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), w.browser().addressLabel());
    }

private:
    // Shows a page as the sequence does, with the frame window active.
    QuestionPage &showPage(int page)
    {
        WindowSlots &w = *m_program->windows;
        if (!m_program->walkTo(page == 1 ? State::FirstPage : State::SecondPage))
            qFatal("the program does not get to page %d", page);
        QuestionPage &p = page == 1 ? w.firstPage() : w.secondPage();
        w.frame().container()->activateWindow();
        if (!QTest::qWaitForWindowActive(w.frame().container()))
            qFatal("the frame window does not become active");
        return p;
    }

    std::unique_ptr<ProgramFixture> m_program;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
