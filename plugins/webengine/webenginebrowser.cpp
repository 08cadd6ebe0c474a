// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "webenginebrowser.h"

#include "dialogallowance.h"
#include "guardedpage.h"
#include "guardedview.h"
#include "storagequota.h"

#include <QFile>
#include <QWebEngineHistory>

#include <malloc.h>
#include <unistd.h>

namespace webengine {

namespace {

// Some navigations never start a load: a script address, a jump within the page, a host the
// engine cannot parse. Without a start by then the component is no longer busy with it. A page
// shown afresh may first have to start its renderer, which on a busy machine took over a second.
constexpr int kNavigationStartTimeoutMs = 1000;
constexpr int kFreshPageStartTimeoutMs = 10000;
// A page's renderer is asked for a sign of life this often.
constexpr int kSignOfLifeIntervalMs = 500;
// And what its site keeps, this often: a page may store hundreds of megabytes a second.
constexpr int kStorageCountIntervalMs = 100;
// The memory a page's frames held in this process is free some time after the page has gone.
constexpr int kGiveBackMemoryAfterMs = 2000;
// A page that has this much more of this process's memory than there was when it came holds it
// (its Blobs live here): the next address goes to a page of its own, and the memory with it.
constexpr qint64 kHeldMemoryBytes = qint64(256) << 20;
// A document whose site's storage the engine does not count, and under which this process has
// this much more memory than when it came, is taken to store past its quota
// (deliberate behaviour storage-quota).
constexpr qint64 kUncountedMemoryBytes = qint64(512) << 20;

// This process's resident memory.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    return statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parent, QWebEngineProfile *profile,
                                   browser::AddressRule rule, std::function<void()> loadFinished,
                                   WarmPage::Taken warm, std::shared_ptr<StorageQuota> storageQuota)
    : m_view(std::make_unique<GuardedView>(parent)), m_profile(profile), m_rule(rule),
      m_loadFinished(std::move(loadFinished)),
      m_dialogAllowance(warm.allowance ? std::move(warm.allowance)
                                       : std::make_shared<DialogAllowance>()),
      m_storageQuota(std::move(storageQuota)), m_announcement(m_view.get())
{
    if (warm.page) {
        warm.page->setParent(m_view.get());
        // The blank page it started on is no page to go back to.
        QObject::connect(
            warm.page, &GuardedPage::loadEnded, &m_receiver,
            [page = QPointer<GuardedPage>(warm.page)] {
                if (page)
                    page->history()->clear();
            },
            Qt::SingleShotConnection);
    }
    showFreshPage(warm.page);
    m_startTimeout.setSingleShot(true);
    QObject::connect(&m_startTimeout, &QTimer::timeout, &m_receiver,
                     [this] { m_navigationPending = false; });
    // From the start on, the page's own loading state tells. The view passes on the signals of
    // whichever page it shows.
    QObject::connect(m_view.get(), &QWebEngineView::loadStarted, &m_receiver, [this] {
        navigationTakenUp();
        m_signOfLife.documentChanges();
        m_storageUsage.reset();
        m_residentWhenDocumentCame = residentBytes();
    });
    QObject::connect(m_view.get(), &QWebEngineView::urlChanged, &m_receiver,
                     [this] { navigationTakenUp(); });
    m_signOfLifeTimer.setInterval(kSignOfLifeIntervalMs);
    QObject::connect(&m_signOfLifeTimer, &QTimer::timeout, &m_receiver, [this] {
        // A page that has loaded and stops answering while the address the user asked for waits
        // on it (a script that never yields as the page is left) hands that address to a page
        // of its own, once an address (deliberate behaviour unanswering-page-left).
        if (m_waiting && m_pageHasLoaded && !m_handedOn && m_signOfLife.unresponsive()) {
            m_handedOn = true;
            showFreshPage();
            load(m_asked);
            return;
        }
        m_signOfLife.ask(m_page);
    });
    m_signOfLifeTimer.start();
    // Deliberate behaviour storage-quota.
    m_storageTimer.setInterval(kStorageCountIntervalMs);
    QObject::connect(&m_storageTimer, &QTimer::timeout, &m_receiver, [this] { countStorage(); });
    m_storageTimer.start();
}

void WebEngineBrowser::countStorage()
{
    m_storageUsage.ask(
        m_page, [this, page = QPointer<GuardedPage>(m_page)](const QString &origin, qint64 bytes) {
            if (bytes == StorageUsage::kNotYet)
                return;
            const bool within =
                bytes == StorageUsage::kUntold
                    // No site (a page of ours, a data page) stores anything.
                    ? origin == QLatin1String("null") ||
                          residentBytes() - m_residentWhenDocumentCame <= kUncountedMemoryBytes
                    : m_storageQuota->count(origin, bytes);
            // Only while the document that answered is still the one shown.
            if (!within && page && page == m_page &&
                page->url()
                        .adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment |
                                  QUrl::RemoveUserInfo)
                        .toString(QUrl::FullyEncoded) == origin)
                page->stopForStorage();
        });
}

WebEngineBrowser::~WebEngineBrowser()
{
    if (m_page && m_page->isDialogOpen()) {
        // The view must outlive the dialog's call: out of the window now, deleted after it.
        m_view->hide();
        m_view->setParent(nullptr);
        m_page->releaseWith(std::move(m_view));
    }
}

QWidget *WebEngineBrowser::view() const
{
    return m_view.get();
}

bool WebEngineBrowser::navigate(const QString &address)
{
    const QUrl url = m_rule.typedAddress(address);
    if (!url.isValid())
        return false;
    // A page whose script never yields holds up every navigation of its own, one with a dialog
    // up may keep the user, a heavy one takes long to leave, and one may hold much of this
    // process's memory: the next address goes to a page of its own (ARCHITECTURE.md, deliberate
    // behaviour unanswering-page-left).
    if (m_used && (m_signOfLife.unresponsive() || m_signOfLife.heavy() || m_page->isDialogOpen() ||
                   residentBytes() - m_residentWhenShown > kHeldMemoryBytes))
        showFreshPage();
    m_used = true;
    m_asked = url;
    m_handedOn = false;
    load(url);
    return true;
}

void WebEngineBrowser::load(const QUrl &url)
{
    m_page->userAskedForAnAddress();
    // The page reports no loading until the engine has taken the navigation up.
    m_navigationPending = true;
    m_waiting = true;
    m_startTimeout.start(m_pageTakenUp ? kNavigationStartTimeoutMs : kFreshPageStartTimeoutMs);
    m_page->load(url);
}

bool WebEngineBrowser::standsForTheAddressAsked() const
{
    // Until the engine takes the navigation up, a page shown afresh has no address of the user's
    // (none, or the engine's blank page it started on), and one the engine never takes up has
    // none after the wait for the start either (deliberate behaviour busy-poll-caption): the
    // address asked for names it, where the window would show a blank name.
    return !m_pageTakenUp && !m_asked.isEmpty();
}

QString WebEngineBrowser::locationName() const
{
    if (standsForTheAddressAsked())
        return m_asked.toString();
    const QString title = m_view->title();
    return title.isEmpty() ? m_view->url().toString() : title;
}

QString WebEngineBrowser::locationUrl() const
{
    if (standsForTheAddressAsked())
        return m_asked.toString();
    return m_page->address().toString();
}

bool WebEngineBrowser::busy() const
{
    return m_navigationPending || m_page->isBusy();
}

void WebEngineBrowser::showFreshPage(GuardedPage *page)
{
    QPointer<GuardedPage> previous = m_page;
    m_page = page ? page
                  : new GuardedPage(m_profile, m_rule.isOpenable, m_dialogAllowance, m_view.get());
    QObject::connect(m_page, &GuardedPage::loadEnded, &m_receiver, [this] {
        m_waiting = false;
        m_pageHasLoaded = true;
        m_loadFinished();
        // After the window's own handling, which may give the page the keyboard.
        m_announcement.start();
    });
    m_view->setPage(m_page);
    m_residentWhenShown = residentBytes();
    m_pageTakenUp = false;
    m_pageHasLoaded = false;
    m_signOfLife.reset();
    m_storageUsage.reset();
    if (previous) {
        // Shown no more: it goes as soon as its dialogs let it, whatever becomes of the view, and
        // what it held in this process is given back to the system soon after.
        QObject::disconnect(previous, nullptr, &m_receiver, nullptr);
        QObject::connect(previous, &QObject::destroyed, &m_receiver, [this] {
            QTimer::singleShot(kGiveBackMemoryAfterMs, &m_receiver, [] { malloc_trim(0); });
        });
        previous->setParent(nullptr);
        previous->releaseWith(std::unique_ptr<QObject>(previous.data()));
    }
}

void WebEngineBrowser::navigationTakenUp()
{
    m_pageTakenUp = true;
    m_navigationPending = false;
    m_startTimeout.stop();
}

} // namespace webengine
