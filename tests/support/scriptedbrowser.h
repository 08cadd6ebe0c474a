// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/webbrowser.h"
#include "windowkit/runtimeerror.h"

#include <QPointer>
#include <QStringList>

#include <memory>

inline windowkit::RuntimeError scriptedFailure()
{
    return windowkit::RuntimeError(windowkit::errors::kMethodFailed,
                                   QStringLiteral("scripted failure"));
}

// A browser control that does what the test says.
class ScriptedBrowser final : public browser::WebBrowser
{
public:
    struct Script
    {
        bool busyAfterNavigate = true;
        bool refuse = false;
        bool failBusy = false;
        bool failLocationName = false;
        QString pageName;
    };

    ScriptedBrowser(QWidget *parent, const Script &script)
        : browser::WebBrowser(parent), script(script)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    void navigate(const QString &address) override
    {
        if (script.refuse)
            throw scriptedFailure();
        navigations << address;
        busy = script.busyAfterNavigate;
    }
    QString locationName() const override
    {
        if (script.failLocationName)
            throw scriptedFailure();
        return script.pageName;
    }
    QString locationUrl() const override { return address; }
    bool isBusy() const override
    {
        if (script.failBusy)
            throw scriptedFailure();
        return busy;
    }

    // The engine is done: the page is there and the download-complete event fires.
    void complete(const QString &pageName, const QString &pageAddress = {})
    {
        busy = false;
        script.pageName = pageName;
        address = pageAddress;
        emit downloadComplete();
    }

    Script script;
    bool busy = false;
    QString address; // the page's, as the last load left it
    QStringList navigations;
};

// Browser controls that follow `script` as it stands when each is made; the last one made is
// in `made`.
inline std::unique_ptr<browser::WebBrowserFactory>
scriptedBrowsers(const ScriptedBrowser::Script &script, QPointer<ScriptedBrowser> &made)
{
    return browser::browserFactory([&script, &made](QWidget *parent) {
        auto *browser = new ScriptedBrowser(parent, script);
        made = browser;
        return browser;
    });
}

// Browser controls on the default script.
inline std::unique_ptr<browser::WebBrowserFactory> scriptedBrowsers()
{
    return browser::browserFactory([](QWidget *parent) { return new ScriptedBrowser(parent, {}); });
}
