// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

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
    // Gives up the load under way, if any; the component is no longer busy.
    virtual void Stop() = 0;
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

// The browser control, a child of `parent`: on the web engine plugin, or, where the plugin cannot
// be loaded, one that opens nothing, after the user has been told once why.
WebBrowser *createWebBrowser(QWidget *parent);

// Tells the user that the web browser component could not be loaded and why (`reason`, the
// loader's words). The default shows a message box beside `window` that blocks nothing; tests
// record instead. An empty reporter restores the default.
using EngineFailureReporter = std::function<void(QWidget *window, const QString &reason)>;
void setEngineFailureReporter(EngineFailureReporter reporter);

// Tests put a stand-in in place of the plugin; an empty factory restores the plugin.
void setWebBrowserFactory(WebBrowserFactory factory);

// Loads the engine plugin from the first of `directories` that holds a working one.
WebBrowserFactory pluginWebBrowserFactory(const QStringList &directories);

// Readies the engine ahead of the first control, so that the window that shows one does not
// wait for it: for the plugin, OpenGL sharing now and the plugin's libraries in a later pass of
// the event loop, so the user's events get in between. Nothing for a stand-in; nothing twice.
void prepareWebBrowser();

// prepareWebBrowser() once `widget` has first been painted: a window that leads to the browser is
// on screen, and the user has yet to read it before asking for the browser.
void prepareWebBrowserOncePainted(QWidget *widget);

// Where the program looks for the plugin: next to the executable (the build tree), then the
// private library directory of an installed program in whatever prefix it was installed.
QStringList webBrowserPluginDirectories(const QString &executableDirectory);

} // namespace tk
