// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "browser/browserengine.h"
#include "enginehome.h"
#include "guardedpage.h"
#include "sandbox.h"
#include "storagequota.h"
#include "warmpage.h"
#include "webenginebrowser.h"

#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

#include <memory>

#include <unistd.h>

namespace {

using webengine::GuardedPage;
using webengine::WarmPage;

// Readies the engine and the profile every page uses; the plugin does it once, on first use.
QWebEngineProfile *prepareProfile()
{
    webengine::disableSandboxForRoot(geteuid());
    webengine::moveEngineHomeToCache();
    // On Linux the engine shows a screen reader nothing of a page unless asked to; asked,
    // it builds the page's accessibility tree while a screen reader is active, and only then.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", QByteArrayLiteral("1"));
    // The engine describes its graphics set-up at every start; users have no use for it.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
    // Off the record (the engine's default): cookies, storage and cache stay in memory.
    QWebEngineProfile *defaultProfile = QWebEngineProfile::defaultProfile();
    defaultProfile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    defaultProfile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // Even so the engine makes the folder it would keep them in: among our caches.
    defaultProfile->setPersistentStoragePath(webengine::engineFolder("storage"));
    defaultProfile->setCachePath(webengine::engineFolder("cache"));
    QObject::connect(defaultProfile, &QWebEngineProfile::downloadRequested, defaultProfile,
                     [](QWebEngineDownloadRequest *download) {
                         if (auto *page = qobject_cast<GuardedPage *>(download->page()))
                             page->refuseDownload(download);
                         else
                             download->cancel();
                     });
    return defaultProfile;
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
            parent, profile(), rule, std::move(loadFinished), std::move(warm), m_storageQuota);
    }

    std::unique_ptr<QObject> warmUp(browser::AddressRule rule) override
    {
        auto warm = std::make_unique<WarmPage>(profile(), rule.isOpenable);
        m_warmPage = warm.get();
        return warm;
    }

private:
    // Set up for the first page, warm or not.
    QWebEngineProfile *profile()
    {
        if (!m_profile)
            m_profile = prepareProfile();
        return m_profile;
    }

    // The engine's default profile, which lives as long as the process.
    QWebEngineProfile *m_profile = nullptr;
    // What the run's pages keep, as long as the engine keeps it.
    std::shared_ptr<webengine::StorageQuota> m_storageQuota =
        std::make_shared<webengine::StorageQuota>();
    // Until the next engine takes it over, or whoever asked for it drops it.
    QPointer<WarmPage> m_warmPage;
};

#include "webengineplugin.moc"
