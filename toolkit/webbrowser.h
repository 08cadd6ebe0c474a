#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace tk {

// The embedded web browser control: what the browser window relies on, whatever engine is
// behind it. The window sets its width and height like any control's.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    // Starts loading `address` as a browser does with a typed one and returns; throws
    // RuntimeError when the address is refused.
    virtual void Navigate(const QString &address) = 0;
    // The current page's title, or its address where it has none.
    virtual QString LocationName() const = 0;
    // From a Navigate until its load has finished, and while a page loads by itself.
    virtual bool Busy() const = 0;

signals:
    // A load has finished, successfully or not.
    void DownloadComplete();

protected:
    explicit WebBrowser(QWidget *parent);
};

using WebBrowserFactory = std::function<WebBrowser *(QWidget *parent)>;

// The browser control, a child of `parent`: on the web engine plugin, or one that refuses every
// navigation where the plugin cannot be loaded.
WebBrowser *createWebBrowser(QWidget *parent);

// Tests put a stand-in in place of the plugin; an empty factory restores the plugin.
void setWebBrowserFactory(WebBrowserFactory factory);

// Loads the engine plugin from the first of `directories` that holds a working one.
WebBrowserFactory pluginWebBrowserFactory(const QStringList &directories);

// Where the program looks for the plugin: next to the executable (the build tree), then the
// private library directory of an installed program in whatever prefix it was installed.
QStringList webBrowserPluginDirectories(const QString &executableDirectory);

} // namespace tk
