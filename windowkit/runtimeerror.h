// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QByteArray>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

namespace windowkit {

// A failing step of a handler: reported once in the standard run-time error message, after
// which the program ends.
class RuntimeError : public std::exception
{
public:
    RuntimeError(int number, QString description)
        : m_number(number), m_description(std::move(description)), m_what(message().toUtf8())
    {}

    int number() const { return m_number; }
    const QString &description() const { return m_description; }
    // The report's text, for whatever catches a std::exception.
    const char *what() const noexcept override { return m_what.constData(); }

    // The text of the standard report, e.g. "Run-time error '91':\n\nObject variable not set".
    QString message() const;

private:
    int m_number;
    QString m_description;
    QByteArray m_what;
};

namespace errors {
inline constexpr int kOverflow = 6;
inline constexpr int kOutOfMemory = 7;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kObjectVariableNotSet = 91;
inline constexpr int kControlArrayElementMissing = 340;
inline constexpr int kAutomationError = 440;
inline constexpr int kMethodFailed = -2147467259; // "Method '~' of object '~' failed"
} // namespace errors

inline constexpr int kRuntimeErrorExitStatus = 1;

// Run-time error 91, "Object variable or With block variable not set": a use of an object that
// is not there, such as a control of a window that is not loaded.
RuntimeError objectVariableNotSet();

// Runs a step; the failure it ended with, as a run-time error (errors of the program's own keep
// their number), or nothing where it succeeded.
std::optional<RuntimeError> failureOf(const std::function<void()> &step);

// Runs steps of a handler that skips failing steps: a failure is swallowed, the caller goes on.
// Returns whether the step succeeded. What was skipped is logged in the category
// "rosequill.skipped", off by default (QT_LOGGING_RULES="rosequill.skipped.debug=true").
bool runSkippingFailure(const std::function<void()> &step);

} // namespace windowkit
