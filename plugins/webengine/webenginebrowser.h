// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/browserengine.h"
#include "pageannouncement.h"
#include "signoflife.h"
#include "storageusage.h"
#include "warmpage.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace webengine {

class StorageQuota;

// The browser control: a guarded view whose page is replaced by a fresh one where the old one
// would hold the user up, and which says when the engine is busy with what the user asked for.
class WebEngineBrowser final : public browser::BrowserEngine
{
public:
    // `storageQuota` is shared by every browser of the run, as the engine's storage is.
    WebEngineBrowser(QWidget *parent, QWebEngineProfile *profile, browser::AddressRule rule,
                     std::function<void()> loadFinished, WarmPage::Taken warm,
                     std::shared_ptr<StorageQuota> storageQuota);
    ~WebEngineBrowser() override;

    QWidget *view() const override;
    bool navigate(const QString &address) override;
    QString locationName() const override;
    QString locationUrl() const override;
    bool busy() const override;

private:
    // Shows `page`, a child of the view, or else a new one.
    void showFreshPage(GuardedPage *page = nullptr);
    void navigationTakenUp();
    // Whether the address asked for names the page, not the page itself.
    bool standsForTheAddressAsked() const;
    // Loads the address the user asked for in the page shown.
    void load(const QUrl &url);
    // Counts what the page shown keeps, and stops it past a quota.
    void countStorage();

    // Declared first, destroyed last: by the time the view goes (and a load it was running
    // ends), nothing of ours listens any more.
    std::unique_ptr<QWebEngineView> m_view;
    QWebEngineProfile *m_profile;
    const browser::AddressRule m_rule;
    std::function<void()> m_loadFinished;
    // Shared by every page this shows, and by those that wait to go.
    std::shared_ptr<DialogAllowance> m_dialogAllowance;
    QPointer<GuardedPage> m_page; // a child of the view
    QTimer m_startTimeout;
    QTimer m_signOfLifeTimer;
    SignOfLife m_signOfLife;
    std::shared_ptr<StorageQuota> m_storageQuota;
    QTimer m_storageTimer;
    StorageUsage m_storageUsage;
    PageAnnouncement m_announcement;
    QObject m_receiver;
    bool m_navigationPending = false;
    bool m_used = false;
    QUrl m_asked;                   // the address of the last navigation asked for
    bool m_waiting = false;         // for its load to end
    bool m_handedOn = false;        // to a fresh page, the page shown having stopped answering
    bool m_pageTakenUp = false;     // the page shown has taken up a navigation of the user's
    bool m_pageHasLoaded = false;   // a document of its own
    qint64 m_residentWhenShown = 0; // this process's memory as the page came
    qint64 m_residentWhenDocumentCame = 0; // and as its document did
};

} // namespace webengine
