// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The benchmark runner's command line (bench/options.h): every value it takes, and every wrong
// one turned into a message instead of a run on a misread value.
#include "options.h"

#include <QTest>

namespace {
// Checks bench::parseOptions with Qt Test, on argument lists it must accept and lists it must
// refuse. The accepted and refused tests each run once per row of the _data function of the same
// name, fetching the row's columns by name, while paths carries its own arguments. Accepted rows
// compare the parsed options after making sure that the error is empty; refused rows compare the
// whole error message.
std::vector<std::string> split(const QString &line)
{
    std::vector<std::string> words;
    // Empty parts are skipped, so '' stands for an empty argument. An argument with a space in it
    // can't be written this way, which is why paths passes its list directly.
    for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        words.push_back(word == QLatin1String("''") ? std::string() : word.toStdString());
    return words;
}
} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a command line and the full set of options expected from it, so a row also
    // checks that the options it doesn't name keep their defaults: 10 pairs, 2 warm-up, 15 walk
    // runs.
    void accepted_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("pairs");
        QTest::addColumn<int>("warmup");
        QTest::addColumn<int>("walkRuns");
        QTest::addColumn<QString>("only");
        QTest::addColumn<bool>("reference");
        QTest::newRow("defaults") << "" << 10 << 2 << 15 << "" << true;
        // The lowest counts: --pairs starts at 1, but --warmup may be 0.
        QTest::newRow("counts") << "--pairs 1 --warmup 0 --walk-runs 3" << 1 << 0 << 3 << ""
                                << true;
        QTest::newRow("largest") << "--pairs 10000" << 10000 << 2 << 15 << "" << true;
        // A repeated count replaces the earlier one, whereas a repeated --only, in the next row,
        // adds to the list.
        QTest::newRow("the last of two") << "--pairs 4 --pairs 7" << 7 << 2 << 15 << "" << true;
        QTest::newRow("only, twice")
            << "--only walk --only store" << 10 << 2 << 15 << "walk,store" << true;
        QTest::newRow("no reference") << "--no-reference --pairs 2" << 2 << 2 << 15 << "" << false;
    }
    void accepted()
    {
        QFETCH(QString, line);
        const bench::ParsedOptions parsed = bench::parseOptions(split(line));
        // Stops the row here with the parser's own message, before any option is compared.
        QVERIFY2(parsed.error.empty(), parsed.error.c_str());
        QTEST(parsed.options.pairs, "pairs");
        QTEST(parsed.options.warmup, "warmup");
        QTEST(parsed.options.walkRuns, "walkRuns");
        // Joined with commas to fit the one text column, so the order of the names is checked as
        // well.
        QStringList only;
        for (const std::string &name : parsed.options.only)
            only << QString::fromStdString(name);
        QTEST(only.join(QLatin1Char(',')), "only");
        QTEST(parsed.options.reference, "reference");
    }

    void paths()
    {
        // The space in the program's path must survive: each list element is one argument and is
        // not split again.
        const bench::ParsedOptions parsed = bench::parseOptions(
            {"--log", "/tmp/b.log", "--program", "/opt/a b/rosequill", "--floor-window", "fw"});
        QVERIFY2(parsed.error.empty(), parsed.error.c_str());
        QCOMPARE(parsed.options.log, "/tmp/b.log");
        QCOMPARE(parsed.options.program, "/opt/a b/rosequill");
        QCOMPARE(parsed.options.floorWindow, "fw");
        // With no --only given, a benchmark is wanted; once one is named, the others are not.
        QVERIFY(parsed.options.wants("startup"));
        const bench::ParsedOptions some = bench::parseOptions({"--only", "walk"});
        QVERIFY(some.options.wants("walk"));
        QVERIFY(!some.options.wants("startup"));
        QVERIFY(!some.options.wants("store"));
    }

    // Arguments are held as a list here, not as a line to split, so that "" and " 5" reach the
    // parser unchanged.
    void refused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("error");
        // The shared start of the message; each row adds its value in quotes, as it was typed.
        const QString pairs = "--pairs needs a whole number from 1 to 10000, not ";
        QTest::newRow("a word") << QStringList{"--pairs", "x"} << pairs + "\"x\"";
        QTest::newRow("empty") << QStringList{"--pairs", ""} << pairs + "\"\"";
        QTest::newRow("trailing letters") << QStringList{"--pairs", "3x"} << pairs + "\"3x\"";
        QTest::newRow("leading space") << QStringList{"--pairs", " 5"} << pairs + "\" 5\"";
        QTest::newRow("negative") << QStringList{"--pairs", "-1"} << pairs + "\"-1\"";
        QTest::newRow("signed") << QStringList{"--pairs", "+4"} << pairs + "\"+4\"";
        QTest::newRow("zero pairs") << QStringList{"--pairs", "0"} << pairs + "\"0\"";
        QTest::newRow("past the range") << QStringList{"--pairs", "10001"} << pairs + "\"10001\"";
        // Too large even for a 64-bit integer, yet it must get the same range message as 10001.
        QTest::newRow("past a long") << QStringList{"--pairs", "99999999999999999999999"}
                                     << pairs + "\"99999999999999999999999\"";
        QTest::newRow("exponent")
            << QStringList{"--walk-runs", "1e3"}
            << "--walk-runs needs a whole number from 1 to 10000, not \"1e3\"";
        QTest::newRow("negative warm-up")
            << QStringList{"--warmup", "-2"}
            << "--warmup needs a whole number from 0 to 10000, not \"-2\"";
        QTest::newRow("missing value") << QStringList{"--pairs"} << "--pairs needs a value";
        QTest::newRow("missing path") << QStringList{"--program"} << "--program needs a value";
        // An empty path is reported like a missing one, while an empty --pairs gets the whole
        // number message.
        QTest::newRow("empty log") << QStringList{"--log", ""} << "--log needs a value";
        // The first --only is valid, so the error must name the second value.
        QTest::newRow("unknown benchmark") << QStringList{"--only", "startup", "--only", "walks"}
                                           << "--only needs startup, walk, store or idle, not "
                                              "\"walks\"";
        QTest::newRow("unknown option")
            << QStringList{"--pairs", "3", "--fast"} << "unknown option \"--fast\"";
        QTest::newRow("a bare word") << QStringList{"startup"} << "unknown option \"startup\"";
    }
    // An argument list that parses without error fails here too, since each row expects a message.
    void refused()
    {
        QFETCH(QStringList, arguments);
        std::vector<std::string> words;
        for (const QString &argument : arguments)
            words.push_back(argument.toStdString());
        const bench::ParsedOptions parsed = bench::parseOptions(words);
        QTEST(QString::fromStdString(parsed.error), "error");
    }
};

// Makes a main without an application object, as the tests handle only strings and need no event
// loop. The moc include after it is needed because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestOptions)
#include "tst_options.moc"
