// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "runtimeerror.h"

#include <new>
#include <stdexcept>

namespace tk {

// Turns whatever a step throws into a RuntimeError value, so callers test an optional instead of
// catching, and formats that error's text for the user.
QString RuntimeError::message() const
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(m_number).arg(m_description);
}

std::optional<RuntimeError> failureOf(const std::function<void()> &step)
{
    // The order of the handlers matters: the first three types derive from std::exception, whose
    // handler would otherwise take them and report 440 where, for example, std::bad_alloc should
    // give 7.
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

bool runSkippingFailure(const std::function<void()> &step)
{
    return !failureOf(step);
}

} // namespace tk
