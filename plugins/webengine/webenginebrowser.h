// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/browserengine.h"
#include "pageannouncement.h"
#include "signoflife.h"
#include "storageusage.h"
#include "warmpage.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class QWebEngineView;

namespace webengine {

struct EngineRun;
class GuardedPage;

// The browser control: a guarded view whose page is replaced by a fresh one where the old one
// would hold the user up or holds too much of this process's memory, and which says when the
// engine is busy with what the user asked for. Its guards look at the page only while something
// can happen there (deliberate behaviour quiet-guards).
class WebEngineBrowser final : public browser::BrowserEngine
{
public:
    // `run` is shared by every browser of the run, as the engine's profile is.
    WebEngineBrowser(QWidget *parent, std::shared_ptr<EngineRun> run, browser::AddressRule rule,
                     std::function<void()> loadFinished, WarmPage::Taken warm);
    ~WebEngineBrowser() override;

    QWidget *view() const override;
    bool navigate(const QString &address) override;
    QString locationName() const override;
    QString locationUrl() const override;
    bool busy() const override;

private:
    // Shows `page`, a child of the view, or else a new one on the run's current profile.
    void showFreshPage(GuardedPage *page = nullptr);
    void navigationTakenUp();
    // Whether the address asked for names the page, not the page itself.
    bool standsForTheAddressAsked() const;
    // Loads the address the user asked for in the page shown.
    void load(const QUrl &url);
    // One look of the guards: at what the page's renderer and this process have done since the
    // last, and, while anything goes on, at the page itself.
    void watch();
    // A load has started or ended, or the user asked for an address: the guards look often for a
    // while.
    void lookOften();
    // Counts what the page shown keeps, and stops it past a quota.
    void countStorage();
    // Whether the pages hold more of this process's memory than the run's budget, with the
    // process at `resident`, once what is free of it has gone back to the system.
    bool pastTheBudget(qint64 resident);
    // Gives back what the run's pages hold: a fresh page on a fresh profile, the old ones gone.
    void giveBack();

    // Declared first, destroyed last: by the time the view goes (and a load it was running
    // ends), nothing of ours listens any more.
    std::unique_ptr<QWebEngineView> m_view;
    std::shared_ptr<EngineRun> m_run;
    const browser::AddressRule m_rule;
    std::function<void()> m_loadFinished;
    // Shared by every page this shows, and by those that wait to go.
    std::shared_ptr<DialogAllowance> m_dialogAllowance;
    QPointer<GuardedPage> m_page; // a child of the view
    QTimer m_startTimeout;
    QTimer m_watch;
    QElapsedTimer m_clock;
    // The last look: when, the renderer's processor time then, this process's memory then.
    qint64 m_lastLook = 0;
    qint64 m_rendererPid = 0;
    qint64 m_rendererTime = -1;
    qint64 m_livelyUntil = 0;
    qint64 m_residentAtLastLook = 0;
    qint64 m_lastAsked = -1; // when the renderer was last asked for a sign of life
    SignOfLife m_signOfLife;
    StorageUsage m_storageUsage;
    PageAnnouncement m_announcement;
    QObject m_receiver;
    bool m_navigationPending = false;
    bool m_used = false;
    QUrl m_asked;                 // the address of the last navigation asked for
    bool m_waiting = false;       // for its load to end
    bool m_handedOn = false;      // to a fresh page, the page shown having stopped answering
                                  // or the pages before it holding more than the budget
    qint64 m_residentAtAsk = 0;   // this process's memory as the user asked for it
    bool m_pageTakenUp = false;   // the page shown has taken up a navigation of the user's
    bool m_pageHasLoaded = false; // a document of its own
};

} // namespace webengine
