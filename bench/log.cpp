// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace bench {

namespace {
// Holds the one append stream for the runner's log; while it is null, before openLog or after a
// failed open, logLine drops its lines.
FILE *logFile = nullptr;
} // namespace

void openLog(const std::string &path)
{
    logFile = std::fopen(path.c_str(), "a");
}

void logLine(const char *format, ...)
{
    if (!logFile)
        return;
    std::fputs("bench: ", logFile);
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
    std::fputc('\n', logFile);
    // Flushed per line, so a later abnormal end loses no finished line.
    std::fflush(logFile);
}

void fail(const std::string &what)
{
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

} // namespace bench
