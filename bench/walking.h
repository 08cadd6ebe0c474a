// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

// Walking the program's windows as a user does, button by button, each step timed until the
// next window's first frame. Shared by the walk and the store-page benchmarks.
#include "framewatch.h"

#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "support/fixture.h"

#include <QDeadlineTimer>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

// Runs the event loop until done() holds, at most `ms`; says whether it holds.
inline bool waitFor(const std::function<bool()> &done, int ms = 10000)
{
    const QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// The window may not exist yet when the watch is armed: look it up when it paints.
inline std::function<QWidget *()> containerOf(app::Program &windows, forms::WindowId id)
{
    return [&windows, id]() -> QWidget * {
        windowkit::Window *window = windows.peek(id);
        return window ? window->container() : nullptr;
    };
}

struct Step
{
    const char *button;
    std::function<QPushButton *()> press;
    forms::WindowId next; // the window whose first frame ends the step
};

inline std::vector<Step> stepsToResult(app::Program &windows)
{
    return {
        {"Take the Test", [&windows] { return windows.intro().takeTestButton(); },
         forms::WindowId::Frame},
        {"Next", [&windows] { return windows.firstPage().doneButton(); },
         forms::WindowId::SecondPage},
        {"Finish - Tabulate Score", [&windows] { return windows.secondPage().doneButton(); },
         forms::WindowId::Result},
    };
}

// Shows the intro window as the program's start does and waits for its first frame.
inline bool start(ProgramFixture &program, FrameWatch &watch)
{
    watch.arm(containerOf(*program.program, forms::WindowId::Intro));
    program.start();
    if (waitFor([&watch] { return watch.done(); }))
        return true;
    std::fprintf(stderr, "the intro window never showed\n");
    return false;
}

// Clicks the step's button; nanoseconds until the next window's first frame, -1 if none came.
inline qint64 take(const Step &step, app::Program &windows, FrameWatch &watch)
{
    QPushButton *button = step.press();
    watch.arm(containerOf(windows, step.next));
    const qint64 clicked = watch.now();
    ProgramFixture::click(button);
    if (waitFor([&watch] { return watch.done(); }))
        return watch.doneAt() - clicked;
    std::fprintf(stderr, "no frame of %s after \"%s\"\n", forms::windowDefinition(step.next).name,
                 step.button);
    return -1;
}

} // namespace bench
