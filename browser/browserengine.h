// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QtPlugin>

#include <functional>
#include <memory>

class QString;
class QUrl;
class QWidget;

namespace browser {

// What the web engine plugin provides. Header-only and free of QObject on purpose: the program
// and the plugin share no compiled code, so nothing of ours exists twice in one process. What
// the plugin needs of the program's own comes through here, as the address rule does.
class BrowserEngine
{
public:
    virtual ~BrowserEngine() = default;

    // The engine's view, a child of the widget the engine was created in.
    virtual QWidget *view() const = 0;
    // Starts loading a typed address; false when the engine cannot take it.
    virtual bool navigate(const QString &address) = 0;
    virtual QString locationName() const = 0;
    // The address of the page shown, or of the one a page of ours stands in for.
    virtual QString locationUrl() const = 0;
    virtual bool busy() const = 0;
};

// The program's address rule (browser/address.h), handed to every engine: the plugin keeps no
// copy of it, so the program and its browser can never disagree on an address.
struct AddressRule
{
    bool (*isOpenable)(const QUrl &url);
    QUrl (*typedAddress)(const QString &typed);
};

class BrowserEnginePlugin
{
public:
    virtual ~BrowserEnginePlugin() = default;

    // The engine opens what `rule` allows, and nothing else; `loadFinished` runs whenever a load
    // ends, successfully or not.
    virtual std::unique_ptr<BrowserEngine> createEngine(QWidget *parent, AddressRule rule,
                                                        std::function<void()> loadFinished) = 0;

    // Starts the engine's processes ahead of the first engine, on a hidden page that opens what
    // `rule` allows and loads nothing from the network. The page lives as long as the object
    // returned, unless the first engine takes it over as its own first page meanwhile.
    virtual std::unique_ptr<QObject> warmUp(AddressRule rule) = 0;
};

} // namespace browser

// The version changes with the interface: a plugin built against another one is not loaded.
#define ROSEQUILL_BROWSER_ENGINE_IID "example.hollowbrook.Rosequill.BrowserEnginePlugin/1.5"
Q_DECLARE_INTERFACE(browser::BrowserEnginePlugin, ROSEQUILL_BROWSER_ENGINE_IID)
