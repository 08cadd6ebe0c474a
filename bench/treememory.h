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

// The process tree's memory in KiB: `root` (this process by default) and all under it.
inline long treePssKiB(long root = static_cast<long>(getpid()))
{
    const std::map<long, long> parentOf = parents();
    long total = 0;
    for (const auto &[pid, parent] : parentOf) {
        long ancestor = pid;
        while (ancestor > 1 && ancestor != root) {
            const auto up = parentOf.find(ancestor);
            ancestor = up == parentOf.end() ? 0 : up->second;
        }
        if (ancestor != root)
            continue;
        const long pss = pssKiB(pid);
        if (pss > 0)
            total += pss;
    }
    return total;
}

} // namespace bench
