// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "windowslots.h"

#include "app/quizflow.h"
#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"

namespace {
// Creates a window the first time its accessor is called and returns that same object from then
// on. The accessors share this helper, which runs the flow's factory only while the slot is null.
// Looking a window up by name reads the slots without filling them, and load notices go on to the
// observer if one is set.
template <typename Window, typename Create>
Window &instance(std::unique_ptr<Window> &slot, const Create &create)
{
    // The slot is filled only after create() returns, so a factory must not ask for its own
    // window.
    if (!slot)
        slot = create();
    return *slot;
}
} // namespace

WindowSlots::WindowSlots(QuizFlow &flow) : m_flow(flow) {}

// Implicit destruction runs in reverse order of declaration and would take the browser, result and
// pages before the frame.
WindowSlots::~WindowSlots()
{
    // The frame owns every child's widgets, web views included: it goes first, while the
    // children's window objects can still hear that their widgets are gone (ARCHITECTURE.md,
    // deliberate behaviour 10).
    m_frame.reset();
    m_browser.reset();
    m_result.reset();
    m_secondPage.reset();
    m_firstPage.reset();
    m_intro.reset();
}

IntroWindow &WindowSlots::intro()
{
    return instance(m_intro, [this] { return m_flow.createIntroWindow(); });
}
FrameWindow &WindowSlots::frame()
{
    return instance(m_frame, [this] { return m_flow.createFrameWindow(); });
}
QuestionPage &WindowSlots::firstPage()
{
    return instance(m_firstPage, [this] { return m_flow.createQuestionPage(1); });
}
QuestionPage &WindowSlots::secondPage()
{
    return instance(m_secondPage, [this] { return m_flow.createQuestionPage(2); });
}
ResultWindow &WindowSlots::result()
{
    return instance(m_result, [this] { return m_flow.createResultWindow(); });
}
BrowserWindow &WindowSlots::browser()
{
    return instance(m_browser, [this] { return m_flow.createBrowserWindow(); });
}

tk::Window *WindowSlots::peek(const QString &name) const
{
    const tk::Window *const windows[] = {m_intro.get(),      m_frame.get(),  m_firstPage.get(),
                                         m_secondPage.get(), m_result.get(), m_browser.get()};
    for (const tk::Window *window : windows) {
        // Empty slots are skipped, so a window not yet created and an unknown name both give null.
        if (window && window->name() == name)
            return const_cast<tk::Window *>(window);
    }
    return nullptr;
}

QMdiArea *WindowSlots::mdiWorkspace()
{
    // Unlike peek(), this creates the frame if its slot is empty.
    return frame().workspace();
}

void WindowSlots::windowLoading(tk::Window &window)
{
    if (loadObserver)
        loadObserver(window);
}
