// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Which measured runs the benchmark table may use (bench/pairing.h).
#include "pairing.h"

#include <QTest>

#include <map>

namespace {

// One scripted trial: a pair's start-up times, or a failure.
struct Scripted
{
    // Milliseconds: collect() below hands both times over under the name "ms".
    double program = 0;
    double floor = 0;
    // Empty means the pair was measured. Otherwise the times are ignored and collect() reports
    // this text as the program run's failure, whatever run the text itself names.
    QString failure;
};

Scripted pair(double program, double floor)
{
    return {program, floor, {}};
}

Scripted failed(const char *why)
{
    return {0, 0, QString::fromLatin1(why)};
}

} // namespace

// Lets a QList of scripts travel through a test data column. The macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(Scripted)

class TestPairing : public QObject
{
    Q_OBJECT

private slots:
    void outliers_data();
    void outliers();
    void collect_data();
    void collect();
    void runsWithoutFloor();
    void pairTrial();
    void reportedNumbers_data();
    void reportedNumbers();
};

// Expected values are zero-based positions. With the factor 3 a value is out when it is above 3 x
// the median or below a third of it.
void TestPairing::outliers_data()
{
    QTest::addColumn<QList<double>>("values");
    QTest::addColumn<QList<int>>("expected");

    // The median is 57.5, midway between 57 and 58, so the upper bound is 172.5 and only 5300
    // passes it.
    QTest::newRow("a run 100 x slower than the rest")
        << QList<double>{57, 55, 5300, 58, 60, 56} << QList<int>{2};
    // The median is 50 and its third about 16.7, so 2 falls below.
    QTest::newRow("a run 25 x faster than the rest")
        << QList<double>{50, 52, 2, 51, 49} << QList<int>{2};
    // Start-up times of one run on 2 cores with 4 busy loops beside them.
    QTest::newRow("loaded but valid")
        << QList<double>{186, 378, 262, 263, 365, 268, 299, 322, 331, 222} << QList<int>{};
    // The median would be 2525 and its third about 842, which would throw out the 50; with only
    // two values neither is judged.
    QTest::newRow("two runs: no majority to judge by") << QList<double>{50, 5000} << QList<int>{};
    // Both bounds are inclusive: the median is 10 and 30 stays, and in the row of 3, 9, 9 the 3
    // stays.
    QTest::newRow("exactly 3 x the median is kept") << QList<double>{10, 10, 30} << QList<int>{};
    QTest::newRow("just over 3 x is not") << QList<double>{10, 10, 30.01} << QList<int>{2};
    QTest::newRow("exactly a third of the median is kept")
        << QList<double>{3, 9, 9} << QList<int>{};
    // The median is 25 and the bound 75, so 76 is out. Taking the upper middle value, 30, would
    // put the bound at 90 and keep it.
    QTest::newRow("even count: median between the middle two")
        << QList<double>{10, 20, 30, 76} << QList<int>{3};
}

void TestPairing::outliers()
{
    QFETCH(QList<double>, values);
    QFETCH(QList<int>, expected);
    QList<int> found;
    // The factor is given outright, so the rows hold whatever factor the benchmarks themselves
    // use.
    for (size_t i : bench::outliers({values.begin(), values.end()}, 3.0))
        found.append(static_cast<int>(i));
    QCOMPARE(found, expected);
}

// The script lists trials in the order they are run, warm-up first. The rejected column counts
// from 1 and includes the warm-up, so script position 3 is trial 4.
void TestPairing::collect_data()
{
    QTest::addColumn<int>("warmup");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QList<Scripted>>("script");
    QTest::addColumn<QList<double>>("keptProgram");
    QTest::addColumn<QList<double>>("keptFloor");
    QTest::addColumn<QList<int>>("rejected");
    QTest::addColumn<bool>("complete");

    // The first pair is warm-up and is not kept. The next four have ratios of about 1.11, 1.13,
    // 118 and 1.16; the third is far off their median, so trial 4 is rejected and the sixth pair
    // fills its place at the end.
    QTest::newRow("a stalled pair is measured again")
        << 1 << 4 << QList<Scripted>{pair(50, 45),   pair(50, 45), pair(52, 46),
                                     pair(5300, 45), pair(51, 44), pair(53, 47)}
        << QList<double>{50, 52, 51, 53} << QList<double>{45, 46, 44, 47} << QList<int>{4} << true;
    // A busy spell of the machine that slows both runs of a pair alike leaves a fair pair.
    QTest::newRow("both runs of a pair slowed alike")
        << 0 << 4 << QList<Scripted>{pair(50, 45), pair(52, 46), pair(200, 180), pair(51, 44)}
        << QList<double>{50, 52, 200, 51} << QList<double>{45, 46, 180, 44} << QList<int>{} << true;
    // 52/1300 is 0.04 against a median ratio of 1.11: a slow floor shows as a ratio that is too
    // low, so the lower bound matters as much as the upper.
    QTest::newRow("a stalled floor rejects its pair")
        << 0 << 3 << QList<Scripted>{pair(50, 45), pair(52, 1300), pair(51, 44), pair(53, 46)}
        << QList<double>{50, 51, 53} << QList<double>{45, 44, 46} << QList<int>{2} << true;
    QTest::newRow("a failed run is measured again")
        << 0 << 3
        << QList<Scripted>{pair(50, 45), failed("program: killed by signal 11"), pair(51, 46),
                           pair(52, 44)}
        << QList<double>{50, 51, 52} << QList<double>{45, 46, 44} << QList<int>{2} << true;
    // Trial 3 has a ratio of about 111 and is dropped; its replacement, also about 111, is then
    // judged against the remaining good pairs. Were trial 3 still counted, the median of the four
    // would be about 56 and neither stall would stand out.
    QTest::newRow("a stall in the replacement is caught too")
        << 0 << 3
        << QList<Scripted>{pair(50, 45), pair(52, 46), pair(5000, 45), pair(4900, 44), pair(51, 47)}
        << QList<double>{50, 52, 51} << QList<double>{45, 46, 47} << QList<int>{3, 4} << true;
    // The rule compares a run with its own kind, never with its pair: a slow program stays.
    QTest::newRow("a program 3 x slower than its floor throughout")
        << 0 << 3 << QList<Scripted>{pair(150, 50), pair(160, 52), pair(155, 49)}
        << QList<double>{150, 160, 155} << QList<double>{50, 52, 49} << QList<int>{} << true;
    // A frame stamped before the spawn gives a negative time: too few runs to judge by the
    // median, but no time at all.
    QTest::newRow("a time that is not positive, among two")
        << 0 << 2 << QList<Scripted>{pair(50, 45), pair(-3, 45), pair(51, 44)}
        << QList<double>{50, 51} << QList<double>{45, 44} << QList<int>{2} << true;
    // The warm-up is not among the wanted pairs, so its failure is listed but costs no extra
    // trial, and the result is still complete.
    QTest::newRow("a failed warm-up is said, not replaced")
        << 1 << 2
        << QList<Scripted>{failed("floor: did not end within 30 s"), pair(50, 45), pair(51, 46)}
        << QList<double>{50, 51} << QList<double>{45, 46} << QList<int>{1} << true;
    // Two wanted and two more allowed make four trials at most. Only the third succeeds, so one
    // pair is kept and the result is incomplete.
    QTest::newRow("gives up after as many again as wanted")
        << 0 << 2
        << QList<Scripted>{failed("program: exited with status 1"),
                           failed("program: exited with status 1"), pair(50, 45),
                           failed("program: exited with status 1")}
        << QList<double>{50} << QList<double>{45} << QList<int>{1, 2, 4} << false;
    // Trial 6 is the last of 3 + 3 and brings the third measured pair, but its ratio of about 111
    // is an outlier. With no trial left to replace it, two pairs remain and the result is
    // incomplete.
    QTest::newRow("an outlier found on the last allowed trial is dropped, not used")
        << 0 << 3
        << QList<Scripted>{pair(50, 45),
                           failed("program: exited with status 1"),
                           pair(52, 46),
                           failed("floor: exited with status 1"),
                           failed("program: exited with status 1"),
                           pair(5000, 45)}
        << QList<double>{50, 52} << QList<double>{45, 46} << QList<int>{2, 4, 5, 6} << false;
}

void TestPairing::collect()
{
    QFETCH(int, warmup);
    QFETCH(int, wanted);
    QFETCH(QList<Scripted>, script);
    QFETCH(QList<double>, keptProgram);
    QFETCH(QList<double>, keptFloor);
    QFETCH(QList<int>, rejected);
    QFETCH(bool, complete);

    QList<int> asked;
    // The second `wanted` is the number of extra trials allowed. The last argument picks the
    // columns to be judged for outliers, here only the ratios, so the raw times may vary with the
    // load.
    const bench::Collected result = bench::collect(
        warmup, wanted, wanted,
        [&](int i) {
            // Recorded before the check below, so that a request past the end of the script also
            // shows up in the comparison with everyTrial.
            asked.append(i);
            if (i >= script.size())
                return bench::Trial{{}, "asked for more trials than scripted"};
            const Scripted &s = script.at(i);
            bench::Measured program{{{"ms", s.program}}, {}};
            const bench::Measured floor{{{"ms", s.floor}}, {}};
            // Only the program run is made to fail; pairTrial then fails the whole pair, which is
            // enough for either kind of scripted failure.
            if (!s.failure.isEmpty())
                program = {{}, s.failure.toStdString()};
            return bench::pairTrial(program, floor, {{"ms", "ms"}});
        },
        bench::isRatio);

    // Equality also proves that the script was used up: neither a trial too few nor one too many
    // was asked for.
    QList<int> everyTrial;
    for (int i = 0; i < script.size(); ++i)
        everyTrial.append(i);
    // Numbered in order, so that the caller's alternation holds for replacements too.
    QCOMPARE(asked, everyTrial);
    // A column holds the kept trials only, in the order they ran, so program and floor stay
    // matched by position.
    const std::vector<double> program = result.column("program ms");
    const std::vector<double> floor = result.column("floor ms");
    QCOMPARE(QList<double>(program.begin(), program.end()), keptProgram);
    QCOMPARE(QList<double>(floor.begin(), floor.end()), keptFloor);
    QList<int> rejectedTrials;
    for (const bench::Rejection &r : result.rejected) {
        rejectedTrials.append(r.trial);
        QVERIFY2(!r.why.empty(), "a rejection says why");
    }
    QCOMPARE(rejectedTrials, rejected);
    QCOMPARE(result.complete, complete);
}

// Traces five trials for three wanted. Trial 2 lacks a step and trial 4 starts with 60 where the
// median of 10, 10 and 60 is 10; both are replaced, which leaves first steps of 10, 10 and 12.
void TestPairing::runsWithoutFloor()
{
    // Walks, judged by their own values: one reported a step fewer (it measured something
    // else), one took 6 x the others for its first step.
    const QList<QList<double>> steps{{10, 4, 6}, {11, 4}, {10, 5, 7}, {60, 4, 6}, {12, 4, 6}};
    const std::vector<std::string> names{"Take the Test", "Next", "Finish - Tabulate Score"};
    // Without a column filter the plain values are judged. One bad step is enough to reject a
    // whole walk: the other two steps of trial 4 are ordinary.
    const bench::Collected result = bench::collect(0, 3, 3, [&](int i) {
        bench::Trial trial;
        if (i >= steps.size())
            return bench::Trial{{}, "asked for more trials than scripted"};
        // Names are given by position, so the short walk reports the first two and lacks the last.
        for (int s = 0; s < steps.at(i).size(); ++s)
            trial.values.emplace_back(names[static_cast<size_t>(s)], steps.at(i).at(s));
        return trial;
    });
    // The columns keep the order in which the steps were reported; they are not sorted by name.
    QCOMPARE(result.columns, names);
    const std::vector<double> first = result.column("Take the Test");
    QCOMPARE(QList<double>(first.begin(), first.end()), (QList<double>{10, 10, 12}));
    QCOMPARE(result.rejected.size(), size_t(2));
    QCOMPARE(result.rejected.at(0).trial, 2);
    // Only a fragment is checked, enough to tell a rejection for the number of values from one for
    // an outlier.
    QVERIFY2(result.rejected.at(0).why.find("instead of") != std::string::npos,
             result.rejected.at(0).why.c_str());
    QCOMPARE(result.rejected.at(1).trial, 4);
    QVERIFY(result.complete);
}

void TestPairing::pairTrial()
{
    // The program has a figure that the floor lacks. The list of name pairs below says what to
    // divide by what, so "hurried ms" is set against the floor's "ms": 80/50 = 1.6.
    const bench::Measured program{{{"ms", 60}, {"MiB", 29}, {"hurried ms", 80}}, {}};
    const bench::Measured floor{{{"ms", 50}, {"MiB", 25}}, {}};
    const bench::Trial trial =
        bench::pairTrial(program, floor, {{"ms", "ms"}, {"MiB", "MiB"}, {"hurried ms", "ms"}});
    QVERIFY(trial.failure.empty());
    // Looked up by name, so the test does not depend on the order in which pairTrial lists its
    // values.
    std::map<std::string, double> values(trial.values.begin(), trial.values.end());
    QCOMPARE(values.at("program ms"), 60.0);
    QCOMPARE(values.at("floor MiB"), 25.0);
    QCOMPARE(values.at("program ms / floor ms"), 1.2);
    QCOMPARE(values.at("program MiB / floor MiB"), 29.0 / 25.0);
    QCOMPARE(values.at("program hurried ms / floor ms"), 1.6);
    // A ratio is recognised from its column name alone, so the names pairTrial builds and the test
    // in isRatio must change together.
    QVERIFY(bench::isRatio("program hurried ms / floor ms"));
    QVERIFY(!bench::isRatio("program hurried ms"));

    // Either run failing fails the pair: there is nothing to divide.
    const bench::Trial crashed =
        bench::pairTrial(program, {{}, "killed by signal 11"}, {{"ms", "ms"}});
    // The program run succeeded, yet its figures are dropped too, so no half pair can enter a
    // column.
    QVERIFY(crashed.values.empty());
    QCOMPARE(QString::fromStdString(crashed.failure), QString("floor: killed by signal 11"));
    // Each reason is prefixed with its run, the program first. The empty list of ratios does not
    // matter, as nothing is divided.
    const bench::Trial both =
        bench::pairTrial({{}, "exited with status 1"}, {{}, "did not end within 30 s"}, {});
    QCOMPARE(QString::fromStdString(both.failure),
             QString("program: exited with status 1; floor: did not end within 30 s"));
    // A ratio whose floor value is missing is no ratio.
    const bench::Trial missing = bench::pairTrial(program, floor, {{"hurried ms", "hurried ms"}});
    // The program does have this figure, but without its counterpart the trial fails as a whole
    // and gives no values.
    QVERIFY(missing.values.empty());
    QCOMPARE(QString::fromStdString(missing.failure), QString("no floor hurried ms"));
}

void TestPairing::reportedNumbers_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QList<double>>("expected"); // empty: none, for `why`
    QTest::addColumn<QString>("why");

    // The tag is "frame" and two numbers must follow it, as passed in reportedNumbers().
    QTest::newRow("one report") << QStringList{"frame 123 456"} << QList<double>{123, 456}
                                << QString();
    // The tag has to match as a whole word: "framed 1 2" is skipped, though it begins with the
    // same letters.
    QTest::newRow("among other lines")
        << QStringList{"load 5 1", "framed 1 2", "frame 7 8"} << QList<double>{7, 8} << QString();
    QTest::newRow("none") << QStringList{"load 5 1"} << QList<double>{}
                          << QString("no \"frame\" report");
    // Neither report is preferred, since nothing tells which process the caller meant; two of them
    // are an error.
    QTest::newRow("two processes reported")
        << QStringList{"frame 1 2", "frame 3 4"} << QList<double>{}
        << QString("more than one \"frame\" report");
    QTest::newRow("cut off") << QStringList{"frame 123"} << QList<double>{}
                             << QString("malformed \"frame\" report: frame 123");
    // strtod would stop at the x and give 12, so the word must be numeric to its end.
    QTest::newRow("not a number") << QStringList{"frame 12x 4"} << QList<double>{}
                                  << QString("malformed \"frame\" report: frame 12x 4");
}

void TestPairing::reportedNumbers()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<double>, expected);
    QFETCH(QString, why);
    std::vector<std::string> text;
    for (const QString &line : lines)
        text.push_back(line.toStdString());
    std::string reason;
    const auto numbers = bench::reportedNumbers(text, "frame", 2, &reason);
    // An empty expectation marks a row that must fail, so no row can stand for a successful but
    // empty report.
    if (expected.isEmpty()) {
        QVERIFY(!numbers);
        QCOMPARE(QString::fromStdString(reason), why);
    } else {
        // On an unexpected failure the reason filled in by the call becomes the test's message.
        QVERIFY2(numbers, reason.c_str());
        QCOMPARE(QList<double>(numbers->begin(), numbers->end()), expected);
    }
}

QTEST_APPLESS_MAIN(TestPairing)
#include "tst_pairing.moc"
