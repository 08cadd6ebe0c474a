// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The window runtime's pure parts: twips conversion, fonts, the run-time error report and the
// handlers that raise it.
#include "support/guardedtest.h"

#include "windowkit/fonts.h"
#include "windowkit/run.h"
#include "windowkit/runtimeerror.h"
#include "windowkit/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QTest>

#include <new>
#include <stdexcept>

// Checks unit conversion, font substitution and the way failures turn into reports, without a
// program or windows behind them. The font rows depend on initTestCase having registered the
// substitutes. Each error test makes a Run of its own, gives it a reporter in place of a message
// to the user, sends handlers through it, and then looks at what was reported and, in two of them,
// at whether the run has ended. One test changes the logging rules, which are global to the
// process, and resets them before it finishes.
class TestWindowkit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { windowkit::registerFontSubstitutes(); }

    // The rows follow pixels = twips * dpi / 1440, rounded to the nearest whole number, as an inch
    // has 1440 twips.
    void twipsToPixels_data()
    {
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 96.0 << 0;
        QTest::newRow("one pixel at 96 dpi") << 15 << 96.0 << 1;
        QTest::newRow("an inch at 96 dpi") << 1440 << 96.0 << 96;
        QTest::newRow("intro window width") << 7695 << 96.0 << 513;
        // 8 * 96 / 1440 is 0.53 and gives 1, while the 7 below gives 0.47 and so 0.
        QTest::newRow("rounds up from half") << 8 << 96.0 << 1;
        QTest::newRow("rounds down below half") << 7 << 96.0 << 0;
        QTest::newRow("an inch at 144 dpi") << 1440 << 144.0 << 144;
        // 375 * 144 / 1440 is exactly 37.5, the one row that fixes what happens on a true half: it
        // goes up to 38.
        QTest::newRow("row height at 144 dpi") << 375 << 144.0 << 38;
        QTest::newRow("negative stays symmetric") << -15 << 96.0 << -1;
    }

    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(windowkit::twipsToPixels(twips, dpi), pixels);
    }

    // The round trip is exact in this direction, as a pixel at 96 dpi is a whole 15 twips. The
    // other way loses detail: 8 twips become 1 pixel, and that becomes 15 twips.
    void pixelsBackToTwips()
    {
        for (int pixels : {0, 1, 25, 513, 1000})
            QCOMPARE(windowkit::twipsToPixels(windowkit::pixelsToTwips(pixels, 96), 96), pixels);
        QCOMPARE(windowkit::pixelsToTwips(1, 96), 15);
    }

    void sansSerifIsSubstituted_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::newRow("default 8.25") << 8.25 << 400 << false;
        QTest::newRow("9.75 regular") << 9.75 << 400 << false;
        QTest::newRow("12 bold") << 12.0 << 700 << false;
        QTest::newRow("18 bold italic") << 18.0 << 700 << true;
    }

    void sansSerifIsSubstituted()
    {
        QFETCH(double, points);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        const QFont font = windowkit::toQFont({"MS Sans Serif", points, weight, italic});
        // QFontInfo describes the font that was really matched, while QFont would repeat the
        // request, so this also fails on a machine without Liberation Sans.
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        // Fractional sizes must survive: 8.25 rounded to 8 points would fail here.
        QCOMPARE(info.pointSizeF(), points);
        QCOMPARE(info.bold(), weight == 700);
        QCOMPARE(info.italic(), italic);
    }

    // Whatever fails in a handler reaches the user as the one standard report, under the number
    // it has; the program's own errors keep theirs. A sum past 16 bits is error 6 (ARCHITECTURE.md,
    // deliberate behaviour scoring-errors).
    void failuresBecomeRunTimeErrors_data()
    {
        // The number picks the case in the switch of the test; 4 falls to the default, which
        // throws a plain int.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("report");
        QTest::newRow("the program's own")
            << 0 << "Run-time error '91':\n\nObject variable not set";
        QTest::newRow("out of memory") << 1 << "Run-time error '7':\n\nOut of memory";
        // std::overflow_error derives from std::runtime_error, so it has to be recognised before
        // its base class, or this row would come out as error 440 with the text "16 bits".
        QTest::newRow("past 16 bits") << 2 << "Run-time error '6':\n\nOverflow";
        QTest::newRow("anything else") << 3 << "Run-time error '440':\n\nno such thing";
        // An int carries no message, so a fixed text takes the place of what() in the row above.
        QTest::newRow("not even an exception") << 4 << "Run-time error '440':\n\nAutomation error";
    }

    void failuresBecomeRunTimeErrors()
    {
        QFETCH(int, failure);
        QFETCH(QString, report);
        QStringList reports;
        windowkit::Run run;
        run.setErrorReporter(
            [&reports](const windowkit::RuntimeError &error) { reports << error.message(); });
        bool after = false;
        run.runHandler([&] {
            switch (failure) {
            case 0:
                throw windowkit::RuntimeError(windowkit::errors::kObjectVariableNotSet,
                                              "Object variable not set");
            case 1:
                throw std::bad_alloc();
            case 2:
                throw std::overflow_error("16 bits");
            case 3:
                throw std::runtime_error("no such thing");
            default:
                throw 1;
            }
        });
        run.runHandler([&] { after = true; }); // the program is ending: nothing runs any more
        QVERIFY(run.hasEnded());
        // Comparing the whole list also proves that the failure was reported once and that the
        // second handler added nothing.
        QCOMPARE(reports, QStringList{report});
        QVERIFY(!after);
    }

    // A handler that skips its failing steps goes on, reports nothing, and leaves a line for
    // whoever turns the category on; a plain bug's exception too.
    void skippedFailuresAreLogged_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("line");
        // In the log the number and the text share one line, where the report to the user puts a
        // blank line between them.
        QTest::newRow("the program's own")
            << 0
            << "skipped a failing step: Run-time error '91': Object variable or With block "
               "variable not set";
        QTest::newRow("a plain bug")
            << 1 << "skipped a failing step: Run-time error '440': no row 7";
    }

    void skippedFailuresAreLogged()
    {
        QFETCH(int, failure);
        QFETCH(QString, line);
        QLoggingCategory::setFilterRules(QStringLiteral("rosequill.skipped.debug=true"));
        // Besides keeping the line out of the output, this fails the test if the message never
        // arrives.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        windowkit::Run run;
        run.setErrorReporter(
            [](const windowkit::RuntimeError &) { QFAIL("a skipped step was reported"); });
        bool after = false;
        run.runHandler([&] {
            // runSkippingFailure returns false when the step threw and true when it ran through. A
            // failing QVERIFY here leaves just the lambda, so the logging rules are still reset
            // below and after stays false.
            QVERIFY(!windowkit::runSkippingFailure([&] {
                if (failure == 0)
                    throw windowkit::objectVariableNotSet();
                throw std::out_of_range("no row 7");
            }));
            QVERIFY(windowkit::runSkippingFailure([&] { after = true; }));
        });
        QLoggingCategory::setFilterRules({});
        QVERIFY(after);
        QVERIFY(!run.hasEnded());
    }

    // A guarded handler takes the signal's arguments it names; its failure is the report.
    void guardedHandlersTakeTheSignalsArguments()
    {
        windowkit::Run run;
        QStringList reports;
        run.setErrorReporter(
            [&reports](const windowkit::RuntimeError &error) { reports << error.message(); });
        QObject sender;
        QObject context;
        QString named;
        int calls = 0;
        // The signal carries one string: this handler takes it and the next one leaves it out, and
        // guarded has to serve both.
        connect(&sender, &QObject::objectNameChanged, &context,
                run.guarded([&named](const QString &name) { named = name; }));
        connect(&sender, &QObject::objectNameChanged, &context, run.guarded([&calls] { ++calls; }));
        sender.setObjectName(QStringLiteral("Command1"));
        QCOMPARE(named, QStringLiteral("Command1"));
        QCOMPARE(calls, 1);
        QVERIFY(reports.isEmpty());

        // Connected last, so it runs after the two earlier handlers, which are still attached. It
        // throws the name it was given, so the report proves that the argument arrived and the
        // failure was caught.
        connect(&sender, &QObject::objectNameChanged, &context,
                run.guarded([](const QString &name) { throw windowkit::RuntimeError(13, name); }));
        // The name has to differ from the one before, because objectNameChanged is not emitted for
        // an unchanged name.
        sender.setObjectName(QStringLiteral("Option1"));
        QCOMPARE(reports, QStringList{QStringLiteral("Run-time error '13':\n\nOption1")});
    }
};

ROSEQUILL_TEST_MAIN(TestWindowkit)
#include "tst_windowkit.moc"
