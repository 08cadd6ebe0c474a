// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The table the runner prints: one row per figure, its medians, ratio and target, and under it
// which runs were not used.
#include <string>
#include <vector>

namespace bench {

inline constexpr double kFrameMs = 1000.0 / 60.0;

struct Row
{
    std::string name;
    std::string unit;
    double limit = 0;       // ratio limit, or for rows without a floor, the limit in `unit`
    bool reference = false; // no target: read beside the others
    bool hasFloor = true;
    bool valid = true; // false: too many of its trials were rejected
    // Judged by program - floor against `limit`, in `unit`: where the floor's figure is nearly
    // nothing, a ratio says nothing.
    bool difference = false;
    std::vector<double> program{};
    std::vector<double> floor{};
    std::vector<double> ratio{}; // pair by pair, program / floor, or program - floor
};

// What each benchmark's rejected trials were, for the notes under the table.
struct Notes
{
    std::vector<std::string> lines;
    bool valid = true;
};

// The machine, then the rows, then the notes, on stdout. `pairs` and `warmup` as asked for.
void printTable(int pairs, int warmup, const std::vector<Row> &rows, const Notes &notes);

// A figure for the log and the notes: two decimals.
std::string fixed(double value);

} // namespace bench
