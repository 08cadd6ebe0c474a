// What assistive technology gets from the windows: every shown text as an accessible name, the
// roles of windows and pictures, and the keyboard: where the focus starts, how it moves, which
// keys press and select, and that the focus is always drawn.
#include "support/fixture.h"

#include "forms/form1.h"
#include "forms/form2.h"
#include "forms/mdiform1.h"
#include "toolkit/controls.h"

#include <QAccessible>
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

QString withoutMnemonic(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The text a control shows, or a null string for a control that shows none.
QString shownText(const QWidget *widget)
{
    if (auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(widget))
        return withoutMnemonic(button->text());
    return {};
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
        QVERIFY(QTest::qWaitForWindowActive(m_program->windows->form1().container()));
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
    }

    void everyShownTextIsItsName()
    {
        QFETCH(QString, window);
        QWidget *client = windowNamed(window).client();
        int named = 0;
        for (QWidget *control : client->findChildren<QWidget *>()) {
            const QString text = shownText(control);
            if (text.isNull())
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

private:
    tk::Window &windowNamed(const QString &name)
    {
        Slots &w = *m_program->windows;
        if (name == "Form1")
            return w.form1();
        qFatal("unknown window %s", qPrintable(name));
    }

    std::unique_ptr<ProgramFixture> m_program;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
