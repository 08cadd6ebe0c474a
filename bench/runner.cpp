// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// Runs every benchmark of the program against its floor, in paired runs that alternate which of
// the two goes first, and prints one table. Each measured run is a fresh process (spawn.h); the
// store's page comes from the tests' page server, a process of its own; the table is table.h's.
#include "benchpaths.h"
#include "log.h"
#include "options.h"
#include "pairing.h"
#include "report.h"
#include "spawn.h"
#include "table.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace bench;

namespace {

// What a run measured, as its log line gives it: its values with their units, or why it failed.
std::string outcome(const Measured &measured)
{
    if (!measured.failure.empty())
        return measured.failure;
    std::string text;
    for (const auto &[unit, value] : measured.values)
        text += (text.empty() ? "" : ", ") + fixed(value) + " " + unit;
    return text;
}

// Collects the trials of one benchmark: warm-up first, then `wanted` kept trials, each rejected
// one measured again up to as many again as wanted. Pairs are judged by their ratios, runs
// without a floor by their values. Says in the notes what was rejected.
Collected collectTrials(const Options &options, const std::string &benchmark, int wanted,
                        const char *unit, Notes &notes, const std::function<Trial(int)> &measure,
                        bool paired)
{
    const Collected collected = collect(
        options.warmup, wanted, wanted,
        [&](int i) {
            std::fprintf(stderr, "\r  %s %d (%d wanted after %d warm-up)", unit, i + 1, wanted,
                         options.warmup);
            return measure(i);
        },
        [paired](const std::string &column) { return !paired || isRatio(column); });
    std::fprintf(stderr, "\n");
    for (const Rejection &r : collected.rejected) {
        std::fprintf(stderr, "  rejected %s %d: %s\n", unit, r.trial, r.why.c_str());
        logLine("%s: rejected %s %d: %s", benchmark.c_str(), unit, r.trial, r.why.c_str());
    }
    const size_t rejected = collected.rejected.size();
    if (rejected) {
        std::string line = benchmark + ": " + std::to_string(rejected) + " " + unit +
                           (rejected == 1 ? "" : "s") + " rejected";
        for (const Rejection &r : collected.rejected)
            line += "; " + std::string(unit) + " " + std::to_string(r.trial) + ": " + r.why;
        notes.lines.push_back(line);
    }
    if (!collected.complete) {
        notes.valid = false;
        notes.lines.push_back(benchmark + ": INVALID, only " +
                              std::to_string(collected.kept.size()) + " of " +
                              std::to_string(wanted) + " " + unit + "s measured validly");
    }
    return collected;
}

// Both runs of pair i, in the order the pair's number gives, as one trial with `ratios`.
Trial pairTrial(int i, const std::function<Measured(bool program)> &run,
                const std::vector<std::pair<std::string, std::string>> &ratios)
{
    const bool programFirst = i % 2 == 0;
    const Measured first = run(programFirst);
    const Measured second = run(!programFirst);
    return pairTrial(programFirst ? first : second, programFirst ? second : first, ratios);
}

// Process start until the first frame of a window titled "Rosequill", and the peak memory by then;
// in the locale `lang` alone where one is given.
Measured startupRun(const Options &options, const std::string &binary, const std::string &lang = {})
{
    std::vector<std::string> env = {std::string("LD_PRELOAD=") + paths::kFirstFrameHook};
    if (!lang.empty())
        env.insert(env.end(), {"LANG=" + lang, "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="});
    const Run run = runOnce({binary}, env, options.log, 30);
    Measured measured;
    std::string why;
    const auto frame = reportedNumbers(run.lines, "frame", 2, &why);
    if (!run.failure.empty())
        measured.failure = run.failure;
    else if (!frame)
        measured.failure = why;
    else if ((*frame)[0] < run.spawnedAt || (*frame)[0] > run.reportedAt)
        // Both clocks are CLOCK_MONOTONIC: a frame outside the run is not this run's frame.
        measured.failure = "first frame stamped " + fixed(((*frame)[0] - run.spawnedAt) / 1e6) +
                           " ms after the spawn, its report came " +
                           fixed((run.reportedAt - run.spawnedAt) / 1e6) + " ms after it";
    else
        measured.values = {{"ms", ((*frame)[0] - run.spawnedAt) / 1e6},
                           {"MiB", (*frame)[1] / 1024.0}};
    logLine("start-up %s%s%s: %s; %s", binary.c_str(), lang.empty() ? "" : " LANG=", lang.c_str(),
            outcome(measured).c_str(), usageText(run).c_str());
    return measured;
}

// Pairs of start-up runs, `run(true)` the program's and `run(false)` its floor's.
void startupPairs(const Options &options, const std::string &what,
                  const std::function<Measured(bool program)> &run, Row &time, Row &memory,
                  Notes &notes)
{
    std::fprintf(stderr, "start-up: %s\n", what.c_str());
    const Collected pairs = collectTrials(
        options, "start-up: " + what, options.pairs, "pair", notes,
        [&](int i) {
            return pairTrial(i, run, {{"ms", "ms"}, {"MiB", "MiB"}});
        },
        true);
    time.program = pairs.column("program ms");
    time.floor = pairs.column("floor ms");
    time.ratio = pairs.column("program ms / floor ms");
    memory.program = pairs.column("program MiB");
    memory.floor = pairs.column("floor MiB");
    memory.ratio = pairs.column("program MiB / floor MiB");
    time.valid = memory.valid = pairs.complete;
}

// The program against a floor program, both in the runner's own locale.
void startupPairs(const Options &options, const std::string &floor, Row &time, Row &memory,
                  Notes &notes)
{
    startupPairs(
        options, options.program + " against " + floor,
        [&](bool program) { return startupRun(options, program ? options.program : floor); }, time,
        memory, notes);
}

void startupBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    Row time{"start-up: process start to first frame", "ms", 1.10};
    Row memory{"start-up: peak resident memory", "MiB", 1.10};
    startupPairs(options, options.floorWindow, time, memory, notes);
    rows.push_back(time);
    rows.push_back(memory);
    if (options.reference) {
        Row referenceTime{"  reference: vs its controls in bare Qt", "ms", 0, true};
        Row referenceMemory{"  reference: vs its controls in bare Qt", "MiB", 0, true};
        startupPairs(options, paths::kFloorIntro, referenceTime, referenceMemory, notes);
        rows.push_back(referenceTime);
        rows.push_back(referenceMemory);
        // Qt's and the engine's catalogs, which a German session loads and the C locale has none
        // of: the same program in both.
        Row germanTime{"  reference: German session vs C locale", "ms", 0, true};
        Row germanMemory{"  reference: German session vs C locale", "MiB", 0, true};
        startupPairs(
            options, options.program + " with LANG=de_DE.UTF-8 against LANG=C.UTF-8",
            [&](bool german) {
                return startupRun(options, options.program, german ? "de_DE.UTF-8" : "C.UTF-8");
            },
            germanTime, germanMemory, notes);
        rows.push_back(germanTime);
        rows.push_back(germanMemory);
    }
}

// One walk: "step <ns> <button>" lines, each step named by its button.
Trial walkRun(const Options &options)
{
    const Run run = runOnce({paths::kWalk}, {}, options.log, 60);
    Trial trial;
    trial.failure = run.failure;
    const double wallMs = lifetimeMs(run);
    for (const std::string &line : run.lines) {
        if (!trial.failure.empty())
            break;
        if (line.rfind("step ", 0) != 0)
            continue;
        const size_t afterNs = line.find(' ', 5);
        char *end = nullptr;
        const std::string ns = line.substr(5, afterNs == std::string::npos ? afterNs : afterNs - 5);
        const double ms = std::strtod(ns.c_str(), &end) / 1e6;
        if (afterNs == std::string::npos || end == ns.c_str() || *end)
            trial.failure = "malformed step report: " + line;
        else if (ms > wallMs)
            trial.failure = "a step of " + fixed(ms) + " ms in a run of " + fixed(wallMs) + " ms";
        else
            trial.values.emplace_back(line.substr(afterNs + 1), ms);
    }
    if (trial.failure.empty() && trial.values.empty())
        trial.failure = "the walk reported no step";
    std::string text = trial.failure;
    for (const auto &[button, ms] : trial.values)
        text += (text.empty() ? "" : ", ") + ("\"" + button + "\" " + fixed(ms) + " ms");
    logLine("walk: %s; %s", text.c_str(), usageText(run).c_str());
    if (!trial.failure.empty())
        trial.values.clear();
    return trial;
}

void walkBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    std::fprintf(stderr, "walk: %s, %d runs\n", paths::kWalk, options.walkRuns);
    const Collected runs = collectTrials(
        options, "walk", options.walkRuns, "run", notes, [&](int) { return walkRun(options); },
        false);
    for (const std::string &button : runs.columns) {
        Row row{
            "walk: \"" + button + "\" to next frame", "ms", kFrameMs, false, false, runs.complete};
        row.program = runs.column(button);
        rows.push_back(row);
    }
    if (runs.columns.empty())
        rows.push_back({"walk", "ms", kFrameMs, false, false, false});
}

// The load time (ms) and peak memory (MiB) a store run reported, or why it has none.
Measured loadAndPeak(const Run &run, const std::string &who)
{
    Measured measured;
    std::string why;
    const auto load = bench::reportedNumbers(run.lines, "load", 2, &why);
    const auto peak = load ? bench::reportedNumbers(run.lines, "memory", 1, &why) : std::nullopt;
    const auto tree = peak ? bench::reportedNumbers(run.lines, "tree", 1, &why) : std::nullopt;
    // The program's own: the click's frame, and its tree's memory on the result window.
    const bool program = who.rfind("program", 0) == 0;
    const auto click =
        tree && program ? bench::reportedNumbers(run.lines, "click", 1, &why) : std::nullopt;
    const auto view = click ? bench::reportedNumbers(run.lines, "view", 1, &why) : std::nullopt;
    const auto resultTree =
        view ? bench::reportedNumbers(run.lines, "tree-result", 1, &why) : std::nullopt;
    if (!run.failure.empty())
        measured.failure = run.failure;
    else if (!load || !peak || !tree || (program && (!click || !view || !resultTree)))
        measured.failure = why;
    else if ((*load)[1] != 1)
        measured.failure = "the page did not load";
    else if ((*load)[0] / 1e6 > lifetimeMs(run))
        measured.failure = "a load of " + fixed((*load)[0] / 1e6) + " ms in a run of " +
                           fixed(lifetimeMs(run)) + " ms";
    else
        measured.values = {{"ms", (*load)[0] / 1e6},
                           {"MiB", (*peak)[0] / 1024.0},
                           {"tree MiB", (*tree)[0] / 1024.0}};
    if (measured.failure.empty() && program) {
        measured.values.emplace_back("click ms", (*click)[0] / 1e6);
        measured.values.emplace_back("result tree MiB", (*resultTree)[0] / 1024.0);
        measured.values.emplace_back("view ms", (*view)[0] / 1e6);
    }
    logLine("store page %s: %s; %s", who.c_str(), outcome(measured).c_str(),
            usageText(run).c_str());
    return measured;
}

// The store's one page, on a free port of 127.0.0.1 (its address the server's first line),
// served by a process of its own so that no measured process serves it.
Companion storePageServer(const Options &options)
{
    return Companion({paths::kPageServer, std::string("/=") + paths::kStorePage}, options.log, 30);
}

// The folder the measured program finds its engine plugin in: its own.
std::string directoryOf(const std::string &program)
{
    return program.substr(0, program.rfind('/'));
}

// The engine refuses to run as root with its sandbox; the program turns it off there too.
std::vector<std::string> engineEnvironment()
{
    std::vector<std::string> env;
    if (geteuid() == 0)
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    return env;
}

void storeBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    if (!*paths::kStore) {
        std::fprintf(stderr, "store page: not built (no web engine plugin in this tree)\n");
        return;
    }
    const Companion server = storePageServer(options);
    const std::string page = server.firstLine();
    const std::string programDirectory = directoryOf(options.program);
    std::fprintf(stderr, "store page: %s against %s, page %s\n", bench::paths::kStore,
                 bench::paths::kFloorWebView, page.c_str());
    Row time{"store page: click (floor: view) to page loaded", "ms", 0.40};
    Row memory{"store page: peak resident memory, page shown", "MiB", 1.05};
    // The whole process tree, the engine's helpers included: with the page shown, and on the
    // result window, where the engine's processes already run (no floor there).
    Row tree{"store page: process tree PSS, page shown", "MiB", 1.05};
    Row resultTree{"  result window: process tree PSS", "MiB", 0, true, false};
    Row click{"walk: \"Emergency Valentine Help\" to next frame", "ms", kFrameMs, false, false};
    // The click the moment the result window is on screen, before the engine has been readied.
    Row hurried{"  reference: click at the result's first frame", "ms", 0, true};
    const std::vector<std::string> env = engineEnvironment();
    // The program's load time and peak memory, after `readingMs` on the result window.
    const auto runProgram = [&](int readingMs) {
        const Run run = runOnce({paths::kStore, page, programDirectory, std::to_string(readingMs)},
                                env, options.log, 120);
        return loadAndPeak(run, readingMs ? "program" : "program, hurried");
    };
    const Collected pairs = collectTrials(
        options, "store page", options.pairs, "pair", notes,
        [&](int i) {
            const auto run = [&](bool isProgram) {
                if (!isProgram)
                    return loadAndPeak(runOnce({paths::kFloorWebView, page}, env, options.log, 120),
                                       "floor");
                Measured measured = runProgram(kReadingMs);
                if (measured.failure.empty() && options.reference) {
                    const Measured early = runProgram(0);
                    if (!early.failure.empty())
                        measured = {{}, "at the result's first frame: " + early.failure};
                    else
                        measured.values.emplace_back("hurried ms", early.values[0].second);
                    if (early.failure.empty())
                        measured.values.emplace_back("hurried click ms", early.values[3].second);
                }
                return measured;
            };
            // The hurried run is judged by its ratio too, against the same floor run.
            if (options.reference)
                return pairTrial(
                    i, run,
                    {{"ms", "ms"}, {"MiB", "MiB"}, {"tree MiB", "tree MiB"}, {"hurried ms", "ms"}});
            return pairTrial(i, run, {{"ms", "ms"}, {"MiB", "MiB"}, {"tree MiB", "tree MiB"}});
        },
        true);
    time.program = pairs.column("program ms");
    time.floor = pairs.column("floor ms");
    time.ratio = pairs.column("program ms / floor ms");
    memory.program = pairs.column("program MiB");
    memory.floor = pairs.column("floor MiB");
    memory.ratio = pairs.column("program MiB / floor MiB");
    hurried.program = pairs.column("program hurried ms");
    hurried.floor = time.floor; // the same floor runs
    hurried.ratio = pairs.column("program hurried ms / floor ms");
    tree.program = pairs.column("program tree MiB");
    tree.floor = pairs.column("floor tree MiB");
    tree.ratio = pairs.column("program tree MiB / floor tree MiB");
    resultTree.program = pairs.column("program result tree MiB");
    click.program = pairs.column("program click ms");
    // The click at the result's first frame, before anything has been readied.
    Row hurriedClick{"  reference: that click to next frame", "ms", kFrameMs, true, false};
    hurriedClick.program = pairs.column("program hurried click ms");
    // The engine's view shows a pass after the window's first frame.
    Row viewFrame{"  reference: that click to the view shown", "ms", kFrameMs, true, false};
    viewFrame.program = pairs.column("program view ms");
    time.valid = memory.valid = hurried.valid = tree.valid = resultTree.valid = click.valid =
        hurriedClick.valid = viewFrame.valid = pairs.complete;
    rows.push_back(click);
    if (options.reference) {
        rows.push_back(viewFrame);
        rows.push_back(hurriedClick);
    }
    rows.push_back(time);
    if (options.reference)
        rows.push_back(hurried);
    rows.push_back(memory);
    rows.push_back(tree);
    rows.push_back(resultTree);
}

// The store page left alone: what the program's process tree costs, beside what a bare web view's
// costs on the same page. The floor costs next to nothing, so the rows are the differences.
constexpr int kIdleMs = 30000;
constexpr int kIdlePairs = 3;

// Processor seconds a quiet 30 s and context switches a second, as an "idle" line reports them.
Measured idleCost(const Run &run, const std::string &who)
{
    Measured measured;
    std::string why;
    const auto idle = bench::reportedNumbers(run.lines, "idle", 3, &why);
    if (!run.failure.empty())
        measured.failure = run.failure;
    else if (!idle)
        measured.failure = why;
    else if ((*idle)[2] < kIdleMs - 100) // a timer may end a few milliseconds early
        measured.failure = "left alone " + fixed((*idle)[2]) + " ms only";
    else
        measured.values = {{"cpu s", (*idle)[0] / 1000.0 * kIdleMs / (*idle)[2]},
                           {"switches/s", (*idle)[1] * 1000.0 / (*idle)[2]}};
    logLine("idle %s: %s; %s", who.c_str(), outcome(measured).c_str(), usageText(run).c_str());
    return measured;
}

void idleBenchmarks(const Options &options, std::vector<Row> &rows, Notes &notes)
{
    if (!*paths::kStore) {
        std::fprintf(stderr, "idle: not built (no web engine plugin in this tree)\n");
        return;
    }
    const Companion server = storePageServer(options);
    const std::string page = server.firstLine();
    const std::string programDirectory = directoryOf(options.program);
    const std::vector<std::string> env = engineEnvironment();
    std::fprintf(stderr, "idle: %s against %s, %d pairs of %d s\n", paths::kStore,
                 paths::kFloorWebView, kIdlePairs, kIdleMs / 1000);
    Row cpu{"store page left alone: processor a 30 s", "s", 0.03, false, true};
    Row switches{"store page left alone: context switches", "/s", 3, false, true};
    cpu.difference = switches.difference = true;
    for (int i = 0; i < kIdlePairs; ++i) {
        std::fprintf(stderr, "\r  pair %d of %d", i + 1, kIdlePairs);
        // No ratios: a floor next to nothing makes them say nothing, and no pair is rejected by
        // one.
        const Trial pair = pairTrial(
            i,
            [&](bool isProgram) {
                return isProgram
                           ? idleCost(runOnce({paths::kStore, page, programDirectory,
                                               std::to_string(kReadingMs), std::to_string(kIdleMs)},
                                              env, options.log, 120),
                                      "program")
                           : idleCost(runOnce({paths::kFloorWebView, page, std::to_string(kIdleMs)},
                                              env, options.log, 120),
                                      "floor");
            },
            {});
        if (!pair.failure.empty()) {
            notes.lines.push_back("idle: pair " + std::to_string(i + 1) +
                                  " not used: " + pair.failure);
            continue;
        }
        // "program cpu s", "program switches/s", then the floor's.
        const auto value = [&](size_t at) { return pair.values[at].second; };
        cpu.program.push_back(value(0));
        cpu.floor.push_back(value(2));
        cpu.ratio.push_back(value(0) - value(2));
        switches.program.push_back(value(1));
        switches.floor.push_back(value(3));
        switches.ratio.push_back(value(1) - value(3));
    }
    std::fprintf(stderr, "\n");
    cpu.valid = switches.valid = !cpu.program.empty();
    if (!cpu.valid)
        notes.valid = false;
    rows.push_back(cpu);
    rows.push_back(switches);
}

} // namespace

int main(int argc, char **argv)
{
    ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "bench_runner: %s\n%s\n", parsed.error.c_str(), kUsage);
        return 2;
    }
    Options &options = parsed.options;
    if (options.program.empty())
        options.program = paths::kProgram;
    if (options.floorWindow.empty())
        options.floorWindow = paths::kFloorWindow;
    openLog(options.log);
    std::vector<Row> rows;
    Notes notes;
    if (options.wants("startup"))
        startupBenchmarks(options, rows, notes);
    if (options.wants("walk"))
        walkBenchmarks(options, rows, notes);
    if (options.wants("store"))
        storeBenchmarks(options, rows, notes);
    if (options.wants("idle"))
        idleBenchmarks(options, rows, notes);
    printTable(options.pairs, options.warmup, rows, notes);
    if (!notes.valid) {
        std::fprintf(stderr,
                     "bench: too many rejected runs, the rows marked VOID are no "
                     "measurement (see %s)\n",
                     options.log.c_str());
        return 3;
    }
    return 0;
}
