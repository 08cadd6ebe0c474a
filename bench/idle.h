// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// A page left alone: what a process tree costs while nobody touches it, the page shown.
#include "report.h"
#include "treememory.h"

#include <QEventLoop>
#include <QTimer>

namespace bench {

// How long the page is left to settle before the quiet time counts. Once any script has run in a
// page (the program's guards run theirs at each load), the engine's garbage collector goes over it
// a few times in the next half minute, each time on fresh threads.
inline constexpr int kIdleSettleMs = 30000;

// Lets the event loop run for `ms`.
inline void stay(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// After kIdleSettleMs, `ms` of quiet: reports "idle <processor ms> <context switches> <ms>" for
// the process tree over them.
inline void reportIdle(int ms)
{
    stay(kIdleSettleMs);
    const Cost before = treeCost();
    const long long from = monotonicNs();
    stay(ms);
    const Cost after = treeCost();
    report("idle %.1f %ld %lld\n", spent(before.cpuMsOf, after.cpuMsOf),
           spent(before.switchesOf, after.switchesOf), (monotonicNs() - from) / 1000000);
}

} // namespace bench
