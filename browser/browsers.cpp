// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "browsers.h"

#include "windowkit/firstpaint.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace browser {

Browsers::Browsers(std::unique_ptr<WebBrowserFactory> factory)
    : m_factory(std::move(factory)), m_later(std::make_unique<QObject>())
{}

Browsers::~Browsers() = default;

void Browsers::setFactory(std::unique_ptr<WebBrowserFactory> factory)
{
    m_factory = std::move(factory);
    m_prepared = false;
}

WebBrowserFactory &Browsers::factory()
{
    if (!m_factory)
        m_factory = pluginBrowserFactory(
            webBrowserPluginDirectories(QCoreApplication::applicationDirPath()));
    return *m_factory;
}

WebBrowser *Browsers::create(QWidget *parent)
{
    const CreatedBrowser created = factory().create(parent);
    if (!created.engineFailure.isEmpty())
        tellEngineFailure(created.control, created.engineFailure);
    return created.control;
}

void Browsers::prepare(QWidget *window)
{
    if (m_prepared || !QCoreApplication::instance())
        return;
    m_prepared = true;
    factory().prepare(window);
}

void Browsers::prepareOncePainted(QWidget *widget)
{
    // The window may be gone by the later pass: closed right after it was drawn.
    windowkit::afterFirstPaint(widget, m_later.get(),
                               [this, window = QPointer<QWidget>(widget)] { prepare(window); });
}

void Browsers::setEngineFailureReporter(EngineFailureReporter reporter)
{
    m_engineFailureReporter = std::move(reporter);
}

void Browsers::tellEngineFailure(QWidget *control, const QString &reason)
{
    // Once a run: the user needs telling only the first time.
    if (m_engineFailureTold)
        return;
    m_engineFailureTold = true;
    // Once the window that holds the control is up, so the message stands beside it.
    QTimer::singleShot(0, control, [this, control, reason] {
        if (m_engineFailureReporter)
            m_engineFailureReporter(control->window(), reason);
        else
            showEngineFailure(control->window(), reason);
    });
}

} // namespace browser
