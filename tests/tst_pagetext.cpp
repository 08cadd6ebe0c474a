// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What a page writes, made safe to show or to log.
#include "support/guardedtest.h"

#include "browser/pagetext.h"

#include <QTest>

class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    // A page's title for the caption, and a page's console line for the log.
    void pageText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("logLine");
        const auto u = [](const char *utf8) { return QString::fromUtf8(utf8); };
        QTest::newRow("an ordinary title") << u("Gift Store \u2013 Valentine\u2019s roses")
                                           << u("Gift Store \u2013 Valentine\u2019s roses")
                                           << u("Gift Store \u2013 Valentine\u2019s roses");
        QTest::newRow("right to left, marks kept")
            << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)") << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)")
            << u("\u05D7\u05E0\u05D5\u05EA\u200F (1)");
        QTest::newRow("beyond the basic plane")
            << u("Roses \U0001F339") << u("Roses \U0001F339") << u("Roses \U0001F339");
        QTest::newRow("a line separator") << u("Gift Store\u2028Rosequill has found a problem")
                                          << u("Gift Store Rosequill has found a problem")
                                          << u("Gift Store\\u2028Rosequill has found a problem");
        QTest::newRow("new lines and a terminal's escape")
            << u("a\nRosequill: run-time error 7\x1b]0;owned\x07")
            << u("a Rosequill: run-time error 7 ]0;owned ")
            << u("a\\nRosequill: run-time error 7\\u001b]0;owned\\u0007");
        QTest::newRow("an override that reverses the name")
            << u("\u202Elliuqeso\u202CR") << u("lliuqesoR") << u("\\u202elliuqeso\\u202cR");
        QTest::newRow("an isolate") << u("\u2067abc\u2069") << u("abc") << u("\\u2067abc\\u2069");
        QTest::newRow("half a character")
            << QString(QChar(0xD83C)) + u("x") << u("x") << u("\\ud83cx");
        QTest::newRow("a backslash") << u("a\\nb") << u("a\\nb") << u("a\\\\nb");
    }

    void pageText()
    {
        QFETCH(QString, text);
        QFETCH(QString, caption);
        QFETCH(QString, logLine);
        QCOMPARE(browser::oneLine(text), caption);
        QCOMPARE(browser::escapedLine(text), logLine);
    }

    void aLogLineIsCut()
    {
        QCOMPARE(browser::escapedLine(QString(5, QLatin1Char('x')), 5), QStringLiteral("xxxxx"));
        QCOMPARE(browser::escapedLine(QString(6, QLatin1Char('x')), 5), QStringLiteral("xxxxx..."));
        QCOMPARE(browser::escapedLine(QString(100000, QLatin1Char('\n'))).size(), 300 + 3);
    }
};

ROSEQUILL_TEST_MAIN(TestPageText)
#include "tst_pagetext.moc"
