// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <utility>

namespace tk {

// A failing step of a handler: reported once in the standard run-time error message, after
// which the program ends.
class RuntimeError : public std::exception
{
public:
    RuntimeError(int number, QString description)
        : m_number(number), m_description(std::move(description))
    {}

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    const char *what() const noexcept override { return "run-time error"; }

    // The text of the standard report, e.g. "Run-time error '91':\n\nObject variable not set".
    QString message() const;

private:
    int m_number;
    QString m_description;
};

namespace errors {
inline constexpr int kInvalidProcedureCall = 5;
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kObjectVariableNotSet = 91;
inline constexpr int kControlArrayElementMissing = 340;
inline constexpr int kAutomationError = 440;
inline constexpr int kMethodFailed = -2147467259; // "Method '~' of object '~' failed"
} // namespace errors

inline constexpr int kRuntimeErrorExitStatus = 1;

// The one place a run-time error ends the program. The reporter is replaceable so tests can
// record the report instead of blocking on a modal box.
namespace runtimeErrors {
using Reporter = std::function<void(const RuntimeError &)>;

// Shows the standard message box titled with the application name, then asks the event loop to
// end with kRuntimeErrorExitStatus.
void defaultReporter(const RuntimeError &error);

void setReporter(Reporter reporter);

// Reports the first error only; from then on the program is ending and every handler is dropped.
void report(const RuntimeError &error);

bool hasEnded();

// Tests start each case from a running program.
void resetForTesting();
} // namespace runtimeErrors

// Runs one handler of the kind without an error trap: a failure becomes the standard report.
// Exceptions never travel into Qt's event loop.
void runHandler(const std::function<void()> &handler);

// Runs steps of a handler that skips failing steps: a failure is swallowed, the caller goes on.
// Returns whether the step succeeded.
bool runSkippingFailure(const std::function<void()> &step);

// Wraps a handler for connect(): `connect(b, &QPushButton::clicked, this, guarded([this] {...}))`.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler = std::move(handler)]() { runHandler(handler); };
}

} // namespace tk
