// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// What a page writes, made safe to show or to log: the one boundary (browser/pagetext.h), use by
// use.
#include "support/guardedtest.h"

#include "browser/pagetext.h"

#include <QRegularExpression>
#include <QTest>

Q_DECLARE_METATYPE(browser::PageText)

namespace {
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private slots:
    // A page's title for the caption and for assistive technology, a tooltip or a dialog's
    // message, an address's text, and a page's console line for the log.
    void shown_data()
    {
        using browser::PageText;
        QTest::addColumn<QString>("text");
        QTest::addColumn<PageText>("as");
        QTest::addColumn<QString>("expected");
        const struct
        {
            const char *name;
            QString text;
            QString oneLine, lines, address, logLine;
        } rows[] = {
            {"an ordinary title", u("Gift Store \u2013 Valentine\u2019s roses"),
             u("Gift Store \u2013 Valentine\u2019s roses"),
             u("Gift Store \u2013 Valentine\u2019s roses"),
             u("Gift%20Store%20\u2013%20Valentine\u2019s%20roses"),
             u("Gift Store \u2013 Valentine\u2019s roses")},
            {"right to left, marks kept where they show nothing",
             u("\u05D7\u05E0\u05D5\u05EA\u200F (1)"), u("\u05D7\u05E0\u05D5\u05EA\u200F (1)"),
             u("\u05D7\u05E0\u05D5\u05EA\u200F (1)"), u("\u05D7\u05E0\u05D5\u05EA%E2%80%8F%20(1)"),
             u("\u05D7\u05E0\u05D5\u05EA\u200F (1)")},
            {"beyond the basic plane", u("Roses \U0001F339"), u("Roses \U0001F339"),
             u("Roses \U0001F339"), u("Roses%20\U0001F339"), u("Roses \U0001F339")},
            {"a line separator", u("Gift Store\u2028Rosequill has found a problem"),
             u("Gift Store Rosequill has found a problem"),
             u("Gift StoreRosequill has found a problem"),
             u("Gift%20Store%E2%80%A8Rosequill%20has%20found%20a%20problem"),
             u("Gift Store\\u2028Rosequill has found a problem")},
            {"new lines and a terminal's escape",
             u("a\nRosequill: run-time error 7\x1b]0;owned\x07"),
             u("a Rosequill: run-time error 7 ]0;owned "),
             u("a\nRosequill: run-time error 7]0;owned"),
             u("a%0ARosequill:%20run-time%20error%207%1B]0;owned%07"),
             u("a\\nRosequill: run-time error 7\\u001b]0;owned\\u0007")},
            {"an override that reverses the name", u("\u202Elliuqeso\u202CR"), u("lliuqesoR"),
             u("lliuqesoR"), u("%E2%80%AElliuqeso%E2%80%ACR"), u("\\u202elliuqeso\\u202cR")},
            {"an isolate", u("\u2067abc\u2069"), u("abc"), u("abc"), u("%E2%81%A7abc%E2%81%A9"),
             u("\\u2067abc\\u2069")},
            {"half a character", QString(QChar(0xD83C)) + u("x"), u("x"), u("x"), u("%EF%BF%BDx"),
             u("\\ud83cx")},
            {"a backslash", u("a\\nb"), u("a\\nb"), u("a\\nb"), u("a\\nb"), u("a\\\\nb")},
            {"a tab", u("a\tb"), u("a b"), u("a\tb"), u("a%09b"), u("a\\u0009b")},
            {"a space of no width", u("gift\u200Bstore"), u("gift\u200Bstore"),
             u("gift\u200Bstore"), u("gift%E2%80%8Bstore"), u("gift\u200Bstore")},
        };
        for (const auto &row : rows) {
            QTest::addRow("%s, one line", row.name) << row.text << PageText::OneLine << row.oneLine;
            QTest::addRow("%s, lines", row.name) << row.text << PageText::Lines << row.lines;
            QTest::addRow("%s, address", row.name) << row.text << PageText::Address << row.address;
            QTest::addRow("%s, log line", row.name) << row.text << PageText::LogLine << row.logLine;
        }
        const QString twentyLines = QString(u("line\n")).repeated(20);
        QTest::newRow("twenty lines, lines") << twentyLines << PageText::Lines << twentyLines;
        QTest::newRow("twenty-one lines, lines")
            << twentyLines + u("line\nline") << PageText::Lines << twentyLines + u("\u2026");
    }

    void shown()
    {
        QFETCH(QString, text);
        QFETCH(browser::PageText, as);
        QFETCH(QString, expected);
        QCOMPARE(browser::shown(text, as), expected);
    }

    void aLogLineIsCut()
    {
        using browser::PageText;
        QCOMPARE(browser::shown(QString(5, QLatin1Char('x')), PageText::LogLine, 5),
                 QStringLiteral("xxxxx"));
        QCOMPARE(browser::shown(QString(6, QLatin1Char('x')), PageText::LogLine, 5),
                 QStringLiteral("xxxxx..."));
        QCOMPARE(browser::shown(QString(100000, QLatin1Char('\n')), PageText::LogLine).size(),
                 browser::kLogLineLength + 3);
    }

    // An address as the address box shows it: no user info, whatever hides or reorders
    // percent-encoded, the host as it is.
    void shownAddress_data()
    {
        QTest::addColumn<QString>("address"); // as the engine hands it over, encoded
        QTest::addColumn<QString>("shown");
        QTest::newRow("an ordinary address") << "https://shop.example/gifts/roses.html?q=red#top"
                                             << "https://shop.example/gifts/roses.html?q=red#top";
        QTest::newRow("user info in front of the real host")
            << "http://hollowbrook.com:secure@localhost:19210/other.html"
            << "http://localhost:19210/other.html";
        QTest::newRow("user info of three hundred blanks")
            << "http://www.hollowbrook.com" + QString("%20").repeated(300) + "@localhost:19210/"
            << "http://localhost:19210/";
        QTest::newRow("an override in the path") << "http://localhost:19210/%E2%80%AEexe.txt"
                                                 << "http://localhost:19210/%E2%80%AEexe.txt";
        QTest::newRow("an isolate and a mark in the path")
            << "http://localhost:19210/gifts/%E2%81%A6https://www.hollowbrook.com%E2%80%8F"
            << "http://localhost:19210/gifts/%E2%81%A6https://www.hollowbrook.com%E2%80%8F";
        QTest::newRow("a line break and a tab in the query") << "http://localhost/?a=%0A%09b"
                                                             << "http://localhost/?a=%0A%09b";
        QTest::newRow("a space") << "http://localhost/a%20b"
                                 << "http://localhost/a%20b";
        QTest::newRow("letters of another script kept")
            << "https://shop.example/%E3%83%90%E3%83%A9"
            << QString::fromUtf8("https://shop.example/\u30D0\u30E9");
        QTest::newRow("a host of letters that pass for another's, in punycode")
            << "http://xn--80ak6aa92e.com/"
            << "http://xn--80ak6aa92e.com/";
        QTest::newRow("a host given in its letters, in punycode")
            << QString::fromUtf8("http://\u0430\u0440\u0440\u04CF\u0435.com/path")
            << "http://xn--80ak6aa92e.com/path";
    }

    void shownAddress()
    {
        QFETCH(QString, address);
        QFETCH(QString, shown);
        QCOMPARE(browser::shownAddress(QUrl(address, QUrl::StrictMode)), shown);
    }

    // The ranges a page's own script is given hold exactly the characters PageText::OneLine
    // takes out, or turns into spaces.
    void oneLineCharacters_data()
    {
        QTest::addColumn<bool>("breaks");
        QTest::newRow("turned into spaces") << true;
        QTest::newRow("taken out") << false;
    }

    void oneLineCharacters()
    {
        QFETCH(bool, breaks);
        const QString ranges = browser::oneLineCharacters(breaks);
        const QRegularExpression range(QStringLiteral("\\\\u([0-9a-f]{4})-\\\\u([0-9a-f]{4})"));
        QList<std::pair<int, int>> parsed;
        qsizetype at = 0;
        for (auto match = range.match(ranges); match.hasMatch();
             match = range.match(ranges, match.capturedEnd())) {
            QCOMPARE(match.capturedStart(), at); // nothing between the ranges
            parsed.append(
                {match.captured(1).toInt(nullptr, 16), match.captured(2).toInt(nullptr, 16)});
            at = match.capturedEnd();
        }
        QCOMPARE(at, ranges.size());
        QVERIFY(!parsed.isEmpty());
        const QString blank(QLatin1Char(' '));
        for (int c = 0; c < 0x10000; ++c) {
            if (QChar(c).isSurrogate())
                continue;
            const bool inRanges = std::any_of(parsed.cbegin(), parsed.cend(), [c](const auto &r) {
                return c >= r.first && c <= r.second;
            });
            const QString once = browser::shown(QString(QChar(c)), browser::PageText::OneLine);
            const bool takenSo = breaks ? once == blank && c != ' ' : once.isEmpty();
            QVERIFY2(inRanges == takenSo, qPrintable(QString::number(c, 16)));
        }
    }
};

ROSEQUILL_TEST_MAIN(TestPageText)
#include "tst_pagetext.moc"
