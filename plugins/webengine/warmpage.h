// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class QUrl;

namespace webengine {

class DialogAllowance;
class GuardedPage;
struct EngineRun;

// The hidden page that starts the engine's processes (its browser side, GPU and network helpers,
// a renderer) while the result window is read: it loads the engine's blank page, which needs no
// network. Once that has loaded, the first browser takes it over as its first page, renderer and
// all, so the store's page does not wait for a process to start.
class WarmPage final : public QObject
{
public:
    // On the run's current profile; the run lasts as long as this does.
    WarmPage(std::shared_ptr<EngineRun> run, bool (*isOpenable)(const QUrl &));
    ~WarmPage() override;

    struct Taken
    {
        GuardedPage *page = nullptr; // null: a page of the browser's own
        std::shared_ptr<DialogAllowance> allowance;
    };
    // The page for a browser's first, once it has loaded; once. A page still starting up is
    // dropped instead: the end of its load would look like the end of the browser's first.
    Taken take();

private:
    std::shared_ptr<EngineRun> m_run;
    std::shared_ptr<DialogAllowance> m_allowance;
    QPointer<GuardedPage> m_page; // a child of this
    bool m_loaded = false;
};

} // namespace webengine
