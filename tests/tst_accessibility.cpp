// What assistive technology gets from the windows: every shown text as an accessible name, the
// roles of windows and pictures, and the keyboard: where the focus starts, how it moves, which
// keys press and select, and that the focus is always drawn.
#include "support/fixture.h"
#include "support/shown.h"

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/form3.h"
#include "forms/form4.h"
#include "forms/frmbrowser.h"
#include "forms/mdiform1.h"
#include "quiz/quiztable.h"
#include "toolkit/controls.h"
#include "toolkit/optionbutton.h"
#include "toolkit/webbrowser.h"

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
        m_program->start();
        QVERIFY(waitForActive(m_program->windows->form1().container()));
    }

    void cleanup()
    {
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void everyShownTextIsItsName_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("intro window") << "Form1";
        QTest::newRow("first page") << "Form2";
        QTest::newRow("second page") << "Form3";
        QTest::newRow("result window") << "Form4";
        QTest::newRow("browser window") << "frmBrowser";
    }

    void everyShownTextIsItsName()
    {
        QFETCH(QString, window);
        QWidget *client = windowNamed(window).client();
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
        Slots &w = *m_program->windows;
        QCOMPARE(accessible(w.form1().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.form1().container()), QStringLiteral("Rosequill"));
        auto *heart = w.form1().client()->findChild<tk::ImageBox *>("Image1");
        QCOMPARE(accessible(heart)->role(), QAccessible::Graphic);
        QCOMPARE(nameOf(heart), QStringLiteral("Heart"));

        w.form1().Command1_Click();
        QCOMPARE(accessible(w.mdiForm1().container())->role(), QAccessible::Window);
        QCOMPARE(nameOf(w.mdiForm1().container()), QStringLiteral("Rosequill"));
        // Plain widgets inside a window keep Qt's role.
        QCOMPARE(accessible(w.form2().client())->role(), QAccessible::Client);

        // The workspace is a plain client area, with nothing to say on the way into a child
        // window, holding the child windows; each child holds its window's controls.
        QAccessibleInterface *workspace = accessible(w.mdiForm1().workspace());
        QCOMPARE(workspace->role(), QAccessible::Client);
        QCOMPARE(workspace->text(QAccessible::Name), QString());
        w.form2().Command1_Click();
        QCOMPARE(workspace->childCount(), 2);
        for (tk::Window *page :
             {static_cast<tk::Window *>(&w.form2()), static_cast<tk::Window *>(&w.form3())}) {
            QAccessibleInterface *child = accessible(page->container());
            QCOMPARE(child->role(), QAccessible::Window);
            QCOMPARE(child->parent()->object(), w.mdiForm1().workspace());
            QCOMPARE(workspace->child(workspace->indexOfChild(child))->object(), page->container());
            QCOMPARE(child->childCount(), 1);
            QCOMPARE(child->child(0)->object(), page->client());
            QCOMPARE(child->state().invisible, !page->isVisible());
        }
        w.mdiForm1().container()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.mdiForm1().container()));
        QTRY_VERIFY(accessible(w.form3().container())->state().focused);
        QVERIFY(!accessible(w.form2().container())->state().focused);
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
        Slots &w = *m_program->windows;
        w.browser().setStoreAddress(QString()); // no page: its caption stays empty
        tk::Window &shown = windowNamed(window);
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
        QPushButton *button = m_program->windows->form1().Command1();
        QCOMPARE(QApplication::focusWidget(), button);
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(m_program->windows->peek("MDIForm1") != nullptr, presses);
        QCOMPARE(m_program->windows->form1().isVisible(), !presses);
        // Enter presses the button without making it the window's default button.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }

    void theFocusIsDrawnBeforeAnyKeyIsPressed()
    {
        QPushButton *button = m_program->windows->form1().Command1();
        QCOMPARE(QApplication::focusWidget(), button);
        QVERIFY(looksFocused(button));
    }

    void answerGroupsAreNamedByTheirQuestion_data() { pages(); }

    void answerGroupsAreNamedByTheirQuestion()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
            QCOMPARE(accessible(p.Frame1(k))->role(), QAccessible::Grouping);
            QCOMPARE(nameOf(p.Frame1(k)), QString::fromLatin1(quiz::question(page, k).text));
            // The answers are the group's children: a screen reader reads them as its options.
            QAccessibleInterface *group = accessible(p.Frame1(k));
            for (int row = 1; row <= quiz::kRowsPerQuestion; ++row) {
                QWidget *option = p.Option1(quiz::answerInRow(page, k, row).index);
                QCOMPARE(accessible(option)->parent()->object(), group->object());
            }
        }
    }

    void anAnsweredQuestionIsOneTabStop_data() { pages(); }

    void anAnsweredQuestionIsOneTabStop()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        QTRY_COMPARE(QApplication::focusWidget(), p.Option1(0));
        // Row 1 of the first question is focused, not selected; the arrows move without
        // selecting while the question has no answer.
        QTest::keyClick(p.Option1(0), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), p.Option1(1));
        QVERIFY(!p.Option1(1)->isChecked());
        QTest::keyClick(p.Option1(1), Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), p.Option1(0));
        QTest::keyClick(p.Option1(0), Qt::Key_Space);
        QVERIFY(p.Option1(0)->isChecked());
        // Answered: Tab leaves the question (rows 3, 4 and 2 are no stops any more) and enters
        // the next one at its first tab stop.
        QTest::keyClick(p.Option1(0), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.Option1(4));
        // Back again, the question is entered at its answer.
        QTest::keyClick(p.Option1(4), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), p.Option1(0));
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
        QuestionPage &p = showPage(page);
        auto optionInRow = [&](int row) {
            return p.Option1(quiz::answerInRow(page, question, row).index);
        };
        auto press = [](int key) { QTest::keyClick(QApplication::focusWidget(), Qt::Key(key)); };
        auto selected = [&] {
            QList<int> rows;
            for (int row = 1; row <= 4; ++row) {
                if (optionInRow(row)->isChecked())
                    rows << row;
            }
            return rows;
        };
        optionInRow(1)->setFocus(Qt::TabFocusReason);
        // While the question has no answer the arrows move and select nothing.
        press(up);
        QCOMPARE(QApplication::focusWidget(), optionInRow(1));
        for (int row = 2; row <= 4; ++row) {
            press(down);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
        }
        press(down);
        QCOMPARE(QApplication::focusWidget(), optionInRow(4));
        QCOMPARE(selected(), QList<int>{});
        for (int row = 3; row >= 1; --row) {
            press(up);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
        }
        QCOMPARE(selected(), QList<int>{});

        QTest::keyClick(optionInRow(1), Qt::Key_Space);
        QCOMPARE(selected(), QList<int>{1});
        // Once the question is answered the arrows select as they move.
        for (int row = 2; row <= 4; ++row) {
            press(down);
            QCOMPARE(QApplication::focusWidget(), optionInRow(row));
            QCOMPARE(selected(), QList<int>{row});
        }
        // The bottom row is the end; up goes back.
        press(down);
        QCOMPARE(QApplication::focusWidget(), optionInRow(4));
        QCOMPARE(selected(), QList<int>{4});
        press(up);
        QCOMPARE(QApplication::focusWidget(), optionInRow(3));
        QCOMPARE(selected(), QList<int>{3});
        // Other questions are left alone.
        for (int k = 0; k < quiz::kQuestionsPerPage; ++k) {
            for (int row = 1; row <= 4 && k != question; ++row)
                QVERIFY(!p.Option1(quiz::answerInRow(page, k, row).index)->isChecked());
        }
        // Still one tab stop: Tab leaves the answered question at once.
        press(Qt::Key_Tab);
        for (int row = 1; row <= 4; ++row)
            QVERIFY(QApplication::focusWidget() != optionInRow(row));
    }

    void theFocusOnAnAnswerIsDrawn_data() { pages(); }

    void theFocusOnAnAnswerIsDrawn()
    {
        QFETCH(int, page);
        QuestionPage &p = showPage(page);
        QTRY_COMPARE(QApplication::focusWidget(), p.Option1(0));
        QVERIFY(looksFocused(p.Option1(0)));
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
        QTRY_COMPARE(QApplication::focusWidget(), p.Option1(0));
        for (int stop = 0; stop < 20; ++stop) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(p.client()->isAncestorOf(QApplication::focusWidget()));
        }
        QCOMPARE(QApplication::focusWidget(), p.Command1());
        QTest::keyClick(p.Command1(), Qt::Key(key));
        QVERIFY(!p.isVisible());
        Slots &w = *m_program->windows;
        QVERIFY(page == 1 ? w.form3().isVisible() : w.form4().isVisible());
    }

    void theResultLabelsSayWhatTheyShow()
    {
        Slots &w = *m_program->windows;
        showPage(2);
        QTest::keyClick(w.form3().Command1(), Qt::Key_Return);
        QVERIFY(w.form4().isVisible());
        const QList<std::pair<QLabel *, QString>> values = {{w.form4().Label5(), "Your Score:"},
                                                            {w.form4().Label7(), "You are a:"}};
        for (const auto &[value, caption] : values) {
            auto *captionLabel = w.form4().client()->findChild<QLabel *>(
                value == w.form4().Label5() ? "Label4" : "Label6");
            // What is shown stays as it is; the reader hears what the value is.
            QCOMPARE(captionLabel->text(), caption);
            QCOMPARE(nameOf(value), value->text());
            QCOMPARE(accessible(value)->text(QAccessible::Description), caption);
            const auto labels = accessible(value)->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.first().first->object(), captionLabel);
        }
        QCOMPARE(w.form4().Label5()->text(), QStringLiteral("0"));
        // The window's one button holds the focus and Enter presses it.
        QTRY_COMPARE(QApplication::focusWidget(), w.form4().Command1());
        QTest::keyClick(w.form4().Command1(), Qt::Key_Return);
        QVERIFY(!w.form4().isVisible());
        QVERIFY(w.browser().isVisible());
    }

    void altAGoesToTheAddressBox()
    {
        Slots &w = *m_program->windows;
        w.form1().Command1_Click();
        w.form2().Command1_Click();
        w.form3().Command1_Click();
        w.form4().Command1_Click();
        QVERIFY(waitForActive(w.mdiForm1().container()));
        QComboBox *box = w.browser().cboAddress();
        // From elsewhere in the window (a child window's shortcuts work while the focus is in it).
        w.browser().brwWebBrowser()->setFocus();
        QVERIFY(!box->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(box->hasFocus());
        // Its label names the box for a screen reader.
        QCOMPARE(nameOf(w.browser().lblAddress()), QStringLiteral("Address:"));
        const auto labels = accessible(box)->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->object(), w.browser().lblAddress());
    }

private:
    static void pages()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("first page") << 1;
        QTest::newRow("second page") << 2;
    }

    // Shows a page as the sequence does, with the frame window active.
    QuestionPage &showPage(int page)
    {
        Slots &w = *m_program->windows;
        w.form1().Command1_Click();
        if (page == 2)
            w.form2().Command1_Click();
        QuestionPage &p = page == 1 ? static_cast<QuestionPage &>(w.form2()) : w.form3();
        w.mdiForm1().container()->activateWindow();
        if (!waitForActive(w.mdiForm1().container()))
            qFatal("the frame window does not become active");
        return p;
    }

    tk::Window &windowNamed(const QString &name)
    {
        Slots &w = *m_program->windows;
        if (name == "Form1")
            return w.form1();
        if (name == "MDIForm1")
            return w.mdiForm1();
        if (name == "Form2")
            return w.form2();
        if (name == "Form3")
            return w.form3();
        if (name == "Form4")
            return w.form4();
        if (name == "frmBrowser")
            return w.browser();
        qFatal("unknown window %s", qPrintable(name));
    }

    std::unique_ptr<ProgramFixture> m_program;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
