// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The runner's command line. Parsed into values or one message; never a partial run on a
// misread option.
#include <string>
#include <vector>

namespace bench {

struct Options
{
    int pairs = 10;
    int warmup = 2;
    int walkRuns = 15;
    std::string log = "/dev/null";
    std::string program;     // empty: the program of this build tree
    std::string floorWindow; // empty: the floor of this build tree
    std::vector<std::string> only;
    bool reference = true;

    // Whether `benchmark` ("startup", "walk", "store", "idle") is to be run.
    bool wants(const std::string &benchmark) const;
};

struct ParsedOptions
{
    Options options;
    std::string error; // empty: the command line was understood
};

// The arguments after the program's name.
ParsedOptions parseOptions(const std::vector<std::string> &arguments);

// The usage line, for a wrong command line.
extern const char kUsage[];

} // namespace bench
