// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "webbrowser.h"

#include <memory>

class QObject;
class QWidget;

namespace browser {

// The web browser controls of one run: where they come from, the engine readied before the first
// is needed, and the user told once a run that the engine is missing. The program holds one for
// its run (app/program.h) and hands it to the windows that make or ready a control; a test makes
// its own, and nothing of it outlives the run.
class Browsers final
{
public:
    // Controls from `factory`; none given: the engine plugin in the program's own directories.
    explicit Browsers(std::unique_ptr<WebBrowserFactory> factory = nullptr);
    ~Browsers();
    Browsers(const Browsers &) = delete;
    Browsers &operator=(const Browsers &) = delete;

    // An empty factory restores the engine plugin in the program's own directories.
    void setFactory(std::unique_ptr<WebBrowserFactory> factory);
    // A control, a child of `parent`. Where the engine is missing the user is told why, once a
    // run, beside the window that holds the control.
    WebBrowser *create(QWidget *parent);

    // Readies the engine ahead of the first control, to be shown in `window`'s top-level;
    // nothing twice.
    void prepare(QWidget *window);
    // prepare() once `widget` has first been painted: a window that leads to the browser is on
    // screen, and the user has yet to read it (ARCHITECTURE.md, deliberate behaviour
    // engine-readied-on-result).
    void prepareOncePainted(QWidget *widget);

    // How the user is told that the engine is missing; an empty reporter restores the standard
    // one (showEngineFailure).
    void setEngineFailureReporter(EngineFailureReporter reporter);

private:
    WebBrowserFactory &factory();
    void tellEngineFailure(QWidget *control, const QString &reason);

    std::unique_ptr<WebBrowserFactory> m_factory;
    bool m_prepared = false;
    EngineFailureReporter m_engineFailureReporter;
    bool m_engineFailureTold = false;
    // What a later pass of the event loop does for these controls; dropped with them.
    std::unique_ptr<QObject> m_later;
};

} // namespace browser
