// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "warmpage.h"

#include "dialogallowance.h"
#include "enginerun.h"
#include "guardedpage.h"

namespace webengine {

// Loads a blank page ahead of need and gives it away at most once. The profile counts the page
// before its load begins, and take() hands it over only after loadFinished has set m_loaded.
WarmPage::WarmPage(std::shared_ptr<EngineRun> run, bool (*isOpenable)(const QUrl &))
    : m_run(std::move(run)), m_allowance(std::make_shared<DialogAllowance>()),
      m_page(new GuardedPage(m_run->profiles.current(), isOpenable, m_allowance, this))
{
    m_run->profiles.holds(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_loaded = true; });
    m_page->loadStartingBlank();
}

WarmPage::~WarmPage() = default;

WarmPage::Taken WarmPage::take()
{
    if (!m_page || !m_loaded) {
        // Deleting clears the QPointer, so a later take() comes back empty too.
        delete m_page;
        return {};
    }
    GuardedPage *page = m_page;
    m_page = nullptr;
    disconnect(page, nullptr, this, nullptr);
    // Without a parent the page outlives this, and the taker owns it.
    page->setParent(nullptr);
    return {page, m_allowance};
}

} // namespace webengine
