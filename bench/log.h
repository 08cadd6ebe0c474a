// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// The runner's own lines in the log, beside what the measured programs print, and its end on a
// fault of its own.
#include <string>

namespace bench {

// From now on logLine appends to `path`.
void openLog(const std::string &path);

__attribute__((format(printf, 1, 2))) void logLine(const char *format, ...);

// The runner cannot go on (a pipe, a spawn that failed): says why and ends with status 1.
[[noreturn]] void fail(const std::string &what);

} // namespace bench
