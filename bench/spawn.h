// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// One measured run: a fresh process, timed from right before its spawn, its report lines, its
// resource use, and what the machine lost meanwhile.
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/types.h>

namespace bench {

struct Run
{
    long long spawnedAt = 0;
    long long reportedAt = 0; // when the first report reached the runner; 0: none came
    long long endedAt = 0;    // when the runner saw the process end (or gave up on it)
    std::vector<std::string> lines;
    std::string failure; // empty: the process ended by itself with status 0
    rusage usage{};
    // Time the whole machine lost meanwhile (all cores, in ms): to the hypervisor (steal) and
    // waiting for the disk (iowait).
    double stealMs = 0;
    double iowaitMs = 0;
};

// Starts argv in a process group of its own with a pipe it reports on (its number in
// ROSEQUILL_BENCH_REPORT_FD), timestamps right before the spawn, and collects the report lines
// until the process ends. Its output goes to `log`. A process that fails or does not end within
// `timeoutSeconds` makes a run with a failure, not the runner's end.
Run runOnce(const std::vector<std::string> &argv, std::vector<std::string> extraEnv,
            const std::string &log, int timeoutSeconds);

// How long the process ran, from its spawn until the runner saw it end, in ms.
double lifetimeMs(const Run &run);

// The run's CPU time, faults, switches and the machine's losses, for its log line.
std::string usageText(const Run &run);

// A process that runs beside the measured ones, for as long as this object lives: started in a
// process group of its own with its output to `log`, its first line on stdout read (and given
// by firstLine()) before the constructor returns; killed with its group at the end.
class Companion
{
public:
    Companion(const std::vector<std::string> &argv, const std::string &log, int timeoutSeconds);
    ~Companion();
    Companion(const Companion &) = delete;
    Companion &operator=(const Companion &) = delete;

    const std::string &firstLine() const { return m_firstLine; }

private:
    pid_t m_pid = 0;
    std::string m_firstLine;
};

} // namespace bench
