// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "run.h"

#include "accessibility.h"
#include "firstpaint.h"
#include "qtworkarounds/waylandframecallbacks.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

namespace tk {

void showRuntimeError(const RuntimeError &error)
{
    QMessageBox::critical(nullptr, QCoreApplication::applicationName(), error.message());
    // The message box has run its own event loop until dismissed; exit() then only asks the main
    // loop to return, so the calling handler still unwinds normally.
    QCoreApplication::exit(kRuntimeErrorExitStatus);
}

Run::Run() : m_waylandGuard(qtworkarounds::guardWaylandWindows()), m_later(std::make_unique<QObject>())
{
    installAccessibility();
}

Run::~Run() = default;

// An empty reporter brings back the message box, since report() tests it on each use.
void Run::setErrorReporter(ErrorReporter reporter)
{
    m_errorReporter = std::move(reporter);
}

void Run::report(const RuntimeError &error)
{
    if (m_ended)
        return;
    // Set before reporting, because the message box keeps handling events: a timer or click that
    // fires meanwhile finds the run ended, so error 13 raised while 91 is on show opens no second
    // box.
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

void Run::setBrowserFactory(std::unique_ptr<WebBrowserFactory> factory)
{
    m_browserFactory = std::move(factory);
    // The new factory has prepared nothing yet, even if the one before it had.
    m_browserPrepared = false;
}

WebBrowserFactory &Run::browserFactory()
{
    // Made on first use, so a factory set earlier avoids the plugin lookup, and setting a null one
    // restores the plugin.
    if (!m_browserFactory)
        m_browserFactory = pluginBrowserFactory(
            webBrowserPluginDirectories(QCoreApplication::applicationDirPath()));
    return *m_browserFactory;
}

WebBrowser *Run::createBrowser(QWidget *parent)
{
    const CreatedBrowser created = browserFactory().create(parent);
    if (!created.engineFailure.isEmpty())
        tellEngineFailure(created.control, created.engineFailure);
    return created.control;
}

void Run::prepareBrowser(QWidget *window)
{
    if (m_browserPrepared || !QCoreApplication::instance())
        return;
    // Marked only past the check above, so a call made before the application exists does not use
    // up the one preparation.
    m_browserPrepared = true;
    browserFactory().prepare(window);
}

void Run::afterFirstPaint(QWidget *widget, std::function<void()> work)
{
    // Unqualified, the name would find this member instead of the free function.
    tk::afterFirstPaint(widget, m_later.get(), std::move(work));
}

void Run::prepareBrowserOncePainted(QWidget *widget)
{
    // The window may be gone by the later pass: closed right after it was drawn.
    afterFirstPaint(widget, [this, window = QPointer<QWidget>(widget)] { prepareBrowser(window); });
}

void Run::setEngineFailureReporter(EngineFailureReporter reporter)
{
    m_engineFailureReporter = std::move(reporter);
}

void Run::tellEngineFailure(QWidget *control, const QString &reason)
{
    // Once a run: the user needs telling only the first time.
    if (m_engineFailureTold)
        return;
    m_engineFailureTold = true;
    // Once the window that holds the control is up, so the message stands beside it.
    QTimer::singleShot(0, control, [this, control, reason] {
        // Chosen on delivery, so a reporter set after the failure but before this pass still gets
        // it.
        if (m_engineFailureReporter)
            m_engineFailureReporter(control->window(), reason);
        else
            showEngineFailure(control->window(), reason);
    });
}

} // namespace tk
