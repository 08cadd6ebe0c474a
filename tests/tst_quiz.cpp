// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The quiz table and the scoring rules, without any window.
#include "support/answersets.h"
#include "support/guardedtest.h"
#include "support/quizshape.h"

#include "quiz/quiztable.h"
#include "quiz/scoring.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <numeric>
#include <stdexcept>

// Checks the quiz's texts, its points and the way from chosen answers to a rating. The first tests
// hold the table against texts written out here and against the counts that the shape helpers
// give; the next take the arithmetic of quiz::Variant and the reading of numbers from text one at
// a time. The last ones join the steps: selected buttons give a subtotal for each page, the two
// subtotals are added, the sum becomes text, and the number read back from that text goes through
// the rating tests.
Q_DECLARE_METATYPE(quiz::Variant)

namespace {
int highestTotal()
{
    // Kept in a variable because begin() and end() have to come from the same list. The list must
    // not be empty, or the result of max_element could not be dereferenced.
    const QList<int> totals = shape::reachableTotals();
    return *std::max_element(totals.begin(), totals.end());
}

QString latin1(const char *text)
{
    return QString::fromLatin1(text);
}

// A Variant that holds nothing, which is not the same as integer(0): the two compare unequal and
// only the second has a text.
quiz::Variant empty()
{
    return {};
}

quiz::Variant integer(int value)
{
    // The value has to fit sixteen bits, from -32768 to 32767; the cast would turn 32768 into
    // -32768 without a word.
    return quiz::Variant(qint16(value));
}
} // namespace

class TestQuiz : public QObject
{
    Q_OBJECT

private slots:
    void textsAreAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Pages count from 1, but answers and questions from 0 within their page: question(1, 1)
        // is the one numbered 2, and question(2, 0) the one numbered 6.
        auto caption = [](int page, int index) {
            return latin1(quiz::answer(page, index).caption);
        };
        auto question = [](int page, int k) { return latin1(quiz::question(page, k).text); };
        QTest::newRow("question 2, the longest")
            << question(1, 1)
            << "2. When your significant other comes home from work after a hard day and tells "
               "you their back is sore do you...";
        QTest::newRow("question 3, no blank after the number")
            << question(1, 2)
            << "3.The only parking spot available puts your significant other precariously over "
               "a mud puddle, do you...";
        QTest::newRow("question 6, inner quotes")
            << question(2, 0)
            << "6. When your mate asks you, \"Do you think he/she is prettier/more handsome than "
               "me?\" Do you answer";
        QTest::newRow("question 10") << question(2, 4)
                                     << "10. When your significant other asks if you two will be "
                                        "together forever, do you answer...";
        QTest::newRow("page 1 Option1(0)")
            << caption(1, 0) << "A $300 bottle of champagne and a candelit dinner.";
        QTest::newRow("page 1 Option1(7), the longest")
            << caption(1, 7)
            << "Immediately grab the massage oils, light some aroma therapy candles, put on some "
               "soothing jazz, and proceed with a four hour massage.";
        QTest::newRow("page 1 Option1(5)")
            << caption(1, 5)
            << "Give them an axe and tell them that nothing will get those knots out like a good "
               "'ol round of wood splitting.";
        QTest::newRow("page 1 Option1(10), inner quotes")
            << caption(1, 10)
            << "Start hooting, and cheering like it is a sporting event. \"Jump, Jump\"";
        QTest::newRow("page 1 Option1(18)")
            << caption(1, 18) << "The Brakmor/Dorvatch fight you taped off of pay-per-view";
        QTest::newRow("page 2 Option1(0)")
            << caption(2, 0) << "\"I wouldn't know, I only have eyes for you.\"";
        QTest::newRow("page 2 Option1(1)")
            << caption(2, 1)
            << "\"No one is more beautiful than you, you have a certain glow about you that no "
               "one could match.\"";
        QTest::newRow("page 2 Option1(12)")
            << caption(2, 12) << "The Dating Game (it's where we met.)";
        QTest::newRow("page 2 Option1(18), quoted") << caption(2, 18) << "\"Only time will tell\"";
        QTest::newRow("Label1(0) of the legend")
            << latin1(quiz::bands()[0].description)
            << "You are perfect! Even Cassanova would be jealous of your romance skills. (please "
               "send me your name and telephone number.)";
        QTest::newRow("Label1(2) of the legend")
            << latin1(quiz::bands()[2].description)
            << "You are an average schlupp who hasn't yet realized thier full romance potential "
               "yet. Get to work!";
    }

    void textsAreAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Compared character for character, blanks and punctuation included, so a change to one of
        // these texts in the table has to be made in its row as well.
        QCOMPARE(text, expected);
    }

    void quotedCaptionKeepsItsQuotes()
    {
        const QString caption = latin1(quiz::answer(2, 18).caption);
        // The 19 characters of the sentence and the two quotation marks, which belong to the
        // caption and are not just C++ syntax around it.
        QCOMPARE(caption.size(), 21);
        QVERIFY(caption.startsWith('"') && caption.endsWith('"'));
    }

    void longestTexts()
    {
        qsizetype longestQuestion = 0;
        for (const quiz::Question &q : quiz::questions())
            longestQuestion = qMax(longestQuestion, latin1(q.text).size());
        qsizetype longestAnswer = 0;
        for (const quiz::Answer &a : quiz::answers())
            longestAnswer = qMax(longestAnswer, latin1(a.caption).size());
        // The lengths of question 2 and of page 1's Option1(7), both spelled out in the rows
        // above. A longer text anywhere in the table fails here, even one that has no row of its
        // own.
        QCOMPARE(longestQuestion, 111);
        QCOMPARE(longestAnswer, 133);
    }

    // A slip when editing the table (a lost blank where a long text is split, a stray character)
    // shows here for any text, not just the ones spelled out above.
    void textsAreCleanAscii()
    {
        QStringList texts;
        for (const quiz::Question &q : quiz::questions())
            texts << latin1(q.text);
        for (const quiz::Answer &a : quiz::answers())
            texts << latin1(a.caption);
        for (const quiz::Band &band : quiz::bands())
            texts << latin1(band.range) << latin1(band.description) << latin1(band.rating);
        for (const QString &text : texts) {
            QVERIFY2(!text.isEmpty(), qPrintable(text));
            QCOMPARE(text.trimmed(), text);
            QVERIFY2(!text.contains("  "), qPrintable(text));
            // Printable ASCII only, 0x20 to 0x7e. Since latin1() makes one character of each byte,
            // an accented letter saved as UTF-8 shows up as two characters above that range and
            // fails.
            for (QChar c : text)
                QVERIFY2(c.unicode() >= 0x20 && c.unicode() < 0x7f, qPrintable(text));
        }
    }

    void questionsAreNumberedInOrder()
    {
        for (const quiz::Question &q : quiz::questions()) {
            // firstQuestionOf counts the questions before the page, from 0, while the printed
            // numbers start at 1: with 5 questions before the page, labelIndex 0 has to be number
            // 6.
            QCOMPARE(q.number, shape::firstQuestionOf(q.page) + q.labelIndex + 1);
            // The full stop is part of the check, so that a text starting with 10 does not pass
            // for question 1. No blank is asked for after it, as question 3 has none.
            QVERIFY(latin1(q.text).startsWith(QString::number(q.number) + '.'));
        }
    }

    // Every question has its four answers, one a row, and a page's answers are its Option1
    // elements: group k holds 4k to 4k+3, whatever their rows.
    void everyQuestionHasFourAnswers_data() { addPageRows(); }

    void everyQuestionHasFourAnswers()
    {
        QFETCH(int, page);
        QSet<int> indexes;
        for (const quiz::Answer &a : quiz::answers()) {
            if (a.page != page)
                continue;
            QVERIFY(a.index >= 0 && a.index < shape::answersOn(page));
            indexes << a.index;
            // Integer division finds the group: index 7 gives 7 / 4 = 1, the second question of
            // its page, and the 1 added at the end turns the position into a number.
            QCOMPARE(a.question, shape::firstQuestionOf(page) + a.index / 4 + 1);
            // The top row is worth most: row 1 gives 3 points, row 2 gives 2, row 3 gives 1 and
            // row 4 none.
            QCOMPARE(a.points, 4 - a.row);
        }
        // The set drops duplicates and the range was checked above, so a full count means that no
        // index from 0 upwards is missing.
        QCOMPARE(indexes.size(), shape::answersOn(page));
        QCOMPARE(shape::answersOn(page), 4 * shape::questionsOn(page));
        for (int k = 0; k < shape::questionsOn(page); ++k) {
            QCOMPARE(shape::rowsOf(page, k), 4);
            QSet<int> rows;
            for (int row = 1; row <= 4; ++row)
                rows << quiz::answerInRow(page, k, row).index;
            // Four different indexes, so no two rows of a question lead to the same button.
            QCOMPARE(rows.size(), 4);
        }
    }

    void rowToPoints_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("points");
        for (int page = 1; page <= shape::pages(); ++page) {
            for (int index = 0; index < shape::answersOn(page); ++index) {
                // The expected row comes from the test's own helper and not from the table,
                // otherwise the table would only be compared with itself.
                const int row = rowOfIndex(index);
                QTest::addRow("page %d Option1(%d) row %d", page, index, row)
                    << page << index << row << 4 - row;
            }
        }
    }

    void rowToPoints()
    {
        QFETCH(int, page);
        QFETCH(int, index);
        QFETCH(int, row);
        QFETCH(int, points);
        QCOMPARE(quiz::answer(page, index).row, row);
        QCOMPARE(quiz::answer(page, index).points, points);
    }

    // The order of the indexes is not the order on the page. In the group 4 to 7, index 7 is in
    // row 1 and worth 3 points while index 4 is in row 2 and worth 2, so a row cannot be worked
    // out as index % 4 + 1.
    void indexSevenOutscoresIndexFour()
    {
        for (int page = 1; page <= 2; ++page) {
            QCOMPARE(quiz::answer(page, 7).points, 3);
            QCOMPARE(quiz::answer(page, 4).points, 2);
        }
    }

    void unknownEntriesAreErrors()
    {
        // Indexes start at 0, so the count itself is the first one past the end. Pages start at 1,
        // which makes both 0 and pages() + 1 unknown.
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, quiz::answer(1, shape::answersOn(1)));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, quiz::answer(shape::pages() + 1, 0));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, quiz::question(2, shape::questionsOn(2)));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, quiz::scoringOrder(0));
    }

    // A button asked twice would count its points twice, one never asked would count none.
    void subtotalAsksEveryButtonOnce_data() { addPageRows(); }

    void subtotalAsksEveryButtonOnce()
    {
        QFETCH(int, page);
        QList<int> asked;
        // The callback stands in for the buttons: it notes which index is asked for and says that
        // none is selected.
        const quiz::Variant subtotal = quiz::pageSubtotal(page, [&](int index) {
            asked << index;
            return false;
        });
        // With nothing selected the subtotal stays empty and does not become integer 0.
        QVERIFY(subtotal.isEmpty());
        // The order of asking does not matter here, only that the list matches 0, 1, 2 and so on:
        // a repeated index or a missing one still shows after sorting.
        std::sort(asked.begin(), asked.end());
        QList<int> every(shape::answersOn(page));
        std::iota(every.begin(), every.end(), 0);
        QCOMPARE(asked, every);
    }

    void variantRules_data()
    {
        QTest::addColumn<quiz::Variant>("a");
        QTest::addColumn<quiz::Variant>("b");
        QTest::addColumn<quiz::Variant>("sum");
        QTest::addColumn<QString>("text");
        // An empty side counts as 0, but the sum is an integer even when both sides are empty.
        // That is how a quiz with no answers comes to show 0 and not a blank.
        QTest::newRow("empty + empty is integer 0") << empty() << empty() << integer(0) << "0";
        QTest::newRow("empty + 3") << empty() << integer(3) << integer(3) << "3";
        QTest::newRow("2 + empty") << integer(2) << empty() << integer(2) << "2";
        QTest::newRow("empty + 0 is 0, not empty") << empty() << integer(0) << integer(0) << "0";
        QTest::newRow("15 + 15") << integer(15) << integer(15) << integer(30) << "30";
        QTest::newRow("12 + 7") << integer(12) << integer(7) << integer(19) << "19";
    }

    void variantRules()
    {
        QFETCH(quiz::Variant, a);
        QFETCH(quiz::Variant, b);
        QFETCH(quiz::Variant, sum);
        QFETCH(QString, text);
        const quiz::Variant result = a + b;
        QVERIFY(!result.isEmpty());
        QCOMPARE(result, sum);
        QCOMPARE(result.toText(), text);
    }

    void emptyVariantHasNoText()
    {
        QCOMPARE(empty().toText(), QString());
        QVERIFY(empty().isEmpty());
        QVERIFY(!(empty() == integer(0)));
    }

    void sumPastSixteenBitsOverflows()
    {
        // One step past the largest sixteen-bit value throws instead of wrapping round to -32768.
        // In the next line both ends of the range are used, but the sum, -1, fits.
        QVERIFY_THROWS_EXCEPTION(std::overflow_error, integer(32767) + integer(1));
        QCOMPARE((integer(-32768) + integer(32767)).toInt(), -1);
    }

    void textToDouble_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("0") << "0" << true << 0.0;
        QTest::newRow("30") << "30" << true << 30.0;
        QTest::newRow("blanks around") << " 7 " << true << 7.0;
        // Text without a number gives no value at all, which keeps it apart from a real 0. The 0.0
        // in this row and the next only fills the column and is not compared.
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("stored caption") << "Label5" << false << 0.0;
    }

    void textToDouble()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const std::optional<double> number = quiz::textToDouble(text);
        QCOMPARE(number.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*number, value);
    }

    // The rating tests stand alone (ARCHITECTURE.md, deliberate behaviour rating-from-score-label):
    // for every total that can occur exactly one of them matches.
    void everyTotalHasExactlyOneRating_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("rating");
        // Up to the highest total the table can give: one past the bands written here fails.
        for (int total = 0; total <= highestTotal(); ++total) {
            // The first condition that holds decides: 19 is neither 30 nor at least 20, so it
            // stops at 10. The top band is 30 alone, and 31 would fall through to the band of 20
            // and more, which the legend ends at 29.
            const char *rating = total == 30   ? "Cassonova"
                                 : total >= 20 ? "Budding Cassonova"
                                 : total >= 10 ? "Average Schlupp"
                                 : total >= 1  ? "Potential Dufus"
                                               : "ROYAL DUFUS";
            QTest::addRow("%d", total) << total << QString::fromLatin1(rating);
        }
    }

    void everyTotalHasExactlyOneRating()
    {
        QFETCH(int, total);
        QFETCH(QString, rating);
        QStringList set;
        // The setter appends instead of overwriting, so two tests that both match would leave two
        // entries, and none matching an empty list.
        quiz::runRatingTests([&] { return double(total); }, [&](const QString &r) { set << r; });
        QCOMPARE(set, QStringList{rating}); // one band only: none overlaps another
    }

    // The table's own bands against the table's own answers: every total that its questions can
    // add up to gets exactly one rating, so a question or an answer that takes the highest total
    // past the bands, or a band that leaves a gap, shows here.
    void everyReachableTotalHasExactlyOneRating()
    {
        const QList<int> totals = shape::reachableTotals();
        // Also makes sure that there is something to go through: with an empty list the loop below
        // would pass without checking anything.
        QVERIFY(totals.contains(0));
        for (int total : totals) {
            QStringList set;
            quiz::runRatingTests([&] { return double(total); },
                                 [&](const QString &r) { set << r; });
            QVERIFY2(set.size() == 1,
                     qPrintable(QStringLiteral("total %1 gets %2").arg(total).arg(set.join(", "))));
        }
    }

    void legendBandsMatchTheirRatings_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("range");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<int>("highest");
        QTest::addColumn<QString>("rating");
        // The limits are both inclusive, and are written out here by hand so that the legend's
        // text and the test that goes with it are held against the same numbers.
        QTest::newRow("0") << 0 << "30 --" << 30 << 30 << "Cassonova";
        QTest::newRow("1") << 1 << "20-29" << 20 << 29 << "Budding Cassonova";
        QTest::newRow("2") << 2 << "10-19" << 10 << 19 << "Average Schlupp";
        QTest::newRow("3") << 3 << "1-9" << 1 << 9 << "Potential Dufus";
        QTest::newRow("4") << 4 << "0" << 0 << 0 << "ROYAL DUFUS";
    }

    void legendBandsMatchTheirRatings()
    {
        QFETCH(int, index);
        QFETCH(QString, range);
        QFETCH(int, lowest);
        QFETCH(int, highest);
        QFETCH(QString, rating);
        const quiz::Band &band = quiz::bands()[std::size_t(index)];
        QCOMPARE(band.index, index);
        QCOMPARE(latin1(band.range), range);
        QCOMPARE(latin1(band.rating), rating);
        // Each band is tried on the whole range and not only on its own totals: band 1 has to take
        // 20 and 29 and also turn down 19 and 30.
        for (int x = 0; x <= highestTotal(); ++x) {
            QCOMPARE(quiz::passes(band.test, [x] { return double(x); }),
                     x >= lowest && x <= highest);
        }
    }

    // Every answer set says what it does with every question, so a question added to the table
    // is left unanswered by no set unless it says so.
    void answerSetsSayEveryQuestion()
    {
        for (const AnswerSet &set : answerSets())
            QVERIFY2(set.rows.size() == shape::questions(), set.name);
    }

    void answersGiveTotalAndRating_data() { addAnswerSetRows(); }

    void answersGiveTotalAndRating()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QString, total);
        QFETCH(QString, rating);
        // Both start empty, and page 1 goes to element 0.
        quiz::Variant subtotals[2];
        for (int page = 1; page <= 2; ++page) {
            QSet<int> selected;
            for (int k = 0; k < shape::questionsOn(page); ++k) {
                // Row 0 stands for a question left unanswered, so nothing is selected for it.
                // value() also gives 0 past the end of the list, which would make a set that is
                // too short look unanswered; answerSetsSayEveryQuestion rules that out.
                if (const int row = rows.value(shape::firstQuestionOf(page) + k))
                    selected << indexInRow(k, row);
            }
            subtotals[page - 1] =
                quiz::pageSubtotal(page, [&](int index) { return selected.contains(index); });
        }
        const QString text = (subtotals[0] + subtotals[1]).toText();
        QCOMPARE(text, total);
        // A text that is none of the ratings, so that it is still there, and fails the comparison,
        // if no rating test matches.
        QString shown = "Label7";
        // The rating is worked out from the text of the total, not from the Variant. value() would
        // throw on a text that is no number, but the sum of two Variants has one even when both
        // are empty: "0", which rates as ROYAL DUFUS.
        quiz::runRatingTests([&] { return quiz::textToDouble(text).value(); },
                             [&](const QString &r) { shown = r; });
        QCOMPARE(shown, rating);
    }
};

ROSEQUILL_TEST_APPLESS_MAIN(TestQuiz)
#include "tst_quiz.moc"
