// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The memory of a process and of every process under it (the web engine's helpers), as their
// proportional set sizes: a page shared by n of them counts 1/n in each, so the sum is what the
// tree takes, shared libraries and shared memory counted once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <map>
#include <unistd.h>
#include <vector>

namespace bench {

// "Pss:" of /proc/PID/smaps_rollup in KiB, -1 if unreadable (the process has gone).
inline long pssKiB(long pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%ld/smaps_rollup", pid);
    FILE *rollup = std::fopen(path, "r");
    if (!rollup)
        return -1;
    char line[256];
    long value = -1;
    while (std::fgets(line, sizeof line, rollup)) {
        if (std::strncmp(line, "Pss:", 4) == 0) {
            value = std::strtol(line + 4, nullptr, 10);
            break;
        }
    }
    std::fclose(rollup);
    return value;
}

// The parent of each process, from /proc/PID/stat (its name, in parentheses, may hold spaces).
inline std::map<long, long> parents()
{
    std::map<long, long> found;
    DIR *proc = opendir("/proc");
    if (!proc)
        return found;
    while (dirent *entry = readdir(proc)) {
        char *end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end)
            continue;
        char path[64];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        FILE *stat = std::fopen(path, "r");
        if (!stat)
            continue;
        char text[1024];
        const size_t n = std::fread(text, 1, sizeof text - 1, stat);
        std::fclose(stat);
        text[n] = 0;
        const char *close = std::strrchr(text, ')');
        long parent = 0;
        if (close && std::sscanf(close + 1, " %*c %ld", &parent) == 1)
            found[pid] = parent;
    }
    closedir(proc);
    return found;
}

// `root` (this process by default) and every process under it.
inline std::vector<long> tree(long root = static_cast<long>(getpid()))
{
    const std::map<long, long> parentOf = parents();
    std::vector<long> found;
    for (const auto &[pid, parent] : parentOf) {
        long ancestor = pid;
        while (ancestor > 1 && ancestor != root) {
            const auto up = parentOf.find(ancestor);
            ancestor = up == parentOf.end() ? 0 : up->second;
        }
        if (ancestor == root)
            found.push_back(pid);
    }
    return found;
}

// The process tree's memory in KiB.
inline long treePssKiB(long root = static_cast<long>(getpid()))
{
    long total = 0;
    for (long pid : tree(root)) {
        const long pss = pssKiB(pid);
        if (pss > 0)
            total += pss;
    }
    return total;
}

// What a process tree has cost so far: processor time (user and system, in milliseconds) of each
// process and context switches (voluntary and not) of each thread. Kept by id, so that a process
// or thread that comes or goes between two looks does not count as a cost taken back.
struct Cost
{
    std::map<long, double> cpuMsOf;
    std::map<long, long> switchesOf;
};

inline Cost treeCost(long root = static_cast<long>(getpid()))
{
    Cost cost;
    const long ticks = sysconf(_SC_CLK_TCK);
    for (long pid : tree(root)) {
        char path[96];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        if (FILE *stat = std::fopen(path, "r")) {
            char text[1024];
            const size_t n = std::fread(text, 1, sizeof text - 1, stat);
            std::fclose(stat);
            text[n] = 0;
            unsigned long user = 0, system = 0;
            // After the name: state, then 10 fields, then user and system time.
            if (const char *close = std::strrchr(text, ')');
                close &&
                std::sscanf(close + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu",
                            &user, &system) == 2)
                cost.cpuMsOf[pid] = double(user + system) * 1000.0 / double(ticks);
        }
        std::snprintf(path, sizeof path, "/proc/%ld/task", pid);
        DIR *tasks = opendir(path);
        if (!tasks)
            continue;
        while (dirent *task = readdir(tasks)) {
            if (task->d_name[0] == '.')
                continue;
            char status[320];
            std::snprintf(status, sizeof status, "/proc/%ld/task/%s/status", pid, task->d_name);
            FILE *file = std::fopen(status, "r");
            if (!file)
                continue;
            long switches = 0;
            char line[256];
            while (std::fgets(line, sizeof line, file)) {
                if (std::strncmp(line, "voluntary_ctxt_switches:", 24) == 0)
                    switches += std::strtol(line + 24, nullptr, 10);
                else if (std::strncmp(line, "nonvoluntary_ctxt_switches:", 27) == 0)
                    switches += std::strtol(line + 27, nullptr, 10);
            }
            std::fclose(file);
            cost.switchesOf[std::strtol(task->d_name, nullptr, 10)] = switches;
        }
        closedir(tasks);
    }
    return cost;
}

// What was spent between two looks: a process or thread new since the first counts from zero, one
// gone by the second is left out (what it spent after the first look is not known).
template <typename Value>
Value spent(const std::map<long, Value> &before, const std::map<long, Value> &after)
{
    Value total = 0;
    for (const auto &[id, value] : after) {
        const auto earlier = before.find(id);
        total += value - (earlier == before.end() ? Value(0) : earlier->second);
    }
    return total;
}

} // namespace bench
