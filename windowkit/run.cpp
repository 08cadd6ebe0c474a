// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "run.h"

#include "accessibility.h"
#include "firstpaint.h"
#include "platform/waylandframecallbacks.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace windowkit {

// Handlers run through runHandler(), which turns an exception into a RuntimeError and passes it to
// report(); the first one ends the run and goes to the reporter set, or to the message box here.
void showRuntimeError(const RuntimeError &error)
{
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), error.message());
    QCoreApplication::exit(kRuntimeErrorExitStatus);
}

Run::Run() : m_waylandGuard(platform::guardWaylandWindows()), m_later(std::make_unique<QObject>())
{
    installAccessibility();
}

Run::~Run() = default;

void Run::setErrorReporter(ErrorReporter reporter)
{
    m_errorReporter = std::move(reporter);
}

void Run::report(const RuntimeError &error)
{
    if (m_ended)
        return;
    // Set before the error is told: the message box runs its own event loop, and handlers
    // triggered meanwhile must already be dropped.
    m_ended = true;
    if (m_errorReporter)
        m_errorReporter(error);
    else
        showRuntimeError(error);
}

void Run::runHandler(const std::function<void()> &handler)
{
    if (m_ended)
        return;
    if (const std::optional<RuntimeError> failure = failureOf(handler))
        report(*failure);
}

void Run::afterFirstPaint(QWidget *widget, std::function<void()> work)
{
    // m_later is destroyed with the run, which cancels work still waiting.
    windowkit::afterFirstPaint(widget, m_later.get(), std::move(work));
}

} // namespace windowkit
