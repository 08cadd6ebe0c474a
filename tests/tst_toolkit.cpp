// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The toolkit layer's pure parts: twips conversion, fonts, the run-time error report, the heart
// icon, the platform chosen on GNOME.
#include "resources/heart.h"
#include "resources/heart.xpm.h"
#include "toolkit/fonts.h"
#include "toolkit/pagetext.h"
#include "toolkit/qtworkarounds/gnometitlebar.h"
#include "toolkit/run.h"
#include "toolkit/runtimeerror.h"
#include "toolkit/twips.h"

#include <QApplication>
#include <QFontInfo>
#include <QLoggingCategory>
#include <QTest>

#include <new>
#include <stdexcept>

// Checks the toolkit's results against fixed tables and small scenarios, with no window shown. Qt
// Test runs the private slots in the order they are declared; a slot whose name ends in _data
// fills a table, and the slot of the same name then runs once for each row, fetching the columns
// by name and type. The error tests put a collecting or failing reporter in a local Run, so that
// each starts with a run that has not ended. Fonts, logging rules and environment variables belong
// to the whole process: the substitutes stay registered throughout, while the tests that touch the
// other two set them back before their last checks.
class TestToolkit : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the other slots. The substitutes must be in place before
    // sansSerifIsSubstituted asks for a font.
    void initTestCase() { tk::registerFontSubstitutes(); }

    void twipsToPixels_data()
    {
        // An inch is 1440 twips, so the expected value is twips * dpi / 1440, rounded: 7695 * 96 /
        // 1440 = 513.
        QTest::addColumn<int>("twips");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<int>("pixels");
        QTest::newRow("zero") << 0 << 96.0 << 0;
        QTest::newRow("one pixel at 96 dpi") << 15 << 96.0 << 1;
        QTest::newRow("an inch at 96 dpi") << 1440 << 96.0 << 96;
        QTest::newRow("intro window width") << 7695 << 96.0 << 513;
        // At 96 dpi a pixel is 15 twips, so this row and the next lie on either side of the half:
        // 8 twips are 0.53 of a pixel, 7 are 0.47.
        QTest::newRow("rounds up from half") << 8 << 96.0 << 1;
        QTest::newRow("rounds down below half") << 7 << 96.0 << 0;
        QTest::newRow("an inch at 144 dpi") << 1440 << 144.0 << 144;
        // The one row that lands exactly on a half: 375 * 144 / 1440 = 37.5, which must go up to
        // 38.
        QTest::newRow("row height at 144 dpi") << 375 << 144.0 << 38;
        QTest::newRow("negative stays symmetric") << -15 << 96.0 << -1;
    }

    void twipsToPixels()
    {
        QFETCH(int, twips);
        QFETCH(double, dpi);
        QFETCH(int, pixels);
        QCOMPARE(tk::twipsToPixels(twips, dpi), pixels);
    }

    void pixelsBackToTwips()
    {
        // Whole pixels survive the trip through twips because each is exactly 15 twips at 96 dpi:
        // 25 becomes 375 and then 25 again. The other direction is not promised, since 8 twips
        // come back as 15.
        for (int pixels : {0, 1, 25, 513, 1000})
            QCOMPARE(tk::twipsToPixels(tk::pixelsToTwips(pixels, 96), 96), pixels);
        QCOMPARE(tk::pixelsToTwips(1, 96), 15);
    }

    void sansSerifIsSubstituted_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        // Fractional sizes must not be rounded to whole points: 8.25 points are 11 pixels at 96
        // dpi, and 9.75 are 13.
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
        const QFont font = tk::toQFont({"MS Sans Serif", points, weight, italic});
        // QFontInfo tells which font was really matched, where QFont would only repeat the family
        // asked for. The test therefore needs Liberation Sans on the machine.
        const QFontInfo info(font);
        QCOMPARE(info.family(), QStringLiteral("Liberation Sans"));
        QCOMPARE(info.pointSizeF(), points);
        QCOMPARE(info.bold(), weight == 700);
        QCOMPARE(info.italic(), italic);
    }

    // Whatever fails in a handler reaches the user as the one standard report, under the number
    // it has; the program's own errors keep theirs. A sum past 16 bits is error 6 (ARCHITECTURE.md,
    // deliberate behaviour scoring-errors).
    void failuresBecomeRunTimeErrors_data()
    {
        // Exceptions of different types cannot share a column, so a number stands for each and the
        // test's switch throws the matching one. A new row needs a new case there, or it falls to
        // the default and throws an int.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("report");
        QTest::newRow("the program's own")
            << 0 << "Run-time error '91':\n\nObject variable not set";
        QTest::newRow("out of memory") << 1 << "Run-time error '7':\n\nOut of memory";
        // The report has the fixed word for error 6, not the exception's own "16 bits"; the next
        // row, in contrast, keeps the exception's text under 440.
        QTest::newRow("past 16 bits") << 2 << "Run-time error '6':\n\nOverflow";
        QTest::newRow("anything else") << 3 << "Run-time error '440':\n\nno such thing";
        // A thrown int has no text to pass on, so the report falls back on a fixed one.
        QTest::newRow("not even an exception") << 4 << "Run-time error '440':\n\nAutomation error";
    }

    void failuresBecomeRunTimeErrors()
    {
        QFETCH(int, failure);
        QFETCH(QString, report);
        QStringList reports;
        tk::Run run;
        run.setErrorReporter(
            [&reports](const tk::RuntimeError &error) { reports << error.message(); });
        bool after = false;
        // Nothing thrown here may leave runHandler, not even the int, or the checks below would
        // never be reached.
        run.runHandler([&] {
            switch (failure) {
            case 0:
                throw tk::RuntimeError(tk::errors::kObjectVariableNotSet,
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
        // Comparing whole lists also proves that there was exactly one report.
        QCOMPARE(reports, QStringList{report});
        QVERIFY(!after);
    }

    // A handler that skips its failing steps goes on, reports nothing, and leaves a line for
    // whoever turns the category on; a plain bug's exception too.
    void skippedFailuresAreLogged_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("line");
        // The log has a single space where the report has two line breaks after the number, so the
        // entry stays on one line.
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
        // The category's debug output has to be on, or the expected line would not be written. The
        // rule holds for the whole process until it is cleared below.
        QLoggingCategory::setFilterRules(QStringLiteral("rosequill.skipped.debug=true"));
        // Must come before the step that logs. Qt Test then demands the message: the test fails if
        // this exact text does not arrive.
        QTest::ignoreMessage(QtDebugMsg, qPrintable(line));
        tk::Run run;
        run.setErrorReporter(
            [](const tk::RuntimeError &) { QFAIL("a skipped step was reported"); });
        bool after = false;
        run.runHandler([&] {
            // runSkippingFailure answers false for a step that threw and true for one that
            // finished. A failed QVERIFY in here leaves only the lambda, so the outcome is checked
            // again outside through the flag.
            QVERIFY(!tk::runSkippingFailure([&] {
                if (failure == 0)
                    throw tk::objectVariableNotSet();
                throw std::out_of_range("no row 7");
            }));
            QVERIFY(tk::runSkippingFailure([&] { after = true; }));
        });
        QLoggingCategory::setFilterRules({});
        QVERIFY(after);
        // Unlike a reported failure, a skipped one leaves the run open for later handlers.
        QVERIFY(!run.hasEnded());
    }

    // A guarded handler takes the signal's arguments it names; its failure is the report.
    void guardedHandlersTakeTheSignalsArguments()
    {
        tk::Run run;
        QStringList reports;
        run.setErrorReporter(
            [&reports](const tk::RuntimeError &error) { reports << error.message(); });
        QObject sender;
        QObject context;
        QString named;
        int calls = 0;
        // The same signal goes to a handler that names its argument and to one that names none;
        // guarded has to suit both.
        connect(&sender, &QObject::objectNameChanged, &context,
                run.guarded([&named](const QString &name) { named = name; }));
        connect(&sender, &QObject::objectNameChanged, &context, run.guarded([&calls] { ++calls; }));
        sender.setObjectName(QStringLiteral("Command1"));
        QCOMPARE(named, QStringLiteral("Command1"));
        QCOMPARE(calls, 1);
        QVERIFY(reports.isEmpty());

        // The text thrown is the signal's argument, so the report proves both that the argument
        // arrived and that number 13 was kept.
        connect(&sender, &QObject::objectNameChanged, &context,
                run.guarded([](const QString &name) { throw tk::RuntimeError(13, name); }));
        // The name must differ from the one before, as QObject emits objectNameChanged only on a
        // change.
        sender.setObjectName(QStringLiteral("Option1"));
        QCOMPARE(reports, QStringList{QStringLiteral("Run-time error '13':\n\nOption1")});
    }

    // A page's title for the caption, and a page's console line for the log.
    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("logLine");
        const auto u = [](const char *utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("an ordinary title")
            << u("Gift Store \u2013 Valentine\u2019s roses")
            << u("Gift Store \u2013 Valentine\u2019s roses")
            << u("Gift Store \u2013 Valentine\u2019s roses");
        // The right-to-left mark U+200F passes through both functions unchanged, unlike the
        // overrides and isolates further down.
        QTest::newRow("right to left, marks kept")
            << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)") << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)")
            << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)");
        QTest::newRow("beyond the basic plane")
            << u("Roses \U0001F339") << u("Roses \U0001F339") << u("Roses \U0001F339");
        // U+2028 breaks a line just as a newline does, so the caption gets a space and the log an
        // escape.
        QTest::newRow("a line separator")
            << u("Gift Store\u2028Rosequill has found a problem")
            << u("Gift Store Rosequill has found a problem")
            << u("Gift Store\\u2028Rosequill has found a problem");
        QTest::newRow("new lines and a terminal's escape")
            << u("a\nRosequill: run-time error 7\x1b]0;owned\x07")
            << u("a Rosequill: run-time error 7 ]0;owned ")
            << u("a\\nRosequill: run-time error 7\\u001b]0;owned\\u0007");
        // Direction overrides vanish from the caption without leaving a space, and the letters
        // stay in their stored order.
        QTest::newRow("an override that reverses the name")
            << u("\u202Elliuqeso\u202CR") << u("lliuqesoR") << u("\\u202elliuqeso\\u202cR");
        QTest::newRow("an isolate") << u("\u2067abc\u2069") << u("abc") << u("\\u2067abc\\u2069");
        // 0xD83C is the first half of the pair that makes the rose above. Alone it is no
        // character, so the caption drops it; it is built from a QChar because valid UTF-8 cannot
        // hold it.
        QTest::newRow("half a character")
            << QString(QChar(0xD83C)) + u("x") << u("x") << u("\\ud83cx");
        // The log doubles a backslash so that a typed backslash and n cannot be mistaken for an
        // escaped newline.
        QTest::newRow("a backslash") << u("a\\nb") << u("a\\nb") << u("a\\\\nb");
    }

    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, logLine);
        QCOMPARE(tk::oneLine(text), caption);
        QCOMPARE(tk::escapedLine(text), logLine);
    }

    void aLogLineIsCut()
    {
        // A text exactly at the limit is left whole; the dots appear only when something was cut,
        // and come on top of the limit.
        QCOMPARE(tk::escapedLine(QString(5, QLatin1Char('x')), 5), QStringLiteral("xxxxx"));
        QCOMPARE(tk::escapedLine(QString(6, QLatin1Char('x')), 5), QStringLiteral("xxxxx..."));
        // The default limit of 300 counts escaped characters: each newline becomes two, so 300 of
        // them would already give 600.
        QCOMPARE(tk::escapedLine(QString(100000, QLatin1Char('\n'))).size(), 300 + 3);
    }

    void heartImages_data()
    {
        // The test chooses between two XPM texts and takes the larger for anything but 16, so a
        // further size needs its own text there.
        QTest::addColumn<int>("size");
        QTest::newRow("16 x 16") << 16;
        QTest::newRow("32 x 32") << 32;
    }

    void heartImages()
    {
        QFETCH(int, size);
        const QImage image = rq::heartImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        // The program decodes the XPM text itself: it must read it as Qt's XPM reader does.
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32),
                 QImage(size == 16 ? heart_16_xpm : heart_32_xpm)
                     .convertToFormat(QImage::Format_ARGB32));
        const QRgb red = qRgb(255, 0, 0), grey = qRgb(128, 128, 128);
        int redCount = 0, greyCount = 0;
        for (int y = 0; y < size; ++y) {
            // Stays -1 for a row without an opaque pixel, which then skips the edge check below.
            int rightmost = -1;
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                QCOMPARE(qAlpha(pixel), 255); // a 1-bit mask: opaque or transparent
                const QRgb colour = pixel | 0xff000000;
                QVERIFY2(colour == red || colour == grey,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                rightmost = x;
                redCount += colour == red;
                greyCount += colour == grey;
            }
            // A second pass, because the right edge is known only once the whole row has been
            // read. The alpha test keeps out transparent pixels whose hidden colour happens to be
            // grey.
            for (int x = 0; x < size; ++x) {
                if ((image.pixel(x, y) | 0xff000000) == grey && qAlpha(image.pixel(x, y)))
                    QVERIFY2(x == rightmost && x >= size / 2, "grey only on the right outline");
            }
            // Every row of the heart ends in its grey edge: the shadow runs down to the point.
            if (rightmost >= 0)
                QCOMPARE(image.pixel(rightmost, y) | 0xff000000, grey);
        }
        QVERIFY(redCount > size * size / 2); // the heart fills nearly the whole image
        // A row has at most one grey pixel, its right edge, so this asks for the outline in at
        // least half the rows: 8 of 16.
        QVERIFY(greyCount >= size / 2);
        // Transparent corners, and a point at the bottom centre.
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(image.pixel(size - 1, size - 1)), 0);
        QCOMPARE(qAlpha(image.pixel(size / 2, 0)), 0); // the notch between the lobes
    }

    void heartIconHoldsBothImages()
    {
        const QIcon icon = rq::heartIcon();
        const QList<QSize> sizes = icon.availableSizes();
        QVERIFY(sizes.contains(QSize(16, 16)));
        QVERIFY(sizes.contains(QSize(32, 32)));
        // Asking for 16 must give the small image itself, not the large one scaled down. Both
        // sides are converted because QImage counts images of different formats as unequal.
        QCOMPARE(icon.pixmap(16).toImage().convertToFormat(QImage::Format_ARGB32),
                 rq::heartImage(16).convertToFormat(QImage::Format_ARGB32));
    }

    // Where Qt has no title bar of GNOME's, a GNOME Wayland session runs the program through
    // XWayland, unless the user chose; elsewhere, and on later Qt, Qt chooses.
    void gnomeWaylandChoosesXWayland_data()
    {
        QTest::addColumn<QByteArrayList>("environment"); // NAME=value, unset where not named
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<bool>("throughX");
        const QByteArrayList gnome = {"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=wayland",
                                      "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"};
        QTest::newRow("GNOME on Wayland") << gnome << QByteArrayList() << true;
        // The desktop variable is a list split by colons, and GNOME may stand anywhere in it. With
        // no session type given, WAYLAND_DISPLAY is enough to show a Wayland session.
        QTest::newRow("a desktop built on GNOME")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=ubuntu:GNOME", "WAYLAND_DISPLAY=wayland-0",
                              "DISPLAY=:0"}
            << QByteArrayList() << true;
        QTest::newRow("the user's platform")
            << gnome + QByteArrayList{"QT_QPA_PLATFORM=wayland"} << QByteArrayList() << false;
        QTest::newRow("the user's -platform")
            << gnome << QByteArrayList{"-platform", "wayland"} << false;
        QTest::newRow("the user's --platform")
            << gnome << QByteArrayList{"--platform", "wayland"} << false;
        // Without DISPLAY there is no X server to go through, so the choice stays with Qt.
        QTest::newRow("no X at hand")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "WAYLAND_DISPLAY=wayland-0"}
            << QByteArrayList() << false;
        QTest::newRow("GNOME on X11")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=GNOME", "XDG_SESSION_TYPE=x11", "DISPLAY=:0"}
            << QByteArrayList() << false;
        // Differs from the first row in the desktop's name alone.
        QTest::newRow("KDE on Wayland")
            << QByteArrayList{"XDG_CURRENT_DESKTOP=KDE", "XDG_SESSION_TYPE=wayland",
                              "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"}
            << QByteArrayList() << false;
    }

    void gnomeWaylandChoosesXWayland()
    {
        QFETCH(QByteArrayList, environment);
        QFETCH(QByteArrayList, arguments);
        QFETCH(bool, throughX);
        // All the variables the rows set. They are cleared first so that the session running the
        // test cannot colour a row; a row that uses another variable needs it added here, or it
        // would leak into later rows.
        const char *const names[] = {"QT_QPA_PLATFORM", "XDG_CURRENT_DESKTOP", "XDG_SESSION_TYPE",
                                     "WAYLAND_DISPLAY", "DISPLAY"};
        // Holds only variables that were set, so that an unset one is not restored as an empty
        // one.
        QHash<QByteArray, QByteArray> saved;
        for (const char *name : names) {
            if (qEnvironmentVariableIsSet(name))
                saved.insert(name, qgetenv(name));
            qunsetenv(name);
        }
        for (const QByteArray &setting : environment) {
            // Splits at the first equals sign, so a value may contain more of them.
            const qsizetype equals = setting.indexOf('=');
            qputenv(setting.left(equals).constData(), setting.mid(equals + 1));
        }
        // The program's name comes first, as in a real command line. The other pointers borrow
        // from the fetched arguments, which must outlive the call.
        std::vector<const char *> argv{"rosequill"};
        for (const QByteArray &argument : arguments)
            argv.push_back(argument.constData());
        const QByteArray platform =
            tk::qtworkarounds::platformOnGnomeWayland(int(argv.size()), argv.data());
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave the row's environment to the tests after it.
        for (const char *name : names) {
            qunsetenv(name);
            if (saved.contains(name))
                qputenv(name, saved.value(name));
        }
#if QT_VERSION < QT_VERSION_CHECK(6, 7, 0)
        // Qt tries the platforms in this list in order, so Wayland remains the fallback if xcb
        // cannot start. An empty result leaves the choice to Qt.
        QCOMPARE(platform, throughX ? QByteArray("xcb;wayland") : QByteArray());
#else
        // GNOME's own title bar: nothing to get round.
        Q_UNUSED(throughX);
        QCOMPARE(platform, QByteArray());
#endif
    }
};

// Supplies main with a QApplication, which the fonts, pixmaps and icons above need.
QTEST_MAIN(TestToolkit)
#include "tst_toolkit.moc"
