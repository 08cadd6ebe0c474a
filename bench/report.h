// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// What a measured process tells the runner: one line per measurement, written to the
// descriptor named by ROSEQUILL_BENCH_REPORT_FD (stdout when unset), and its own memory.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unistd.h>

namespace bench {

// How long after a page has loaded its process's memory is read: the page is shown by then.
inline constexpr int kShownMs = 500;
// How long the store benchmark leaves the result window up before the click.
inline constexpr int kReadingMs = 1000;

inline long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

// A "Vm...:" field of /proc/self/status in KiB, -1 if missing. VmHWM is the peak resident size.
inline long statusKiB(const char *key)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long value = -1;
    const size_t keyLength = std::strlen(key);
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, key, keyLength) == 0 && line[keyLength] == ':') {
            value = std::strtol(line + keyLength + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return value;
}

__attribute__((format(printf, 1, 2))) inline void report(const char *format, ...)
{
    char text[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    if (length <= 0)
        return;
    // The runner's descriptor; stdout where there is none, or none that reads as one.
    const char *fd = std::getenv("ROSEQUILL_BENCH_REPORT_FD");
    char *end = nullptr;
    const long number = fd ? std::strtol(fd, &end, 10) : -1;
    const int out = fd && *fd && !*end && number >= 0 && number <= 1024 ? static_cast<int>(number)
                                                                        : STDOUT_FILENO;
    const size_t size = std::min(static_cast<size_t>(length), sizeof text - 1);
    [[maybe_unused]] ssize_t written = ::write(out, text, size);
}

} // namespace bench
