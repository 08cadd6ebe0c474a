// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace browser {

// The embedded web browser control: what the browser window relies on, whatever engine is
// behind it. The window sets its width and height like any control's.
class WebBrowser : public QWidget
{
    Q_OBJECT

public:
    // Starts loading `address` as a browser does with a typed one and returns; throws
    // RuntimeError when the address is refused.
    virtual void navigate(const QString &address) = 0;
    // The current page's title, or its address where it has none.
    virtual QString locationName() const = 0;
    // The current page's address; empty where there is none.
    virtual QString locationUrl() const = 0;
    // From a navigate() until its load has finished, and while a page loads by itself.
    virtual bool isBusy() const = 0;

signals:
    // A load has finished, successfully or not.
    void downloadComplete();

protected:
    explicit WebBrowser(QWidget *parent);
};

// Makes the browser controls of a run.
// A control as a factory made it.
struct CreatedBrowser
{
    WebBrowser *control = nullptr;
    // Where the engine is missing, why: the control opens nothing, and the user is to be told.
    QString engineFailure;
};

class WebBrowserFactory
{
public:
    virtual ~WebBrowserFactory() = default;
    // A control, a child of `parent`.
    virtual CreatedBrowser create(QWidget *parent) = 0;
    // Readies what create() will need for a control in `window`'s top-level, so that the window
    // that shows it does not wait for it; nothing by default.
    virtual void prepare(QWidget *window) { Q_UNUSED(window); }
};

// The factory on the engine plugin, loaded from the first of `directories` that holds a working
// one; for the plugin it readies OpenGL sharing at once, then in later passes of the event loop,
// so the user's events get in between, the plugin's libraries, the engine's processes and the
// window's composing through OpenGL.
std::unique_ptr<WebBrowserFactory> pluginBrowserFactory(QStringList directories);

// A factory of stand-ins, for tests.
std::unique_ptr<WebBrowserFactory> browserFactory(std::function<WebBrowser *(QWidget *)> create);

// Tells the user that the web browser component could not be loaded and why (`reason`, the
// loader's words). The default shows a message box beside `window` that blocks nothing; tests
// record instead.
using EngineFailureReporter = std::function<void(QWidget *window, const QString &reason)>;
void showEngineFailure(QWidget *window, const QString &reason);

// Where the program looks for the plugin: next to the executable (the build tree), then the
// private library directory of an installed program in whatever prefix it was installed.
QStringList webBrowserPluginDirectories(const QString &executableDirectory);

} // namespace browser
