// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The intro window as the user sees it: controls, texts, fonts, focus, and what reacts to clicks.
#include "support/fixture.h"
#include "support/geometry.h"
#include "support/guardedtest.h"

#include "forms/introwindow.h"
#include "resources/heart.h"
#include "resources/version.h"
#include "windowkit/controls.h"

#include <QFontInfo>
#include <QLabel>
#include <QPushButton>

// Checks the intro window on its live widgets, which the tests look up by object name under the
// window's client. Each test function, and each row of a data-driven one, gets a program of its
// own: init() walks it to the intro and cleanup() destroys it, so a resize or a click in one test
// can't reach the next. The tests share just the fixture and the client pointer that init() takes
// from it.
class TestIntro : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_program = std::make_unique<ProgramFixture>();
        // The walk must come first: the client pointer is taken from the intro once the program
        // has reached that state, and the tests that click, type or render need it exposed.
        QVERIFY(m_program->walkTo(State::Intro));
        m_client = m_program->program->intro().client();
        QVERIFY(QTest::qWaitForWindowExposed(m_client));
    }

    void cleanup()
    {
        // Destroying the program before counting makes a top-level window that outlives it fail
        // the test that left it behind. The client pointer must not be used from here until the
        // next init() sets it again.
        m_program.reset();
        QCOMPARE(livingTopLevels(), 0);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("name");
        // Position and size are in twips, 1440 to the inch, so 15 to a pixel at 96 DPI: Command1's
        // 2520, 960, 2175, 615 is then 168, 64, 145, 41 in pixels.
        QTest::addColumn<QRect>("twips");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");

        QTest::newRow("Label1")
            << "Label1" << QRect(120, 120, 8175, 615)
            << "Take our Rosequill to see if you are that dufus that everyone keeps talking "
               "about at the office:"
            << 12.0 << true;
        QTest::newRow("Command1") << "Command1" << QRect(2520, 960, 2175, 615) << "Take the Test"
                                  << 8.25 << false;
        QTest::newRow("Label3")
            << "Label3" << QRect(240, 1920, 7695, 375)
            << "Brought to you by Hollowbrook - Your Family's Discount Online Superstore." << 9.75
            << false;
        QTest::newRow("Label4") << "Label4" << QRect(2160, 2280, 3375, 255)
                                << QString::fromUtf8(resources::settings::kMakerUrl) << 9.75
                                << false;
        QTest::newRow("Image1") << "Image1" << QRect(3000, 2640, 1200, 1080) << QString() << 8.25
                                << false;
    }

    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, twips);
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(bool, bold);

        QWidget *control = m_client->findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), px(twips));
        // A control that is neither a label nor a push button passes through both branches and is
        // checked for geometry and font alone.
        if (auto *label = qobject_cast<QLabel *>(control)) {
            QCOMPARE(label->text(), text);
            QCOMPARE(label->textFormat(), Qt::PlainText); // the address is no link
            QVERIFY(label->wordWrap());
            QCOMPARE(label->alignment(), Qt::AlignLeft | Qt::AlignTop);
            QCOMPARE(label->focusPolicy(), Qt::NoFocus);
        } else if (auto *button = qobject_cast<QPushButton *>(control)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }
        // QFontInfo reports the font actually in use, not the one asked for, so a substituted size
        // or weight shows up here. At 96 DPI the sizes are whole pixels: 8.25 points is 11, 9.75
        // is 13 and 12 is 16.
        const QFontInfo font(control->font());
        QCOMPARE(font.pointSizeF(), points);
        QCOMPARE(font.bold(), bold);
        QVERIFY(!font.italic());
        QVERIFY(!font.underline());
        QVERIFY(!font.strikeOut());
    }

    // Cut off at the client edge (deliberate behaviour controls-cut-at-edge).
    void labelsRunPastTheClientEdge()
    {
        for (const char *name : {"Label1", "Label3"}) {
            auto *label = m_client->findChild<QLabel *>(name);
            // QRect::right() is the last column inside the rectangle, so a label that fits exactly
            // ends at width() - 1 and fails this check.
            QVERIFY(label->geometry().right() >= m_client->width());
        }
        // Widening the window reveals them; nothing moves or resizes.
        const QRect before = m_client->findChild<QLabel *>("Label1")->geometry();
        m_client->resize(m_client->width() + 100, m_client->height());
        QCOMPARE(m_client->findChild<QLabel *>("Label1")->geometry(), before);
    }

    void theButtonHoldsTheFocus()
    {
        // QApplication::focusWidget() is null while no window of the application is active, so
        // activation has to be waited for before the focus is read.
        m_client->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_client));
        QCOMPARE(QApplication::focusWidget(), m_client->findChild<QPushButton *>("Command1"));
        // Tab has nowhere else to go: labels and the picture take no focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), m_client->findChild<QPushButton *>("Command1"));
    }

    void clickingAnythingButTheButtonDoesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("question") << "Label1";
        QTest::newRow("maker") << "Label3";
        QTest::newRow("web address") << "Label4";
        QTest::newRow("heart") << "Image1";
    }

    void clickingAnythingButTheButtonDoesNothing()
    {
        QFETCH(QString, name);
        QWidget *control = m_client->findChild<QWidget *>(name);
        // The point is in the control's own coordinates.
        QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseDClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(m_program->program->intro().isVisible());
        QCOMPARE(m_program->program->peek("MDIForm1"), nullptr);
    }

    void theHeartIsStretchedPixelArt()
    {
        auto *image = m_client->findChild<windowkit::ImageBox *>("Image1");
        // The drawn 32-pixel image, not the desktop's traced heart (deliberate behaviour
        // traced-desktop-heart).
        QCOMPARE(image->picture().toImage().convertToFormat(QImage::Format_ARGB32),
                 resources::heartImage(32).convertToFormat(QImage::Format_ARGB32));
        QImage shot(image->size(), QImage::Format_ARGB32);
        // A new QImage holds uninitialised pixels. White is among the colours accepted below
        // because whatever the render leaves unpainted keeps it.
        shot.fill(Qt::white);
        image->render(&shot);
        // Pure colours only: the enlargement does not blend pixels.
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QRgb p = shot.pixel(x, y);
                // Smooth scaling would mix neighbours along the edges, giving for example 255,
                // 128, 128 between red and white, which matches none of these.
                QVERIFY2(p == qRgb(255, 0, 0) || p == qRgb(128, 128, 128) ||
                             p == m_client->palette().color(QPalette::Window).rgb() ||
                             p == qRgb(255, 255, 255),
                         qPrintable(QString::number(p, 16)));
            }
        }
        // An image with no heart in it would pass the loop, as background alone is accepted there;
        // the red centre pixel rules that out.
        QCOMPARE(shot.pixel(shot.width() / 2, shot.height() / 2), qRgb(255, 0, 0));
    }

private:
    std::unique_ptr<ProgramFixture> m_program;
    QWidget *m_client = nullptr;
};

ROSEQUILL_TEST_MAIN(TestIntro)
#include "tst_intro.moc"
