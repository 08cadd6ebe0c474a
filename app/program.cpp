// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "program.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"

#include <QCoreApplication>

namespace app {

using forms::WindowId;

Program::Program(forms::Addresses addresses) : m_addresses(std::move(addresses)) {}

Program::~Program()
{
    // The frame holds every child's widgets, web views included: taking it down first ends the
    // run as the user closing the frame does, every child hearing that its widgets are gone while
    // all window objects still exist (deliberate behaviour frame-goes-first). The window objects go
    // after, each taking down what is left of its own. A web page whose dialog was open goes once
    // that dialog's call has returned, among the deletions delivered here.
    for (const std::unique_ptr<windowkit::Window> &window : m_slots) {
        if (window && window->definition().holdsChildren)
            window->takeDown();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (std::unique_ptr<windowkit::Window> &window : m_slots)
        window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Program::start()
{
    m_run.runHandler([this] { intro().show(); });
}

std::unique_ptr<windowkit::Window> Program::create(WindowId id)
{
    switch (id) {
    case WindowId::Intro: {
        auto window = std::make_unique<forms::IntroWindow>(*this, m_addresses.maker);
        connect(window.get(), &forms::IntroWindow::takeTestRequested, this,
                m_run.guarded([this] { takeTest(); }));
        return window;
    }
    case WindowId::Frame:
        return std::make_unique<forms::FrameWindow>(*this, *this);
    case WindowId::FirstPage: {
        auto window = std::make_unique<forms::QuestionPage>(*this, 1);
        connect(window.get(), &forms::QuestionPage::done, this, m_run.guarded([this] { next(); }));
        return window;
    }
    case WindowId::SecondPage: {
        auto window = std::make_unique<forms::QuestionPage>(*this, 2);
        connect(window.get(), &forms::QuestionPage::done, this,
                m_run.guarded([this] { finish(); }));
        return window;
    }
    case WindowId::Result: {
        auto window = std::make_unique<forms::ResultWindow>(*this, *this, m_browsers);
        connect(window.get(), &forms::ResultWindow::helpRequested, this,
                m_run.guarded([this] { openStore(); }));
        return window;
    }
    case WindowId::Browser:
        return std::make_unique<forms::BrowserWindow>(*this, m_browsers, m_addresses);
    }
    return nullptr;
}

template <typename Kind> Kind &Program::slot(WindowId id)
{
    return *qobject_cast<Kind *>(&window(id));
}

windowkit::Window &Program::window(WindowId id)
{
    std::unique_ptr<windowkit::Window> &slot = m_slots[std::size_t(id)];
    if (!slot)
        slot = create(id);
    return *slot;
}

windowkit::Window *Program::peek(WindowId id) const
{
    return m_slots[std::size_t(id)].get();
}

windowkit::Window *Program::peek(const QString &name) const
{
    for (const std::unique_ptr<windowkit::Window> &window : m_slots) {
        if (window && window->name() == name)
            return window.get();
    }
    return nullptr;
}

forms::IntroWindow &Program::intro()
{
    return slot<forms::IntroWindow>(WindowId::Intro);
}
forms::FrameWindow &Program::frame()
{
    return slot<forms::FrameWindow>(WindowId::Frame);
}
forms::QuestionPage &Program::firstPage()
{
    return slot<forms::QuestionPage>(WindowId::FirstPage);
}
forms::QuestionPage &Program::secondPage()
{
    return slot<forms::QuestionPage>(WindowId::SecondPage);
}
forms::ResultWindow &Program::result()
{
    return slot<forms::ResultWindow>(WindowId::Result);
}
forms::BrowserWindow &Program::browser()
{
    return slot<forms::BrowserWindow>(WindowId::Browser);
}

forms::QuestionPage &Program::page(int number)
{
    return number == 1 ? firstPage() : secondPage();
}

QMdiArea *Program::mdiWorkspace()
{
    forms::FrameWindow &window = frame();
    window.load();
    if (!window.workspace())
        throw windowkit::objectVariableNotSet();
    return window.workspace();
}

void Program::windowLoading(windowkit::Window &window)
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

} // namespace app
