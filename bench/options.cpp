// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "options.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <optional>

namespace bench {

// Reads the runner's arguments in one pass from left to right and stops at the first one it cannot
// use, with the reason in `error`. Options read before that point stay set in the result, so
// `error` has to be looked at before `options`. Numbers go through `count`, and benchmark names
// are checked against the same spellings that `wants` is later asked about.
const char kUsage[] = "usage: bench_runner [--pairs N] [--warmup N] [--walk-runs N] [--log FILE] "
                      "[--program PATH] [--floor-window PATH] [--no-reference] "
                      "[--only startup|walk|store|idle]...";

namespace {

// More than a day of runs: a typing slip, not a plan.
constexpr long kMostRuns = 10000;

// The usage line and the `--only` message spell these names out again: a change here belongs there
// too.
const std::vector<std::string> kBenchmarks = {"startup", "walk", "store", "idle"};

// The whole of `text` as a number from `least` to kMostRuns; nothing for anything else
// ("x", "", "3x", "-1", "1e3", a number past the range).
std::optional<int> count(const std::string &text, long least)
{
    // strtol alone would skip leading blanks and take a sign, so " 5" and "+5" are turned away
    // here.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    // strtol sets errno on overflow but never clears it: an older error would make a good number
    // fail.
    errno = 0;
    char *end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < least || value > kMostRuns)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

bool Options::wants(const std::string &benchmark) const
{
    // Without any `--only` the list is empty and every benchmark is wanted.
    return only.empty() || std::find(only.begin(), only.end(), benchmark) != only.end();
}

ParsedOptions parseOptions(const std::vector<std::string> &arguments)
{
    ParsedOptions parsed;
    Options &options = parsed.options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &arg = arguments[i];
        const bool takesValue = arg == "--pairs" || arg == "--warmup" || arg == "--walk-runs" ||
                                arg == "--log" || arg == "--program" || arg == "--floor-window" ||
                                arg == "--only";
        if (arg == "--no-reference") {
            options.reference = false;
            continue;
        }
        if (!takesValue) {
            parsed.error = "unknown option \"" + arg + "\"";
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = arg + " needs a value";
            return parsed;
        }
        // Steps past the value, so the loop does not read it as an option.
        const std::string &value = arguments[++i];
        if (arg == "--pairs" || arg == "--warmup" || arg == "--walk-runs") {
            // "--warmup 0" is accepted, while "--pairs 0" ends with "needs a whole number from 1
            // to 10000".
            const long least = arg == "--warmup" ? 0 : 1;
            const std::optional<int> n = count(value, least);
            if (!n) {
                parsed.error = arg + " needs a whole number from " + std::to_string(least) +
                               " to " + std::to_string(kMostRuns) + ", not \"" + value + "\"";
                return parsed;
            }
            if (arg == "--pairs")
                options.pairs = *n;
            else if (arg == "--warmup")
                options.warmup = *n;
            else
                options.walkRuns = *n;
        } else if (arg == "--only") {
            if (std::find(kBenchmarks.begin(), kBenchmarks.end(), value) == kBenchmarks.end()) {
                parsed.error = "--only needs startup, walk, store or idle, not \"" + value + "\"";
                return parsed;
            }
            // Repeated `--only` options add up, whereas for the other options with a value the
            // last one wins.
            options.only.push_back(value);
        } else if (value.empty()) {
            // An empty `program` or `floorWindow` means the build tree's own, so an empty path
            // must not pass for a given one.
            parsed.error = arg + " needs a value";
            return parsed;
        } else if (arg == "--log") {
            options.log = value;
        } else if (arg == "--program") {
            options.program = value;
        } else {
            options.floorWindow = value;
        }
    }
    return parsed;
}

} // namespace bench
