// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "webenginebrowser.h"

#include "dialogallowance.h"
#include "enginerun.h"
#include "guardedpage.h"
#include "guardedview.h"

#include <QFile>
#include <QWebEngineHistory>
#include <QWebEngineProfile>

#include <algorithm>
#include <chrono>

#include <malloc.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" void __sanitizer_purge_allocator();
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

namespace webengine {

namespace {

// Some navigations never start a load: a script address, a jump within the page, a host the
// engine cannot parse. Without a start by then the component is no longer busy with it. A page
// shown afresh may first have to start its renderer, which on a busy machine took over a second.
constexpr int kNavigationStartTimeoutMs = 1000;
constexpr int kFreshPageStartTimeoutMs = 10000;
// The guards look this often while anything goes on in the page or in this process, and this
// often while nothing does (deliberate behaviour quiet-guards).
constexpr int kLivelyLookMs = 100;
constexpr int kQuietLookMs = 2000;
// What counts as something going on since the last look: the renderer at work for this share of
// the time, or this process grown by this much; and, for this long, a load that started or ended.
constexpr int kBusyRendererPercent = 5;
constexpr qint64 kGrowthBytes = qint64(4) << 20;
constexpr qint64 kLivelyAfterLoadMs = 2000;
// A page's renderer is asked for a sign of life this often, while something goes on.
constexpr int kSignOfLifeIntervalMs = 500;
// The memory a page's frames held in this process is free some time after the page has gone.
constexpr int kGiveBackMemoryAfterMs = 2000;
// After the pages' memory has been given back (deliberate behaviour memory-budget), what the
// engine has freed meanwhile is handed back to the system every so often, for a while.
constexpr int kGiveBackTrimEveryMs = 1000;
constexpr int kGiveBackTrimForMs = 8000;

// Hands what this process has freed back to the system. The sanitizer build's allocator, which
// takes glibc's place, keeps what is freed in a quarantine of its own and in its caches: freed
// pages would stay resident and count against the memory budget, and a give-back would free
// nothing.
void handBackFreedMemory()
{
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_purge_allocator();
#else
    malloc_trim(0);
#endif
}

// This process's resident memory. In the sanitizer build what its allocator maps counts only as
// far as allocations hold it: what is freed stays resident in the allocator's quarantine for a
// while, and would count against the memory budget as what the pages hold.
qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const qint64 resident =
        statm.readAll().split(' ').value(1).toLongLong() * sysconf(_SC_PAGESIZE);
#if defined(__SANITIZE_ADDRESS__)
    return resident - qint64(__sanitizer_get_heap_size()) +
           qint64(__sanitizer_get_current_allocated_bytes());
#else
    return resident;
#endif
}

// The processor time a process has taken, in milliseconds; -1 where it cannot be read.
qint64 processorTimeMs(qint64 pid)
{
    if (pid <= 0)
        return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // After the command's name, which may hold blanks: state first, then user and system time
    // as the 12th and 13th fields.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    const qint64 ticks = fields.at(11).toLongLong() + fields.at(12).toLongLong();
    return ticks * 1000 / sysconf(_SC_CLK_TCK);
}

// Milliseconds, the same for every browser of the process.
qint64 steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

WebEngineBrowser::WebEngineBrowser(QWidget *parent, std::shared_ptr<EngineRun> run,
                                   browser::AddressRule rule, std::function<void()> loadFinished,
                                   WarmPage::Taken warm)
    : m_view(std::make_unique<GuardedView>(parent)), m_run(std::move(run)), m_rule(rule),
      m_loadFinished(std::move(loadFinished)),
      m_dialogAllowance(warm.allowance ? std::move(warm.allowance)
                                       : std::make_shared<DialogAllowance>()),
      m_announcement(m_view.get())
{
    m_clock.start();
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
        lookOften();
    });
    QObject::connect(m_view.get(), &QWebEngineView::urlChanged, &m_receiver,
                     [this] { navigationTakenUp(); });
    QObject::connect(&m_watch, &QTimer::timeout, &m_receiver, [this] { watch(); });
    m_watch.start(kLivelyLookMs);
}

void WebEngineBrowser::watch()
{
    const qint64 now = m_clock.elapsed();
    const qint64 resident = residentBytes();
    const qint64 pid = m_page->renderProcessPid();
    const qint64 renderer = processorTimeMs(pid);
    const qint64 since = std::max<qint64>(1, now - m_lastLook);
    // A renderer of its own for a new document: something goes on.
    const bool rendererWorked =
        pid != m_rendererPid || (renderer >= 0 && m_rendererTime >= 0 &&
                                 (renderer - m_rendererTime) * 100 >= since * kBusyRendererPercent);
    const bool grew = resident - m_residentAtLastLook >= kGrowthBytes;
    m_rendererPid = pid;
    m_rendererTime = renderer;
    m_residentAtLastLook = resident;
    m_lastLook = now;

    // Deliberate behaviour memory-budget: what a page holds here is given back at once, and the
    // page is stopped, with our words.
    if (pastTheBudget(resident)) {
        const QUrl address = m_page->address();
        giveBack();
        // The user's address, still loading, holds little of it: the pages before it do, and it
        // goes on to the fresh page, once.
        if (m_waiting && !m_handedOn && MemoryBudget::heldBeforeTheAsk(resident, m_residentAtAsk)) {
            m_handedOn = true;
            load(m_asked);
            return;
        }
        m_page->stopForMemory(address);
        return;
    }
    const bool lively = now < m_livelyUntil || m_waiting || m_navigationPending ||
                        m_page->isBusy() || rendererWorked || grew;
    if (lively) {
        countStorage();
        if (m_lastAsked < 0 || now - m_lastAsked >= kSignOfLifeIntervalMs) {
            m_lastAsked = now;
            // A page that has loaded and stops answering while the address the user asked for
            // waits on it (a script that never yields as the page is left) hands that address to
            // a page of its own, once an address (deliberate behaviour unanswering-page-left).
            if (m_waiting && m_pageHasLoaded && !m_handedOn && m_signOfLife.unresponsive()) {
                m_handedOn = true;
                showFreshPage();
                load(m_asked);
                return;
            }
            m_signOfLife.ask(m_page);
        }
    }
    m_watch.setInterval(lively ? kLivelyLookMs : kQuietLookMs);
}

void WebEngineBrowser::lookOften()
{
    m_livelyUntil = m_clock.elapsed() + kLivelyAfterLoadMs;
    if (m_watch.interval() != kLivelyLookMs)
        m_watch.start(kLivelyLookMs);
}

bool WebEngineBrowser::pastTheBudget(qint64 resident)
{
    MemoryBudget &budget = m_run->memoryBudget;
    if (!budget.over(resident, steadyMs()))
        return false;
    // What is free of it may be all there is.
    handBackFreedMemory();
    return budget.over(residentBytes(), steadyMs());
}

void WebEngineBrowser::giveBack()
{
    m_run->profiles.renew();
    m_run->storageQuota.forget();
    m_run->memoryBudget.givenBack(steadyMs());
    showFreshPage();
    // What the old profile's pages held goes as they do, the most of it by the time the fresh
    // page's first load has ended; the engine frees the profile itself in tasks of its own,
    // which on a busy machine took seconds more.
    QObject::connect(
        m_page, &GuardedPage::loadEnded, &m_receiver, [] { handBackFreedMemory(); },
        Qt::SingleShotConnection);
    for (int afterMs = kGiveBackTrimEveryMs; afterMs <= kGiveBackTrimForMs;
         afterMs += kGiveBackTrimEveryMs)
        QTimer::singleShot(afterMs, &m_receiver, [] { handBackFreedMemory(); });
}

void WebEngineBrowser::countStorage()
{
    // Deliberate behaviour storage-quota.
    m_storageUsage.ask(
        m_page, [this, page = QPointer<GuardedPage>(m_page)](const QString &origin, qint64 bytes) {
            // What the engine does not tell of, the memory budget holds.
            if (bytes == StorageUsage::kNotYet || bytes == StorageUsage::kUntold)
                return;
            // Only while the document that answered is still the one shown.
            if (!m_run->storageQuota.count(origin, bytes) && page && page == m_page &&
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
    // The pages hold more of this process's memory than the run's budget: the next address goes
    // to a fresh page on a fresh profile (deliberate behaviour memory-budget). A page whose script
    // never yields holds up every navigation of its own, one with a dialog up may keep the user,
    // and a heavy one takes long to leave: the next address goes to a page of its own
    // (deliberate behaviour unanswering-page-left).
    if (pastTheBudget(residentBytes()))
        giveBack();
    else if (m_used &&
             (m_signOfLife.unresponsive() || m_signOfLife.heavy() || m_page->isDialogOpen()))
        showFreshPage();
    m_used = true;
    m_asked = url;
    m_handedOn = false;
    m_residentAtAsk = residentBytes();
    load(url);
    return true;
}

void WebEngineBrowser::load(const QUrl &url)
{
    lookOften();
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
    if (!page) {
        page = new GuardedPage(m_run->profiles.current(), m_rule.isOpenable, m_dialogAllowance,
                               m_view.get());
        m_run->profiles.holds(page);
    }
    m_page = page;
    QObject::connect(m_page, &GuardedPage::loadEnded, &m_receiver, [this] {
        m_waiting = false;
        m_pageHasLoaded = true;
        lookOften();
        // What the run's pages hold in this process counts from its first page on.
        m_run->memoryBudget.start(residentBytes());
        m_loadFinished();
        // After the window's own handling, which may give the page the keyboard.
        m_announcement.start();
    });
    m_view->setPage(m_page);
    m_pageTakenUp = false;
    m_pageHasLoaded = false;
    m_signOfLife.reset();
    m_storageUsage.reset();
    if (previous) {
        // Shown no more: it goes as soon as its dialogs let it, whatever becomes of the view, and
        // what it held in this process is given back to the system soon after.
        QObject::disconnect(previous, nullptr, &m_receiver, nullptr);
        QObject::connect(previous, &QObject::destroyed, &m_receiver, [this] {
            QTimer::singleShot(kGiveBackMemoryAfterMs, &m_receiver, [] { handBackFreedMemory(); });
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
