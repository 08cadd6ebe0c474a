// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "forms/addresses.h"
#include "forms/questionpages.h"
#include "forms/windowdefinitions.h"
#include "toolkit/run.h"
#include "toolkit/window.h"

#include <QObject>

#include <array>
#include <functional>
#include <memory>

class BrowserWindow;
class FrameWindow;
class IntroWindow;
class QuestionPage;
class ResultWindow;

// One run of the program: its toolkit state (tk::Run), its two addresses, and the instance slots
// of its six windows, one for each window id. Every use of a window goes through its slot, which
// creates the window if the slot is empty (creating does not load it); the program connects what
// each window reports to the step that follows, as an MDI application's main window creates and
// connects its children, and those steps are the one place that decides the sequence of windows.
// The run ends with the object: its windows close, the frame first, as the user would close
// them (ARCHITECTURE.md, deliberate behaviour frame-goes-first).
class Program final : public QObject, public tk::WindowHost, public QuestionPages
{
    Q_OBJECT

public:
    explicit Program(rq::Addresses addresses = rq::builtInAddresses());
    ~Program() override;

    tk::Run &run() override { return m_run; }

    // The toolkit's start: shows the intro window. A failure is a run-time error.
    void start();

    // The slots.
    IntroWindow &intro();
    FrameWindow &frame();
    QuestionPage &firstPage();
    QuestionPage &secondPage();
    ResultWindow &result();
    BrowserWindow &browser();
    tk::Window &window(forms::WindowId id);
    // The window in the slot, or null while it is empty; creates nothing.
    tk::Window *peek(forms::WindowId id) const;
    tk::Window *peek(const QString &name) const;

    QuestionPage &page(int number) override;
    QMdiArea *mdiWorkspace() override;
    void windowLoading(tk::Window &window) override;

    // Seam for tests: told of every load, right before the load handler runs.
    std::function<void(tk::Window &)> loadObserver;

private:
    // A new window for the slot, connected to the steps it leads to.
    std::unique_ptr<tk::Window> create(forms::WindowId id);
    template <typename Kind> Kind &slot(forms::WindowId id);

    void takeTest();
    void next();
    void finish();
    void openStore();

    tk::Run m_run;
    const rq::Addresses m_addresses;
    std::array<std::unique_ptr<tk::Window>, forms::kWindowCount> m_slots;
};
