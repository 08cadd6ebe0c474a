// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "browser/browserengine.h"
#include "enginehome.h"
#include "enginerun.h"
#include "sandbox.h"
#include "warmpage.h"
#include "webenginebrowser.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>

#include <memory>

#include <unistd.h>

namespace {

using webengine::WarmPage;

// Readies the engine before it starts, once a process: its sandbox, its home, what it tells a
// screen reader, what it logs and what it tells the desktop.
void readyEngine()
{
    webengine::disableSandboxForRoot(geteuid());
    webengine::moveEngineHomeToCache();
    // The desktop's media controls (MPRIS on the session bus) would show a page's own words as
    // the program's (deliberate behaviour no-desktop-media-controls).
    webengine::disableEngineFeature(QByteArrayLiteral("HardwareMediaKeyHandling"));
    // On Linux the engine shows a screen reader nothing of a page unless asked to; asked,
    // it builds the page's accessibility tree while a screen reader is active, and only then.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", QByteArrayLiteral("1"));
    // The engine describes its graphics set-up at every start; users have no use for it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
}

} // namespace

class WebEnginePlugin final : public QObject, public browser::BrowserEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ROSEQUILL_BROWSER_ENGINE_IID)
    Q_INTERFACES(browser::BrowserEnginePlugin)

public:
    std::unique_ptr<browser::BrowserEngine>
    createEngine(QWidget *parent, browser::AddressRule rule,
                 std::function<void()> loadFinished) override
    {
        WarmPage::Taken warm;
        if (m_warmPage)
            warm = m_warmPage->take();
        m_warmPage = nullptr;
        return std::make_unique<webengine::WebEngineBrowser>(
            parent, run(), rule, std::move(loadFinished), std::move(warm));
    }

    std::unique_ptr<QObject> warmUp(browser::AddressRule rule) override
    {
        auto warm = std::make_unique<WarmPage>(run(), rule.isOpenable);
        m_warmPage = warm.get();
        return warm;
    }

private:
    // What the run's pages share, made for the first of them: a run ends as its last browser
    // and its warm page go.
    std::shared_ptr<webengine::EngineRun> run()
    {
        std::shared_ptr<webengine::EngineRun> run = m_run.lock();
        if (!run) {
            if (!m_engineReady)
                readyEngine();
            m_engineReady = true;
            run = std::make_shared<webengine::EngineRun>();
            m_run = run;
        }
        return run;
    }

    bool m_engineReady = false;
    std::weak_ptr<webengine::EngineRun> m_run;
    // Until the next engine takes it over, or whoever asked for it drops it.
    QPointer<WarmPage> m_warmPage;
};

#include "webengineplugin.moc"
