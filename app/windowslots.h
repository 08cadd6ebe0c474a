// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

#include <functional>
#include <memory>

class BrowserWindow;
class FrameWindow;
class IntroWindow;
class QuestionPage;
class QuizFlow;
class ResultWindow;

// The instance slots: one window object per window name. Every use of a window goes through its
// accessor, which has the flow create the window if the slot is empty; creating does not load it.
class WindowSlots final : public tk::WindowHost
{
public:
    explicit WindowSlots(QuizFlow &flow);
    ~WindowSlots() override;
    WindowSlots(const WindowSlots &) = delete;
    WindowSlots &operator=(const WindowSlots &) = delete;

    IntroWindow &intro();       // `Form1`
    FrameWindow &frame();       // `MDIForm1`
    QuestionPage &firstPage();  // `Form2`
    QuestionPage &secondPage(); // `Form3`
    ResultWindow &result();     // `Form4`
    BrowserWindow &browser();   // `frmBrowser`

    // The window in the slot of that name, or null while the slot is empty. Does not create.
    tk::Window *peek(const QString &name) const;

    QMdiArea *mdiWorkspace() override;
    void windowLoading(tk::Window &window) override;

    // Seam for tests: told of every load, right before the load handler runs.
    std::function<void(tk::Window &)> loadObserver;

private:
    QuizFlow &m_flow;
    std::unique_ptr<IntroWindow> m_intro;
    std::unique_ptr<FrameWindow> m_frame;
    std::unique_ptr<QuestionPage> m_firstPage;
    std::unique_ptr<QuestionPage> m_secondPage;
    std::unique_ptr<ResultWindow> m_result;
    std::unique_ptr<BrowserWindow> m_browser;
};
