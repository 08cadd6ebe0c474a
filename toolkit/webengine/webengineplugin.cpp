#include "sandbox.h"
#include "toolkit/browserengine.h"

#include <QLoggingCategory>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <unistd.h>

namespace {

// Some navigations never start a load: a script address, a jump within the page, a host the
// engine cannot parse. Without a start by then the component is no longer busy with it.
constexpr int kNavigationStartTimeoutMs = 1000;

class WebEngineBrowser final : public tk::BrowserEngine
{
public:
    WebEngineBrowser(QWidget *parent, std::function<void()> loadFinished)
        : m_view(std::make_unique<QWebEngineView>(parent))
    {
        m_startTimeout.setSingleShot(true);
        m_startTimeout.setInterval(kNavigationStartTimeoutMs);
        QObject::connect(&m_startTimeout, &QTimer::timeout, &m_receiver,
                         [this] { m_navigationPending = false; });
        // From the start on, the page's own loading state tells.
        QObject::connect(m_view.get(), &QWebEngineView::loadStarted, &m_receiver,
                         [this] { navigationTakenUp(); });
        QObject::connect(m_view.get(), &QWebEngineView::urlChanged, &m_receiver,
                         [this] { navigationTakenUp(); });
        QObject::connect(m_view.get(), &QWebEngineView::loadFinished, &m_receiver,
                         [loadFinished = std::move(loadFinished)] { loadFinished(); });
    }

    QWidget *view() const override { return m_view.get(); }

    bool navigate(const QString &address) override
    {
        const QUrl url = QUrl::fromUserInput(address);
        if (address.trimmed().isEmpty() || !url.isValid())
            return false;
        // The page reports no loading until the engine has taken the navigation up.
        m_navigationPending = true;
        m_startTimeout.start();
        m_view->load(url);
        return true;
    }

    QString locationName() const override
    {
        const QString title = m_view->title();
        return title.isEmpty() ? m_view->url().toString() : title;
    }

    bool busy() const override { return m_navigationPending || m_view->page()->isLoading(); }

private:
    void navigationTakenUp()
    {
        m_navigationPending = false;
        m_startTimeout.stop();
    }

    // Declared first, destroyed last: by the time the view goes (and a load it was running
    // ends), nothing of ours listens any more.
    std::unique_ptr<QWebEngineView> m_view;
    QTimer m_startTimeout;
    QObject m_receiver;
    bool m_navigationPending = false;
};

void prepareEngine()
{
    static const bool prepared = [] {
        tk::webengine::disableSandboxForRoot(geteuid());
        // The engine describes its graphics set-up at every start; users have no use for it.
        QLoggingCategory::setFilterRules(QStringLiteral("qt.webenginecontext.info=false"));
        return true;
    }();
    Q_UNUSED(prepared);
}

} // namespace

class WebEnginePlugin final : public QObject, public tk::BrowserEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ROSEQUILL_BROWSER_ENGINE_IID)
    Q_INTERFACES(tk::BrowserEnginePlugin)

public:
    std::unique_ptr<tk::BrowserEngine> createEngine(QWidget *parent,
                                                    std::function<void()> loadFinished) override
    {
        prepareEngine();
        return std::make_unique<WebEngineBrowser>(parent, std::move(loadFinished));
    }
};

#include "webengineplugin.moc"
