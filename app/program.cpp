// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "program.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"

#include <QCoreApplication>

using forms::WindowId;

Program::Program(rq::Addresses addresses) : m_addresses(std::move(addresses)) {}

Program::~Program()
{
    // The frame holds every child's widgets, web views included: taking it down first ends the
    // run as the user closing the frame does, every child hearing that its widgets are gone while
    // all window objects still exist (deliberate behaviour frame-goes-first). The window objects go
    // after, each taking down what is left of its own. A web page whose dialog was open goes once
    // that dialog's call has returned, among the deletions delivered here.
    for (const std::unique_ptr<tk::Window> &window : m_slots) {
        if (window && window->definition().holdsChildren)
            window->takeDown();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (std::unique_ptr<tk::Window> &window : m_slots)
        window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Program::start()
{
    m_run.runHandler([this] { intro().show(); });
}

std::unique_ptr<tk::Window> Program::create(WindowId id)
{
    switch (id) {
    case WindowId::Intro: {
        auto window = std::make_unique<IntroWindow>(*this, m_addresses.maker);
        connect(window.get(), &IntroWindow::takeTestRequested, this,
                m_run.guarded([this] { takeTest(); }));
        return window;
    }
    case WindowId::Frame:
        return std::make_unique<FrameWindow>(*this, *this);
    case WindowId::FirstPage: {
        auto window = std::make_unique<QuestionPage>(*this, 1);
        connect(window.get(), &QuestionPage::done, this, m_run.guarded([this] { next(); }));
        return window;
    }
    case WindowId::SecondPage: {
        auto window = std::make_unique<QuestionPage>(*this, 2);
        connect(window.get(), &QuestionPage::done, this, m_run.guarded([this] { finish(); }));
        return window;
    }
    case WindowId::Result: {
        auto window = std::make_unique<ResultWindow>(*this, *this);
        connect(window.get(), &ResultWindow::helpRequested, this,
                m_run.guarded([this] { openStore(); }));
        return window;
    }
    case WindowId::Browser:
        return std::make_unique<BrowserWindow>(*this, m_addresses);
    }
    return nullptr;
}

template <typename Kind> Kind &Program::slot(WindowId id)
{
    return *qobject_cast<Kind *>(&window(id));
}

tk::Window &Program::window(WindowId id)
{
    std::unique_ptr<tk::Window> &slot = m_slots[std::size_t(id)];
    if (!slot)
        slot = create(id);
    return *slot;
}

tk::Window *Program::peek(WindowId id) const
{
    return m_slots[std::size_t(id)].get();
}

tk::Window *Program::peek(const QString &name) const
{
    for (const std::unique_ptr<tk::Window> &window : m_slots) {
        if (window && window->name() == name)
            return window.get();
    }
    return nullptr;
}

IntroWindow &Program::intro()
{
    return slot<IntroWindow>(WindowId::Intro);
}
FrameWindow &Program::frame()
{
    return slot<FrameWindow>(WindowId::Frame);
}
QuestionPage &Program::firstPage()
{
    return slot<QuestionPage>(WindowId::FirstPage);
}
QuestionPage &Program::secondPage()
{
    return slot<QuestionPage>(WindowId::SecondPage);
}
ResultWindow &Program::result()
{
    return slot<ResultWindow>(WindowId::Result);
}
BrowserWindow &Program::browser()
{
    return slot<BrowserWindow>(WindowId::Browser);
}

QuestionPage &Program::page(int number)
{
    return number == 1 ? firstPage() : secondPage();
}

QMdiArea *Program::mdiWorkspace()
{
    FrameWindow &window = frame();
    window.load();
    if (!window.workspace())
        throw tk::objectVariableNotSet();
    return window.workspace();
}

void Program::windowLoading(tk::Window &window)
{
    if (loadObserver)
        loadObserver(window);
}

// Each step is one handler: a failing use ends it with the run-time error report, and the steps
// after it do not run. Every step names each window through its slot, right before the use.

void Program::takeTest()
{
    intro().hide();
    frame().show();
}

void Program::next()
{
    // The second page comes up before the first one goes: see ARCHITECTURE.md, deliberate
    // behaviour next-shows-before-hiding.
    secondPage().show();
    firstPage().hide();
}

void Program::finish()
{
    secondPage().hide();
    result().show();
}

void Program::openStore()
{
    result().hide();
    browser().show();
}
