// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "webbrowser.h"

#include "platform/openglsharing.h"

#include "address.h"
#include "browserengine.h"
#include "pagetext.h"
#include "windowkit/firstpaint.h"
#include "windowkit/runtimeerror.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPluginLoader>
#include <QPointer>
#include <QResizeEvent>
#include <QTimer>

#include <memory>

namespace browser {

WebBrowser::WebBrowser(QWidget *parent) : QWidget(parent) {}

namespace {

windowkit::RuntimeError navigationRefused()
{
    return windowkit::RuntimeError(
        windowkit::errors::kMethodFailed,
        QStringLiteral("Method 'Navigate' of object 'WebBrowser' failed"));
}

// The control on the engine plugin: a frame around the engine's view.
class EngineBrowser final : public WebBrowser
{
public:
    EngineBrowser(QWidget *parent, BrowserEnginePlugin &plugin) : WebBrowser(parent)
    {
        // Before the view moves in, which would otherwise replace the window's native window.
        platform::composeThroughOpenGL(this);
        m_engine = plugin.createEngine(this, {&isOpenable, &typedAddress},
                                       [this] { emit downloadComplete(); });
        setFocusProxy(m_engine->view());
        setFocusPolicy(Qt::StrongFocus);
        // The view sets up its own drawing on its first show, tens of milliseconds; it comes a
        // pass after the window's first frame, so the click that opened the window does not
        // wait for it (ARCHITECTURE.md, deliberate behaviour engine-readied-on-result).
        m_engine->view()->hide();
        windowkit::afterFirstPaint(this, this, [this] { m_engine->view()->show(); });
    }

    // The engine goes while this control is still whole: its view never outlives it.
    ~EngineBrowser() override { m_engine.reset(); }

    void navigate(const QString &address) override
    {
        if (!m_engine->navigate(address))
            throw navigationRefused();
    }
    // A page's title is the window's caption: one line, in the order it is written.
    QString locationName() const override
    {
        return shown(m_engine->locationName(), PageText::OneLine);
    }
    QString locationUrl() const override { return m_engine->locationUrl(); }
    bool isBusy() const override { return m_engine->busy(); }

protected:
    // No layout: a layout would give the control the view's minimum size, and the window sizes
    // it freely, down to nothing.
    void resizeEvent(QResizeEvent *event) override
    {
        m_engine->view()->setGeometry(QRect(QPoint(0, 0), event->size()));
    }

    // Until the view shows: the white of the engine's pages before they have drawn anything.
    void paintEvent(QPaintEvent *) override
    {
        if (!m_engine->view()->isVisible())
            QPainter(this).fillRect(rect(), Qt::white);
    }

private:
    std::unique_ptr<BrowserEngine> m_engine;
};

// Stands in where the engine cannot be loaded: an empty area that opens nothing. The user has
// been told why, so an address asked for is no failure of its own: see ARCHITECTURE.md,
// deliberate behaviour browser-failures-that-end.
class NoEngineBrowser final : public WebBrowser
{
public:
    explicit NoEngineBrowser(QWidget *parent) : WebBrowser(parent) {}

    void navigate(const QString &) override {}
    QString locationName() const override { return {}; }
    QString locationUrl() const override { return {}; }
    bool isBusy() const override { return false; }
};

struct PluginLoad
{
    BrowserEnginePlugin *plugin = nullptr;
    QString failure; // why there is none, in the loader's words
};

PluginLoad loadPlugin(const QStringList &directories)
{
    // The engine shares OpenGL contexts with the application; set up now, not at start-up.
    platform::shareOpenGLContexts();
    QStringList failures;
    for (const QString &directory : directories) {
        QPluginLoader loader(QDir(directory).filePath(QStringLiteral(BROWSER_PLUGIN_NAME)));
        // The engine's libraries stay until the process ends: unloading them at exit, after
        // the application is gone, is not something they survive reliably.
        loader.setLoadHints(QLibrary::PreventUnloadHint);
        QObject *instance = loader.instance();
        if (auto *plugin = qobject_cast<BrowserEnginePlugin *>(instance))
            return {plugin, {}};
        const QString where = QDir::toNativeSeparators(
            loader.fileName().isEmpty()
                ? QDir(directory).filePath(QStringLiteral(BROWSER_PLUGIN_NAME))
                : loader.fileName());
        failures << (instance
                         ? QStringLiteral("%1: not this program's web engine (another version?)")
                               .arg(where)
                         : QStringLiteral("%1: %2").arg(where, loader.errorString()));
    }
    return {nullptr, failures.join(QLatin1Char('\n'))};
}

// The factory on the plugin.
class PluginFactory final : public WebBrowserFactory
{
public:
    explicit PluginFactory(QStringList directories) : m_directories(std::move(directories)) {}

    CreatedBrowser create(QWidget *parent) override
    {
        m_created = true;
        const PluginLoad load = loadPlugin(m_directories);
        if (load.plugin)
            return {new EngineBrowser(parent, *load.plugin), {}};
        return {new NoEngineBrowser(parent), load.failure};
    }

    void prepare(QWidget *window) override
    {
        platform::shareOpenGLContexts();
        // Each in a pass of its own, so the user's events get in between: the libraries, the
        // engine's processes, then a frame of the window through OpenGL, for a browser yet to
        // come (deliberate behaviour engine-readied-on-result).
        QTimer::singleShot(0, &m_later, [this, window = QPointer<QWidget>(window)] {
            const PluginLoad load = loadPlugin(m_directories);
            if (!load.plugin)
                return;
            QTimer::singleShot(0, &m_later, [this, window, plugin = load.plugin] {
                if (m_created || m_warmUp)
                    return;
                m_warmUp = plugin->warmUp({&isOpenable, &typedAddress});
                QTimer::singleShot(0, &m_later, [window] {
                    if (!window)
                        return;
                    // So that the browser window's first frame does not wait for OpenGL to be
                    // set up.
                    platform::drawOnceThroughOpenGL(window);
                });
            });
        });
    }

private:
    const QStringList m_directories;
    // The engine's processes started ahead, held for the run.
    std::unique_ptr<QObject> m_warmUp;
    bool m_created = false;
    // What a later pass does for this factory; dropped with it.
    QObject m_later;
};

class FunctionFactory final : public WebBrowserFactory
{
public:
    explicit FunctionFactory(std::function<WebBrowser *(QWidget *)> create)
        : m_create(std::move(create))
    {}
    CreatedBrowser create(QWidget *parent) override { return {m_create(parent), {}}; }

private:
    const std::function<WebBrowser *(QWidget *)> m_create;
};
} // namespace

void showEngineFailure(QWidget *window, const QString &reason)
{
    auto *box = new QMessageBox(
        QMessageBox::Warning, QCoreApplication::applicationName(),
        QStringLiteral("The web browser component could not be loaded, so this window cannot "
                       "open any web page."),
        QMessageBox::Ok, window);
    box->setInformativeText(reason);
    // Not modal: the rest of the program, closing it included, goes on as before.
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->show();
}

std::unique_ptr<WebBrowserFactory> pluginBrowserFactory(QStringList directories)
{
    return std::make_unique<PluginFactory>(std::move(directories));
}

std::unique_ptr<WebBrowserFactory> browserFactory(std::function<WebBrowser *(QWidget *)> create)
{
    return std::make_unique<FunctionFactory>(std::move(create));
}

QStringList webBrowserPluginDirectories(const QString &executableDirectory)
{
    const QDir bin(executableDirectory);
    return {bin.path(), QDir::cleanPath(bin.filePath(QStringLiteral(BROWSER_PLUGIN_DIR_FROM_BIN)))};
}

} // namespace browser
