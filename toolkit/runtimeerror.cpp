// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "runtimeerror.h"

#include <QApplication>
#include <QMessageBox>

#include <new>
#include <stdexcept>

namespace tk {

QString RuntimeError::message() const
{
    return QStringLiteral("Run-time error '%1':\n\n%2").arg(m_number).arg(m_description);
}

namespace runtimeErrors {
namespace {
Reporter &currentReporter()
{
    static Reporter reporter = defaultReporter;
    return reporter;
}
bool s_ended = false;
} // namespace

void defaultReporter(const RuntimeError &error)
{
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), error.message());
    QCoreApplication::exit(kRuntimeErrorExitStatus);
}

void setReporter(Reporter reporter)
{
    currentReporter() = reporter ? std::move(reporter) : Reporter(defaultReporter);
}

void report(const RuntimeError &error)
{
    if (s_ended)
        return;
    s_ended = true;
    currentReporter()(error);
}

bool hasEnded()
{
    return s_ended;
}

void resetForTesting()
{
    s_ended = false;
}
} // namespace runtimeErrors

namespace {
// Any failure as a run-time error; errors of the program's own keep their number.
template <typename Body> bool catchAsRuntimeError(const Body &body, RuntimeError &failure)
{
    try {
        body();
        return true;
    } catch (const RuntimeError &error) {
        failure = error;
    } catch (const std::bad_alloc &) {
        failure = RuntimeError(errors::kOutOfMemory, QStringLiteral("Out of memory"));
    } catch (const std::overflow_error &) {
        failure = RuntimeError(errors::kOverflow, QStringLiteral("Overflow"));
    } catch (const std::exception &error) {
        failure = RuntimeError(errors::kAutomationError, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        failure = RuntimeError(errors::kAutomationError, QStringLiteral("Automation error"));
    }
    return false;
}
} // namespace

void runHandler(const std::function<void()> &handler)
{
    if (runtimeErrors::hasEnded())
        return;
    RuntimeError failure(0, {});
    if (!catchAsRuntimeError(handler, failure))
        runtimeErrors::report(failure);
}

bool runSkippingFailure(const std::function<void()> &step)
{
    RuntimeError ignored(0, {});
    return catchAsRuntimeError(step, ignored);
}

} // namespace tk
