// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/runtimeerror.h"
#include "toolkit/webbrowser.h"

#include <QStringList>

inline tk::RuntimeError scriptedFailure()
{
    return tk::RuntimeError(tk::errors::kMethodFailed, QStringLiteral("scripted failure"));
}

// A browser control that does what the test says.
class ScriptedBrowser final : public tk::WebBrowser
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

    ScriptedBrowser(QWidget *parent, const Script &script) : tk::WebBrowser(parent), script(script)
    {
        setFocusPolicy(Qt::StrongFocus);
    }

    void Navigate(const QString &address) override
    {
        if (script.refuse)
            throw scriptedFailure();
        navigations << address;
        busy = script.busyAfterNavigate;
    }
    void Stop() override { busy = false; }
    QString LocationName() const override
    {
        if (script.failLocationName)
            throw scriptedFailure();
        return script.pageName;
    }
    bool Busy() const override
    {
        if (script.failBusy)
            throw scriptedFailure();
        return busy;
    }

    // The engine is done: the page is there and the download-complete event fires.
    void complete(const QString &pageName)
    {
        busy = false;
        script.pageName = pageName;
        emit DownloadComplete();
    }

    Script script;
    bool busy = false;
    QStringList navigations;
};
