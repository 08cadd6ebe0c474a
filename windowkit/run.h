// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "runtimeerror.h"

#include <functional>
#include <memory>
#include <type_traits>

class QObject;
class QWidget;

namespace windowkit {

// What the window runtime keeps for one run of the program: how a run-time error is told and
// whether the run is ending, work left for a later pass of the event loop, the interfaces for
// assistive technology and the guard of Wayland windows. The program holds one for its run
// (app/program.h); a test makes its own, and nothing of it outlives the run.
class Run final
{
public:
    Run();
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    // The first run-time error is told (the standard message box, then the event loop asked to
    // end with kRuntimeErrorExitStatus; a reporter of a test's own instead) and ends the run:
    // every handler after it is dropped. An empty reporter restores the standard one.
    using ErrorReporter = std::function<void(const RuntimeError &)>;
    void setErrorReporter(ErrorReporter reporter);
    void report(const RuntimeError &error);
    bool hasEnded() const { return m_ended; }

    // Runs one handler of the kind without an error trap: a failure becomes the report.
    // Exceptions never travel into Qt's event loop.
    void runHandler(const std::function<void()> &handler);
    // Wraps a handler for connect(): `connect(b, &QPushButton::clicked, this, run.guarded(...))`.
    // The handler takes as many of the signal's arguments as it names, from the first on.
    template <typename Handler> auto guarded(Handler handler)
    {
        return
            [this, handler = std::move(handler)](auto &&...arguments)
                -> std::enable_if_t<std::is_invocable_v<const Handler &, decltype(arguments)...>> {
                runHandler([&] { handler(std::forward<decltype(arguments)>(arguments)...); });
            };
    }

    // Runs `work` in a later pass of the event loop once `widget` has first been painted
    // (firstpaint.h); nothing once the run is over.
    void afterFirstPaint(QWidget *widget, std::function<void()> work);

private:
    ErrorReporter m_errorReporter;
    bool m_ended = false;
    std::unique_ptr<QObject> m_waylandGuard;
    // Work of the run's own that a later pass of the event loop does; dropped with the run.
    std::unique_ptr<QObject> m_later;
};

// The standard report of a run-time error: a message box titled with the application's name,
// then the event loop asked to end with kRuntimeErrorExitStatus.
void showRuntimeError(const RuntimeError &error);

} // namespace windowkit
