// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Which measured trials the table may use. A trial is one pair of runs (the program and its
// floor, their values side by side, and their ratios) or one run without a floor. A trial that
// failed, or whose ratio (for a run without a floor, whose value) is far off every other trial's,
// measured something other than what its row says (a stall of the machine in one of the runs, a
// crashed run) and is never turned into a ratio: it is rejected, said why, and measured again.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// A pair whose ratio is more than this many times above or below the median ratio, or a run
// without a floor this many times off the median of its runs, is not a measurement of the row.
// On a busy shared machine a pair's ratio stayed within 0.5 to 2.2 x of the median ratio.
inline constexpr double kOutlierFactor = 3.0;

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    if (n == 0)
        return NAN;
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Indices of the values more than `factor` times above or below their median. With fewer than
// three values there is no majority to tell which one is off: none.
inline std::vector<size_t> outliers(const std::vector<double> &values, double factor)
{
    std::vector<size_t> result;
    if (values.size() < 3)
        return result;
    const double m = median(values);
    for (size_t i = 0; i < values.size(); ++i) {
        const double v = values[i];
        if (!(v > 0) || v > m * factor || v * factor < m)
            result.push_back(i);
    }
    return result;
}

// What one trial measured, each value named for its column ("program ms", "floor MiB", a step
// of the walk ...), or why it has none.
struct Trial
{
    std::vector<std::pair<std::string, double>> values;
    std::string failure; // empty: the trial ran as it should
};

struct Rejection
{
    int trial; // the count of the trial, warm-up included, from 1
    std::string why;
};

struct Collected
{
    std::vector<std::string> columns;      // named by the first trial kept
    std::vector<std::vector<double>> kept; // the values of the trials the table uses, by column
    std::vector<Rejection> rejected;
    bool complete = false; // as many trials kept as wanted

    // The kept values of one column, in the order of the trials; empty if there is no such column.
    std::vector<double> column(const std::string &name) const
    {
        std::vector<double> values;
        const auto at = std::find(columns.begin(), columns.end(), name);
        if (at == columns.end())
            return values;
        const size_t c = static_cast<size_t>(at - columns.begin());
        for (const std::vector<double> &trial : kept)
            values.push_back(trial[c]);
        return values;
    }
};

namespace detail {
inline std::string columnsOf(const Trial &trial)
{
    std::string names;
    for (const auto &[name, value] : trial.values)
        names += (names.empty() ? "" : ", ") + name;
    return names;
}
} // namespace detail

// Whether a column is a pair's ratio, "program ... / floor ...".
inline bool isRatio(const std::string &column)
{
    return column.find(" / ") != std::string::npos;
}

// Measures `warmup` trials that count for nothing, then trials until `wanted` of them are kept,
// with at most `extra` more to replace rejected ones. `measure(i)` runs trial i (from 0, warm-up
// included, so the caller can alternate which run goes first). A trial is rejected when it
// failed, when it measured other columns than the first one kept, when a value is not a positive
// number, or when a value of a `judged` column is an outlier of that column over the kept
// trials; the kept ones are checked again each time trials have been added.
inline Collected collect(
    int warmup, int wanted, int extra, const std::function<Trial(int)> &measure,
    const std::function<bool(const std::string &column)> &judged =
        [](const std::string &) { return true; },
    double factor = kOutlierFactor)
{
    Collected result;
    std::vector<int> keptTrial; // the trial number of each kept entry
    int next = 0;
    for (; next < warmup; ++next) {
        const Trial trial = measure(next);
        if (!trial.failure.empty())
            result.rejected.push_back({next + 1, "warm-up: " + trial.failure});
    }
    const auto admit = [&](const Trial &trial) -> std::string {
        if (!trial.failure.empty())
            return trial.failure;
        if (trial.values.empty())
            return "measured nothing";
        if (!result.columns.empty()) {
            bool same = trial.values.size() == result.columns.size();
            for (size_t c = 0; same && c < result.columns.size(); ++c)
                same = trial.values[c].first == result.columns[c];
            if (!same)
                return "measured " + detail::columnsOf(trial) +
                       " instead of the columns of the rest";
        }
        for (const auto &[name, value] : trial.values) {
            if (!(value > 0) || !std::isfinite(value))
                return name + " is " + std::to_string(value) + ", not a positive number";
        }
        return {};
    };
    const int last = warmup + std::max(0, wanted) + std::max(0, extra);
    for (;;) {
        if (static_cast<int>(result.kept.size()) < wanted && next < last) {
            const int number = next + 1;
            const Trial trial = measure(next++);
            if (std::string why = admit(trial); !why.empty()) {
                result.rejected.push_back({number, why});
                continue;
            }
            if (result.columns.empty()) {
                for (const auto &[name, value] : trial.values)
                    result.columns.push_back(name);
            }
            std::vector<double> values;
            for (const auto &[name, value] : trial.values)
                values.push_back(value);
            result.kept.push_back(values);
            keptTrial.push_back(number);
            continue;
        }
        // All trials in (or no more allowed): reject the outliers, then fill up again.
        std::vector<std::string> why(result.kept.size());
        for (size_t c = 0; c < result.columns.size(); ++c) {
            if (!judged(result.columns[c]))
                continue;
            std::vector<double> column;
            for (const std::vector<double> &values : result.kept)
                column.push_back(values[c]);
            const double m = median(column);
            for (size_t i : outliers(column, factor)) {
                char text[200];
                std::snprintf(text, sizeof text, "%s%s %.4g is %.3g x the median %.4g",
                              why[i].empty() ? "" : "; ", result.columns[c].c_str(), column[i],
                              column[i] / m, m);
                why[i] += text;
            }
        }
        bool any = false;
        for (size_t i = why.size(); i-- > 0;) {
            if (why[i].empty())
                continue;
            any = true;
            result.rejected.push_back({keptTrial[i], why[i]});
            result.kept.erase(result.kept.begin() + static_cast<std::ptrdiff_t>(i));
            keptTrial.erase(keptTrial.begin() + static_cast<std::ptrdiff_t>(i));
        }
        if (!any || next >= last)
            break;
    }
    std::sort(result.rejected.begin(), result.rejected.end(),
              [](const Rejection &a, const Rejection &b) { return a.trial < b.trial; });
    result.complete = static_cast<int>(result.kept.size()) == wanted;
    return result;
}

// What one run of a pair measured, each value named ("ms", "MiB" ...), or why it has none.
struct Measured
{
    std::vector<std::pair<std::string, double>> values;
    std::string failure;
};

// One pair as a trial: the values of both runs ("program ms", "floor ms" ...), and for each
// {program value, floor value} in `ratios` their ratio, "program ms / floor ms".
inline Trial pairTrial(const Measured &program, const Measured &floor,
                       const std::vector<std::pair<std::string, std::string>> &ratios)
{
    Trial trial;
    if (!program.failure.empty())
        trial.failure = "program: " + program.failure;
    if (!floor.failure.empty())
        trial.failure += (trial.failure.empty() ? "" : "; ") + ("floor: " + floor.failure);
    if (!trial.failure.empty())
        return trial;
    const auto value = [](const Measured &run, const std::string &name) -> std::optional<double> {
        for (const auto &[key, v] : run.values) {
            if (key == name)
                return v;
        }
        return std::nullopt;
    };
    for (const auto &[name, v] : program.values)
        trial.values.emplace_back("program " + name, v);
    for (const auto &[name, v] : floor.values)
        trial.values.emplace_back("floor " + name, v);
    for (const auto &[programName, floorName] : ratios) {
        const std::optional<double> p = value(program, programName);
        const std::optional<double> f = value(floor, floorName);
        if (!p || !f) {
            trial.values.clear();
            trial.failure =
                "no " + std::string(p ? "floor " + floorName : "program " + programName);
            return trial;
        }
        trial.values.emplace_back("program " + programName + " / floor " + floorName, *p / *f);
    }
    return trial;
}

// The numbers of the one report line that starts with `key` and carries `count` numbers, or why
// there is none: no such line, or more than one (two processes reported), or one that is cut off.
inline std::optional<std::vector<double>> reportedNumbers(const std::vector<std::string> &lines,
                                                          const std::string &key, size_t count,
                                                          std::string *why)
{
    std::optional<std::vector<double>> found;
    for (const std::string &line : lines) {
        std::istringstream words(line);
        std::string first;
        words >> first;
        if (first != key)
            continue;
        if (found) {
            *why = "more than one \"" + key + "\" report";
            return std::nullopt;
        }
        std::vector<double> numbers;
        for (std::string word; words >> word;) {
            char *end = nullptr;
            const double value = std::strtod(word.c_str(), &end);
            if (end == word.c_str() || *end) {
                *why = "malformed \"" + key + "\" report: " + line;
                return std::nullopt;
            }
            numbers.push_back(value);
        }
        if (numbers.size() != count) {
            *why = "malformed \"" + key + "\" report: " + line;
            return std::nullopt;
        }
        found = numbers;
    }
    if (!found)
        *why = "no \"" + key + "\" report";
    return found;
}

} // namespace bench
