// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What assistive technology gets from the windows: every shown text as an accessible name, the
// roles of windows and pictures, and the keyboard: where the focus starts, how it moves, which
// keys press and select, and that the focus is always drawn.
#include "support/answersets.h"
#include "support/fixture.h"
#include "support/guardedtest.h"
#include "support/quizshape.h"
#include "support/shown.h"

#include "browser/webbrowser.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "quiz/quiztable.h"
#include "windowkit/controls.h"
#include "windowkit/optionbutton.h"

#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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
        QVERIFY(waitForActive(m_program->program->intro().container()));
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
        QWidget *client = loaded(m_program->window(window)).client();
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
        app::Program &w = *m_program->program;
        QCOMPARE(accessible(w.intro().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.intro().container()), QStringLiteral("Rosequill"));
        auto *heart = w.intro().client()->findChild<windowkit::ImageBox *>("Image1");
        QCOMPARE(accessible(heart)->role(), QAccessible::Graphic);
        QCOMPARE(nameOf(heart), QStringLiteral("Heart"));

        QVERIFY(m_program->walkTo(State::FirstPage));
        QCOMPARE(accessible(w.frame().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.frame().container()), QStringLiteral("Rosequill"));
        // Plain widgets inside a window keep Qt's role.
        QCOMPARE(accessible(w.firstPage().client())->role(), QAccessible::Client);

        // The workspace is a plain client area, with nothing to say on the way into a child
        // window, holding the child windows; each child holds its window's controls.
        QAccessibleInterface *workspace = accessible(w.frame().workspace());
        QCOMPARE(workspace->role(), QAccessible::Client);
        QCOMPARE(workspace->text(QAccessible::Name), QString());
        QVERIFY(m_program->walkTo(State::SecondPage));
        QCOMPARE(workspace->childCount(), 2);
        for (windowkit::Window *page : {static_cast<windowkit::Window *>(&w.firstPage()),
                                        static_cast<windowkit::Window *>(&w.secondPage())}) {
            QAccessibleInterface *child = accessible(page->container());
            QCOMPARE(child->role(), QAccessible::Window);
            QCOMPARE(child->parent()->object(), w.frame().workspace());
            QCOMPARE(workspace->child(workspace->indexOfChild(child))->object(), page->container());
            QCOMPARE(child->childCount(), 1);
            QCOMPARE(child->child(0)->object(), page->client());
            QCOMPARE(child->state().invisible, !page->isVisible());
        }
        w.frame().container()->activateWindow();
        QVERIFY(waitForActive(w.frame().container()));
        QTRY_VERIFY(accessible(w.secondPage().container())->state().focused);
        QVERIFY(!accessible(w.firstPage().container())->state().focused);
    }

    // A child window is on screen to assistive technology while any of it is in the workspace:
    // a page taller than a short screen's workspace is read, and one moved out of it is not.
    void aChildWindowIsOnScreenWhileAnyOfItIs_data()
    {
        QTest::addColumn<int>("workspaceHeight"); // 0: as tall as the page window and more
        QTest::addColumn<QPoint>("at");           // where the page window is put in the workspace
        QTest::addColumn<bool>("offscreen");
        QTest::newRow("inside the workspace") << 0 << QPoint(0, 0) << false;
        QTest::newRow("taller than the workspace") << 400 << QPoint(0, 0) << false;
        QTest::newRow("its top above the workspace") << 0 << QPoint(0, -200) << false;
        QTest::newRow("below the workspace") << 400 << QPoint(0, 500) << true;
        QTest::newRow("right of the workspace") << 0 << QPoint(5000, 0) << true;
    }

    void aChildWindowIsOnScreenWhileAnyOfItIs()
    {
        QFETCH(int, workspaceHeight);
        QFETCH(QPoint, at);
        QFETCH(bool, offscreen);
        app::Program &w = *m_program->program;
        QVERIFY(m_program->walkTo(State::FirstPage));
        QWidget *page = w.firstPage().container();
        QMdiArea *workspace = w.frame().workspace();
        QWidget *frame = w.frame().container();
        const int tallEnough = page->height() + 100;
        const int height = workspaceHeight ? workspaceHeight : tallEnough;
        frame->showNormal();
        frame->resize(frame->width(), frame->height() + height - workspace->height());
        QTRY_COMPARE(workspace->height(), height);
        page->move(at);
        QCOMPARE(page->geometry().intersects(workspace->viewport()->rect()), !offscreen);
        QAccessible::State state = accessible(page)->state();
        QCOMPARE(state.offscreen, offscreen);
        QVERIFY(!state.invisible);
    }

    // Every window has a name for a listener: its caption, or where the title bar shows
    // nothing a short name of its own, which is never shown.
    void everyWindowHasAName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("name");
        QTest::newRow("intro window") << "Form1"
                                      << "Rosequill"
                                      << "Rosequill";
        QTest::newRow("frame window") << "MDIForm1"
                                      << "Rosequill"
                                      << "Rosequill";
        QTest::newRow("first page") << "Form2"
                                    << "Form2"
                                    << "Form2";
        QTest::newRow("second page") << "Form3"
                                     << ""
                                     << "Questions 6 to 10";
        QTest::newRow("result window") << "Form4"
                                       << ""
                                       << "Your result";
        QTest::newRow("browser window before a page") << "frmBrowser"
                                                      << ""
                                                      << "Gift store browser";
    }

    void everyWindowHasAName()
    {
        QFETCH(QString, window);
        QFETCH(QString, caption);
        QFETCH(QString, name);
        app::Program &w = *m_program->program;
        w.browser().setStoreAddress(QString()); // no page: its caption stays empty
        windowkit::Window &shown = m_program->window(window);
        shown.show();
        QWidget *container = shown.container();
        QCOMPARE(container->windowTitle(), caption);
        QCOMPARE(nameOf(container), name);
        // A caption, once there is one, is the name, as the browser's page names are.
        shown.setCaption(QStringLiteral("Store home"));
        QCOMPARE(nameOf(container), QStringLiteral("Store home"));
        shown.setCaption(caption);
        QCOMPARE(nameOf(container), name);
        QCOMPARE(container->windowTitle(), caption);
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
        QPushButton *button = m_program->program->intro().takeTestButton();
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_program->program->peek("MDIForm1") != nullptr, presses);
        QCOMPARE(m_program->program->intro().isVisible(), !presses);
        // Enter presses the button without making it the window's default button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    void theFocusIsDrawnBeforeAnyKeyIsPressed()
    {
        QPushButton *button = m_program->program->intro().takeTestButton();
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(looksFocused(button));
    }

    void answerGroupsAreNamedByTheirQuestion_data() { addPageRows(); }

    void answerGroupsAreNamedByTheirQuestion()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = showPage(page);
        for (int k = 0; k < shape::questionsOn(page); ++k) {
            QCOMPARE(accessible(p.answerGroup(k))->role(), QAccessible::Grouping);
            QCOMPARE(nameOf(p.answerGroup(k)), QString::fromLatin1(quiz::question(page, k).text));
            // The answers are the group's children: a screen reader reads them as its options.
            QAccessibleInterface *group = accessible(p.answerGroup(k));
            for (int row = 1; row <= shape::rowsOf(page, k); ++row) {
                QWidget *option = p.answerButton(quiz::answerInRow(page, k, row).index);
                QCOMPARE(accessible(option)->parent()->object(), group->object());
            }
        }
    }

    void anAnsweredQuestionIsOneTabStop_data() { addPageRows(); }

    void anAnsweredQuestionIsOneTabStop()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = showPage(page);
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

    // All four arrows move within a question, Left as Up and Right as Down, in the rows' order
    // whatever the order of the indexes; they never leave the question, not even for the page's
    // button beside the rows of the last one.
    void arrowKeysMoveWithinAQuestionAndSelect_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("down");
        QTest::addColumn<int>("up");
        const int Down = Qt::Key_Down, Up = Qt::Key_Up, Right = Qt::Key_Right, Left = Qt::Key_Left;
        QTest::newRow("page 1, question 2 (rows in index order 7 4 6 5): Down, Up")
            << 1 << 1 << Down << Up;
        QTest::newRow("page 1, question 2: Right, Left") << 1 << 1 << Right << Left;
        QTest::newRow("page 1, question 5, beside the button: Right, Left")
            << 1 << 4 << Right << Left;
        QTest::newRow("page 2, question 10, beside the button: Down, Up") << 2 << 4 << Down << Up;
        QTest::newRow("page 2, question 10: Right, Up") << 2 << 4 << Right << Up;
        QTest::newRow("page 2, question 8: Down, Left") << 2 << 2 << Down << Left;
    }

    void arrowKeysMoveWithinAQuestionAndSelect()
    {
        QFETCH(int, page);
        QFETCH(int, question);
        QFETCH(int, down);
        QFETCH(int, up);
        forms::QuestionPage &p = showPage(page);
        auto optionInRow = [&](int row) {
            return p.answerButton(quiz::answerInRow(page, question, row).index);
        };
        const int rows = shape::rowsOf(page, question);
        auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        auto selected = [&] {
            QList<int> checked;
            for (int row = 1; row <= rows; ++row) {
                if (optionInRow(row)->isChecked())
                    checked << row;
            }
            return checked;
        };
        optionInRow(1)->setFocus(Qt::TabFocusReason);
        // While the question has no answer the arrows move and select nothing.
        press(up);
        QCOMPARE(QApplication::focusWidget(), optionInRow(1));
        for (int row = 2; row <= rows; ++row) {
            press(down);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
        }
        press(down);
        QCOMPARE(QApplication::focusWidget(), optionInRow(rows));
        QCOMPARE(selected(), QList<int>{});
        for (int row = rows - 1; row >= 1; --row) {
            press(up);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
        }
        QCOMPARE(selected(), QList<int>{});

        QTest::keyClick(optionInRow(1), Qt::Key_Space);
        QCOMPARE(selected(), QList<int>{1});
        // Once the question is answered the arrows select as they move.
        for (int row = 2; row <= rows; ++row) {
            press(down);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
            QCOMPARE(selected(), QList<int>{row});
        }
        // The bottom row is the end; up goes back.
        press(down);
        QCOMPARE(QApplication::focusWidget(), optionInRow(rows));
        QCOMPARE(selected(), QList<int>{rows});
        press(up);
        QCOMPARE(QApplication::focusWidget(), optionInRow(rows - 1));
        QCOMPARE(selected(), QList<int>{rows - 1});
        // Other questions are left alone.
        for (int k = 0; k < shape::questionsOn(page); ++k) {
            for (int row = 1; row <= shape::rowsOf(page, k) && k != question; ++row)
                QVERIFY(!p.answerButton(quiz::answerInRow(page, k, row).index)->isChecked());
        }
        // Still one tab stop: Tab leaves the answered question at once.
        press(Qt::Key_Tab);
        for (int row = 1; row <= rows; ++row)
            QVERIFY(QApplication::focusWidget() != optionInRow(row));
    }

    void theFocusOnAnAnswerIsDrawn_data() { addPageRows(); }

    void theFocusOnAnAnswerIsDrawn()
    {
        QFETCH(int, page);
        forms::QuestionPage &p = showPage(page);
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
        forms::QuestionPage &p = showPage(page);
        // Tab reaches the button, the page's last stop, without leaving the page: every answer
        // is a stop while nothing is answered.
        QTRY_COMPARE(QApplication::focusWidget(), p.answerButton(0));
        for (int stop = 0; stop < shape::answersOn(page); ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(p.client()->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), p.doneButton());
        QTest::keyClick(p.doneButton(), Qt::Key(key));
        QVERIFY(!p.isVisible());
        app::Program &w = *m_program->program;
        QVERIFY(page == 1 ? w.secondPage().isVisible() : w.result().isVisible());
    }

    void theResultLabelsSayWhatTheyShow()
    {
        app::Program &w = *m_program->program;
        showPage(2);
        QTest::keyClick(w.secondPage().doneButton(), Qt::Key_Return);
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
        app::Program &w = *m_program->program;
        QVERIFY(m_program->walkTo(State::Store));
        QVERIFY(waitForActive(w.frame().container()));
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
    forms::QuestionPage &showPage(int page)
    {
        app::Program &w = *m_program->program;
        if (!m_program->walkTo(page == 1 ? State::FirstPage : State::SecondPage))
            qFatal("the program does not get to page %d", page);
        forms::QuestionPage &p = page == 1 ? w.firstPage() : w.secondPage();
        w.frame().container()->activateWindow();
        if (!waitForActive(w.frame().container()))
            qFatal("the frame window does not become active");
        return p;
    }

    std::unique_ptr<ProgramFixture> m_program;
};

ROSEQUILL_TEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
