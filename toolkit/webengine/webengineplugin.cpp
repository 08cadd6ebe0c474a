// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "dialogallowance.h"
#include "enginehome.h"
#include "guardedpage.h"
#include "guardedview.h"
#include "sandbox.h"
#include "toolkit/browserengine.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineScript>

#include <memory>

#include <malloc.h>
#include <unistd.h>

namespace {

using tk::webengine::GuardedPage;

// Some navigations never start a load: a script address, a jump within the page, a host the
// engine cannot parse. Without a start by then the component is no longer busy with it. A page
// shown afresh may first have to start its renderer, which on a busy machine took over a second.
constexpr int kNavigationStartTimeoutMs = 1000;
constexpr int kFreshPageStartTimeoutMs = 10000;
// A page's renderer is asked for a sign of life this often; one that has not answered for longer
// than that runs a script that never yields, or has no document yet.
constexpr int kSignOfLifeIntervalMs = 500;
constexpr int kUnresponsiveAfterMs = 1000;
// How often and how long a screen reader's description of a page that has loaded is waited for:
// half a minute at most, since on a slow machine the engine may describe a page seconds after
// it loaded, and a page that is never described is never heard. A page loaded again is still
// described for a moment by the page it replaces, whose description goes before a screen reader
// can read it: the description told of last is taken for the new page only after a second, and
// the one told of is watched a few seconds longer, in case it is replaced all the same.
constexpr int kPageTreeWaitMs = 100;
constexpr int kPageTreeWaits = 300;
constexpr int kFormerPageWaits = 10;
constexpr int kPageTreeWatches = 30;
// A page with more frames than this takes long to leave, on a renderer that then keeps their
// memory; the count stops there.
constexpr int kHeavyPageFrames = 100;
// The memory a page's frames held in this process is free some time after the page has gone.
constexpr int kGiveBackMemoryAfterMs = 2000;

// Whether a page's renderer answers: a script in a world of our own (the page cannot see it) that
// counts the page's frames, nested ones included, and comes back. The answer may come after the
// page, or this, is gone.
class SignOfLife
{
public:
    void ask(QWebEnginePage *page)
    {
        if (m_question && !m_question->answered)
            return;
        auto question = std::make_unique<Question>();
        question->frames = m_question ? m_question->frames : 0;
        m_question = std::move(question);
        m_asked.start();
        page->runJavaScript(
            QStringLiteral("(() => { let n = 0; const count = w => { for (let i = 0; i < w.length "
                           "&& n <= %1; ++i) { ++n; count(w[i]); } }; try { count(window); } "
                           "catch (e) {} return n; })()")
                .arg(kHeavyPageFrames),
            QWebEngineScript::ApplicationWorld,
            [question = QPointer<Question>(m_question.get()),
             asked = QPointer<QWebEnginePage>(page)](const QVariant &frames) {
                // Also for tests, which cannot see the question.
                if (asked)
                    asked->setProperty("frames", frames);
                if (!question)
                    return;
                question->answered = true;
                question->frames = frames.toInt();
            });
    }
    // A new page: nothing asked of it yet.
    void reset() { m_question.reset(); }
    bool unresponsive() const
    {
        return m_question && !m_question->answered && m_asked.elapsed() > kUnresponsiveAfterMs;
    }
    // As its last answer said.
    bool heavy() const { return m_question && m_question->frames > kHeavyPageFrames; }

private:
    struct Question : QObject
    {
        bool answered = false;
        int frames = 0;
    };
    std::unique_ptr<Question> m_question;
    QElapsedTimer m_asked;
};

// The hidden page that starts the engine's processes (its browser side, GPU and network helpers,
// a renderer) while the result window is read: it loads the engine's blank page, which needs no
// network. Once that has loaded, the first browser takes it over as its first page, renderer and
// all, so the store's page does not wait for a process to start.
class WarmPage final : public QObject
{
public:
    WarmPage(QWebEngineProfile *profile, bool (*isOpenable)(const QUrl &))
        : m_page(new GuardedPage(profile, isOpenable, m_allowance, this))
    {
        connect(m_page, &QWebEnginePage::loadFinished, this, [this] { m_loaded = true; });
        m_page->load(QUrl(QStringLiteral("about:blank")));
    }

    struct Taken
    {
        GuardedPage *page = nullptr; // null: a page of the browser's own
        std::shared_ptr<tk::webengine::DialogAllowance> allowance;
    };
    // The page for a browser's first, once it has loaded; once. A page still starting up is
    // dropped instead: the end of its load would look like the end of the browser's first.
    Taken take()
    {
        if (!m_page || !m_loaded) {
            delete m_page;
            return {};
        }
        GuardedPage *page = m_page;
        m_page = nullptr;
        disconnect(page, nullptr, this, nullptr);
        page->setParent(nullptr);
        return {page, m_allowance};
    }

private:
    std::shared_ptr<tk::webengine::DialogAllowance> m_allowance =
        std::make_shared<tk::webengine::DialogAllowance>();
    QPointer<GuardedPage> m_page; // a child of this
    bool m_loaded = false;
};

class WebEngineBrowser final : public tk::BrowserEngine
{
public:
    WebEngineBrowser(QWidget *parent, QWebEngineProfile *profile, tk::AddressRule rule,
                     std::function<void()> loadFinished, WarmPage::Taken warm)
        : m_view(std::make_unique<tk::webengine::GuardedView>(parent)), m_profile(profile),
          m_rule(rule), m_loadFinished(std::move(loadFinished))
    {
        if (warm.page) {
            m_dialogAllowance = std::move(warm.allowance);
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
        // From the start on, the page's own loading state tells. The view passes on the signals
        // of whichever page it shows.
        QObject::connect(m_view.get(), &QWebEngineView::loadStarted, &m_receiver,
                         [this] { navigationTakenUp(); });
        QObject::connect(m_view.get(), &QWebEngineView::urlChanged, &m_receiver,
                         [this] { navigationTakenUp(); });
        m_signOfLifeTimer.setInterval(kSignOfLifeIntervalMs);
        QObject::connect(&m_signOfLifeTimer, &QTimer::timeout, &m_receiver,
                         [this] { m_signOfLife.ask(m_page); });
        m_signOfLifeTimer.start();
        m_pageAnnouncement.setInterval(kPageTreeWaitMs);
        QObject::connect(&m_pageAnnouncement, &QTimer::timeout, &m_receiver,
                         [this] { announcePage(); });
    }

    ~WebEngineBrowser() override
    {
        if (m_page && m_page->isDialogOpen()) {
            // The view must outlive the dialog's call: out of the window now, deleted after it.
            m_view->hide();
            m_view->setParent(nullptr);
            m_page->releaseWith(std::move(m_view));
        }
    }

    QWidget *view() const override { return m_view.get(); }

    bool navigate(const QString &address) override
    {
        const QUrl url = m_rule.typedAddress(address);
        if (!url.isValid())
            return false;
        // A page whose script never yields holds up every navigation of its own, one with a
        // dialog up may keep the user, a heavy one takes long to leave: the next address goes to
        // a page of its own (ARCHITECTURE.md, deliberate behaviour unanswering-page-left).
        if (m_used &&
            (m_signOfLife.unresponsive() || m_signOfLife.heavy() || m_page->isDialogOpen()))
            showFreshPage();
        m_used = true;
        m_asked = url;
        m_page->userAskedForAnAddress();
        // The page reports no loading until the engine has taken the navigation up.
        m_navigationPending = true;
        m_startTimeout.start(m_pageTakenUp ? kNavigationStartTimeoutMs : kFreshPageStartTimeoutMs);
        m_page->load(url);
        return true;
    }

    void stop() override
    {
        m_navigationPending = false;
        m_startTimeout.stop();
        m_page->triggerAction(QWebEnginePage::Stop);
    }

    QString locationName() const override
    {
        // Until the engine takes the navigation up, a page shown afresh has no address of the
        // user's (none, or the engine's blank page it started on), and one the engine never
        // takes up has none after the wait for the start either (deliberate behaviour
        // busy-poll-caption): the address asked for names it, where the window would show a blank
        // name.
        if (!m_pageTakenUp && !m_asked.isEmpty())
            return m_asked.toString();
        const QString title = m_view->title();
        return title.isEmpty() ? m_view->url().toString() : title;
    }

    bool busy() const override { return m_navigationPending || m_page->isBusy(); }

private:
    // Tells a screen reader that the page has the keyboard, once the engine has described the
    // page to it: the engine itself says so of an element of the page, never of the page as a
    // whole, so a user would hear nothing of a page that has just opened. Tried a few times, as
    // the description arrives after the load.
    void startAnnouncing()
    {
        m_announcementTries = 0;
        m_lastAnnouncementTry = kPageTreeWaits;
        m_announcedThisLoad = false;
        m_pageAnnouncement.start();
    }

    void announcePage()
    {
        if (!QAccessible::isActive() || !m_view->hasFocus() ||
            ++m_announcementTries > m_lastAnnouncementTry) {
            m_pageAnnouncement.stop();
            return;
        }
        QAccessibleInterface *document =
            describedPage(QAccessible::queryAccessibleInterface(m_view.get()));
        if (!document)
            return;
        const QAccessible::Id page = QAccessible::uniqueId(document);
        if (page == m_announcedPage &&
            (m_announcedThisLoad || m_announcementTries <= kFormerPageWaits))
            return;
        m_announcedPage = page;
        m_announcedThisLoad = true;
        m_lastAnnouncementTry = m_announcementTries + kPageTreeWatches;
        QAccessibleEvent focus(document, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }

    // The page's document under the view's interface, once it has content; null before.
    static QAccessibleInterface *describedPage(QAccessibleInterface *node, int depth = 0)
    {
        if (!node || depth > 3)
            return nullptr;
        if (node->role() == QAccessible::WebDocument)
            return node->childCount() > 0 ? node : nullptr;
        for (int i = 0; i < node->childCount(); ++i) {
            if (QAccessibleInterface *document = describedPage(node->child(i), depth + 1))
                return document;
        }
        return nullptr;
    }

    // Shows `page`, a child of the view, or else a new one.
    void showFreshPage(GuardedPage *page = nullptr)
    {
        QPointer<GuardedPage> previous = m_page;
        m_page =
            page ? page
                 : new GuardedPage(m_profile, m_rule.isOpenable, m_dialogAllowance, m_view.get());
        QObject::connect(m_page, &GuardedPage::loadEnded, &m_receiver, [this] {
            m_loadFinished();
            // After the window's own handling, which may give the page the keyboard.
            startAnnouncing();
        });
        m_view->setPage(m_page);
        m_pageTakenUp = false;
        m_signOfLife.reset();
        if (previous) {
            // Shown no more: it goes as soon as its dialogs let it, whatever becomes of the view,
            // and what it held in this process is given back to the system soon after.
            QObject::disconnect(previous, nullptr, &m_receiver, nullptr);
            QObject::connect(previous, &QObject::destroyed, &m_receiver, [this] {
                QTimer::singleShot(kGiveBackMemoryAfterMs, &m_receiver, [] { malloc_trim(0); });
            });
            previous->setParent(nullptr);
            previous->releaseWith(std::unique_ptr<QObject>(previous.data()));
        }
    }

    void navigationTakenUp()
    {
        m_pageTakenUp = true;
        m_navigationPending = false;
        m_startTimeout.stop();
    }

    // Declared first, destroyed last: by the time the view goes (and a load it was running
    // ends), nothing of ours listens any more.
    std::unique_ptr<QWebEngineView> m_view;
    QWebEngineProfile *m_profile;
    const tk::AddressRule m_rule;
    std::function<void()> m_loadFinished;
    // Shared by every page this shows, and by those that wait to go.
    std::shared_ptr<tk::webengine::DialogAllowance> m_dialogAllowance =
        std::make_shared<tk::webengine::DialogAllowance>();
    QPointer<GuardedPage> m_page; // a child of the view
    QTimer m_startTimeout;
    QTimer m_signOfLifeTimer;
    QTimer m_pageAnnouncement;
    int m_announcementTries = 0;
    int m_lastAnnouncementTry = kPageTreeWaits;
    QAccessible::Id m_announcedPage = 0; // the page's description told of last
    bool m_announcedThisLoad = false;
    SignOfLife m_signOfLife;
    QObject m_receiver;
    bool m_navigationPending = false;
    bool m_used = false;
    QUrl m_asked;               // the address of the last navigation asked for
    bool m_pageTakenUp = false; // the page shown has taken up a navigation of the user's
};

// Readies the engine and the profile every page uses; the plugin does it once, on first use.
QWebEngineProfile *prepareProfile()
{
    tk::webengine::disableSandboxForRoot(geteuid());
    tk::webengine::moveEngineHomeToCache();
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
    defaultProfile->setPersistentStoragePath(tk::webengine::engineFolder("storage"));
    defaultProfile->setCachePath(tk::webengine::engineFolder("cache"));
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

class WebEnginePlugin final : public QObject, public tk::BrowserEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ROSEQUILL_BROWSER_ENGINE_IID)
    Q_INTERFACES(tk::BrowserEnginePlugin)

public:
    std::unique_ptr<tk::BrowserEngine> createEngine(QWidget *parent, tk::AddressRule rule,
                                                    std::function<void()> loadFinished) override
    {
        WarmPage::Taken warm;
        if (m_warmPage)
            warm = m_warmPage->take();
        m_warmPage = nullptr;
        return std::make_unique<WebEngineBrowser>(parent, profile(), rule, std::move(loadFinished),
                                                  std::move(warm));
    }

    std::unique_ptr<QObject> warmUp(tk::AddressRule rule) override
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
    // Until the next engine takes it over, or whoever asked for it drops it.
    QPointer<WarmPage> m_warmPage;
};

#include "webengineplugin.moc"
