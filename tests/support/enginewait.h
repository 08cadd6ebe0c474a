// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// How long a test waits for the web engine: it starts a process per page and renders in
// software, which on a loaded two-core machine takes many times QtTest's default of 5 s.
inline constexpr int kEngineWaitMs = 30000;

// The sanitizer build runs the engine two to three times slower: a wait for what the engine does
// in its own time, after the page has loaded, is this many times longer there.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerSlowdown = 3;
#else
inline constexpr int kSanitizerSlowdown = 1;
#endif
