// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// How long a test waits for the web engine: it starts a process per page and renders in
// software, which on a loaded two-core machine takes many times QtTest's default of 5 s.
inline constexpr int kEngineWaitMs = 30000;
