// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "table.h"

#include "pairing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <unistd.h>

namespace bench {

// Turns measured figures into text and prints the benchmark results to stdout as a table with "|"
// between columns. printTable writes a machine line, then one line per Row, then the notes on
// rejected runs. The helpers before it build the cells: format picks the decimals, signedFormat
// adds the sign, range gives the spread. Verdicts compare unrounded medians with the limit, so a
// figure can look equal to its limit and still miss it.
std::string fixed(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

namespace {

// Takes the first line that begins with the key and returns what follows its first colon, less
// leading blanks: "MemTotal:  16000 kB" gives "16000 kB". A file that can't be opened yields no
// lines, so it ends in "?" like a missing key.
std::string firstLineWith(const char *path, const char *key)
{
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            const size_t colon = line.find(':');
            std::string value = colon == std::string::npos ? line : line.substr(colon + 1);
            value.erase(0, value.find_first_not_of(" \t"));
            return value;
        }
    }
    return "?";
}

// Drops a decimal from 100 up to keep cells narrow: 123.456 gives "123.5", 12.345 keeps two
// decimals.
std::string format(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, value >= 100 ? "%.1f" : "%.2f", value);
    return text;
}

// A difference with its sign: "+0.40", "-1.20"; one that shows as none is "+0.00".
std::string signedFormat(double value)
{
    const std::string shown = format(value);
    if (shown.front() != '-')
        return "+" + shown;
    // Tested on the rounded text, not the value: -0.001 shows as "-0.00", which holds only these
    // characters, so its minus is swapped for a plus.
    if (shown.find_first_not_of("-0.") == std::string::npos)
        return "+" + shown.substr(1);
    return shown;
}

std::string range(const std::vector<double> &values)
{
    if (values.empty())
        return "-";
    return format(*std::min_element(values.begin(), values.end())) + ".." +
           format(*std::max_element(values.begin(), values.end()));
}

} // namespace

void printTable(int pairs, int warmup, const std::vector<Row> &rows, const Notes &notes)
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("Machine: %ld cores, %s, %s memory; platform %s; %d pairs after %d warm-up\n\n",
                sysconf(_SC_NPROCESSORS_ONLN), firstLineWith("/proc/cpuinfo", "model name").c_str(),
                firstLineWith("/proc/meminfo", "MemTotal").c_str(), platform ? platform : "default",
                pairs, warmup);
    std::printf("| %-46s | %-8s | %9s | %9s | %-30s | %-12s | %-4s |\n", "benchmark", "unit",
                "program", "floor", "ratio: median (min..max)", "target", "met");
    // Each run of dashes is its column's width plus the two spaces around a cell: 46 + 2 = 48.
    // Change a width in the heading, here and in the row format together.
    std::printf("|%s|%s|%s|%s|%s|%s|%s|\n", std::string(48, '-').c_str(),
                std::string(10, '-').c_str(), std::string(11, '-').c_str(),
                std::string(11, '-').c_str(), std::string(32, '-').c_str(),
                std::string(14, '-').c_str(), std::string(6, '-').c_str());
    for (const Row &row : rows) {
        const double program = median(row.program);
        std::string floor = "-";
        std::string ratio;
        std::string target;
        bool met = false;
        if (row.hasFloor && row.difference) {
            // The median of the per-pair differences, which need not equal the program median
            // minus the floor median shown beside it.
            const double m = median(row.ratio);
            floor = format(median(row.floor));
            ratio = signedFormat(m) + " " + row.unit + " (" + range(row.ratio) + ")";
            target = "<= +" + format(row.limit) + " " + row.unit;
            met = m <= row.limit;
        } else if (row.hasFloor) {
            const std::vector<double> &r = row.ratio;
            const double m = median(r);
            floor = format(median(row.floor));
            ratio = format(m) + " (" + range(r) + ")";
            target = row.reference ? "-" : "<= " + format(row.limit) + " x";
            met = m <= row.limit;
        } else if (row.unit == "ms") {
            // Without a floor, milliseconds are also given as frames at 60 a second: 50 ms / 16.67
            // is "3.00 frames". The limit itself must be undercut here, while the rows with a
            // floor may equal theirs.
            ratio = format(program / kFrameMs) + " frames (" + range(row.program) + " ms)";
            target = row.reference ? "-" : "< " + format(row.limit) + " ms";
            met = program < row.limit;
        } else {
            // A figure of the program's own, beside the others.
            ratio = "(" + range(row.program) + ")";
            target = "-";
        }
        // The order of the last cell matters: VOID outranks everything, and a reference row shows
        // "-" whatever met says.
        std::printf("| %-46s | %-8s | %9s | %9s | %-30s | %-12s | %-4s |\n", row.name.c_str(),
                    row.unit.c_str(), format(program).c_str(), floor.c_str(), ratio.c_str(),
                    target.c_str(),
                    !row.valid      ? "VOID"
                    : row.reference ? "-"
                    : met           ? "yes"
                                    : "NO");
    }
    std::printf("\nNot used, and measured again: a pair with a run that failed, a pair whose ratio "
                "is more than %.0f x above or below the median ratio, a walk more than %.0f x "
                "off the median of the walks.\n",
                kOutlierFactor, kOutlierFactor);
    if (notes.lines.empty())
        std::printf("No run was rejected.\n");
    for (const std::string &line : notes.lines)
        std::printf("- %s\n", line.c_str());
}

} // namespace bench
