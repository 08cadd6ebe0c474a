// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

// The walk, in one fresh process: from each button click until the next window's first frame.
// Writes "step <nanoseconds> <button>" lines to ROSEQUILL_BENCH_REPORT_FD (or stdout).
#include "report.h"
#include "walking.h"

#include "app/identity.h"
#include "windowkit/fonts.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    app::applyIdentity();
    windowkit::registerFontSubstitutes();

    ProgramFixture program;
    FrameWatch watch;
    app.installEventFilter(&watch);
    if (!bench::start(program, watch))
        return 1;
    for (const bench::Step &step : bench::stepsToResult(*program.program)) {
        const qint64 ns = bench::take(step, *program.program, watch);
        if (ns < 0)
            return 1;
        bench::report("step %lld %s\n", static_cast<long long>(ns), step.button);
    }
    if (!program.reports.isEmpty()) {
        std::fprintf(stderr, "walk: run-time error: %s\n",
                     qPrintable(program.reports.first().message()));
        return 1;
    }
    return 0;
}
