// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "runtimeerror.h"

#include <QLoggingCategory>

#include <new>
#include <stdexcept>

namespace windowkit {

namespace {
// Turns exceptions thrown by a step into RuntimeError values. failureOf() does the catching, and
// runSkippingFailure() builds on it to log the failure and carry on.
Q_LOGGING_CATEGORY(lcSkipped, "rosequill.skipped", QtWarningMsg)
} // namespace

QString RuntimeError::message() const
{
    // The constructor calls this while initialising m_what, so m_number and m_description must
    // stay declared before it.
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(m_number).arg(m_description);
}

std::optional<RuntimeError> failureOf(const std::function<void()> &step)
{
    // The order matters: the first three types derive from std::exception, whose handler would
    // otherwise take them and lose their own numbers.
    try {
        step();
        return std::nullopt;
    } catch (const RuntimeError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return RuntimeError(errors::kOutOfMemory, QStringLiteral("Out of memory"));
    } catch (const std::overflow_error &) {
        return RuntimeError(errors::kOverflow, QStringLiteral("Overflow"));
    } catch (const std::exception &error) {
        return RuntimeError(errors::kAutomationError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return RuntimeError(errors::kAutomationError, QStringLiteral("Automation error"));
    }
}

RuntimeError objectVariableNotSet()
{
    return RuntimeError(errors::kObjectVariableNotSet,
                        QStringLiteral("Object variable or With block variable not set"));
}

bool runSkippingFailure(const std::function<void()> &step)
{
    const std::optional<RuntimeError> failure = failureOf(step);
    // The message's blank line becomes a space, which keeps the log entry on one line.
    if (failure)
        qCDebug(lcSkipped).noquote()
            << "skipped a failing step:"
            << failure->message().replace(QLatin1String("\n\n"), QLatin1String(" "));
    return !failure;
}

} // namespace windowkit
