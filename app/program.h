// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "browser/browsers.h"
#include "forms/addresses.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"
#include "windowkit/run.h"
#include "windowkit/window.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

namespace forms {
class BrowserWindow;
class FrameWindow;
class IntroWindow;
class QuestionPage;
class ResultWindow;
} // namespace forms

namespace app {

// One run of the program: its window runtime's state (windowkit::Run), its web browser controls
// (browser::Browsers), its two addresses, and the instance slots
// of its six windows, one for each window id. Every use of a window goes through its slot, which
// creates the window if the slot is empty (creating does not load it); the program connects what
// each window reports to the step that follows, as an MDI application's main window creates and
// connects its children, and those steps are the one place that decides the sequence of windows.
// The run ends with the object: its windows close, the frame first, as the user would close
// them (ARCHITECTURE.md, deliberate behaviour frame-goes-first).
class Program final : public QObject, public windowkit::WindowHost, public forms::QuestionPages
{
    Q_OBJECT

public:
    explicit Program(forms::Addresses addresses = forms::builtInAddresses());
    ~Program() override;

    windowkit::Run &run() override { return m_run; }
    // The run's web browser controls: the browser window's, and the engine readied for it.
    browser::Browsers &browsers() { return m_browsers; }

    // The start: shows the intro window. A failure is a run-time error.
    void start();

    // The slots.
    forms::IntroWindow &intro();
    forms::FrameWindow &frame();
    forms::QuestionPage &firstPage();
    forms::QuestionPage &secondPage();
    forms::ResultWindow &result();
    forms::BrowserWindow &browser();
    windowkit::Window &window(forms::WindowId id);
    // The window in the slot, or null while it is empty; creates nothing.
    windowkit::Window *peek(forms::WindowId id) const;
    windowkit::Window *peek(const QString &name) const;

    forms::QuestionPage &page(int number) override;
    QMdiArea *mdiWorkspace() override;
    void windowLoading(windowkit::Window &window) override;

    // Seam for tests: told of every load, right before the load handler runs.
    std::function<void(windowkit::Window &)> loadObserver;

private:
    // A new window for the slot, connected to the steps it leads to.
    std::unique_ptr<windowkit::Window> create(forms::WindowId id);
    template <typename Kind> Kind &slot(forms::WindowId id);

    void takeTest();
    void next();
    void finish();
    void openStore();

    windowkit::Run m_run;
    // Before the windows, so it outlives their controls.
    browser::Browsers m_browsers;
    const forms::Addresses m_addresses;
    std::array<std::unique_ptr<windowkit::Window>, forms::kWindowCount> m_slots;
};

} // namespace app
