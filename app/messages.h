// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <cstddef>

namespace app {

// What is said on stderr, by Qt, the program, the engine or any library in the process or its
// children, goes out only as far as stderr takes it at once: a stderr that nobody reads (a pipe
// left full, a stopped terminal) loses it and never holds up the window (ARCHITECTURE.md,
// deliberate behaviour stderr-never-waits). Before anything is said; once.
void sayNothingThatWaits();

// Gives what is on its way to stderr a moment to go out, at the end of a run.
void letMessagesOut();

// Writes `text` to the real stderr at once, as far as it takes it without waiting, and drops the
// rest: the program's own words, which must not be left in the pipe as the program ends.
void say(const char *text, std::size_t length);

} // namespace app
