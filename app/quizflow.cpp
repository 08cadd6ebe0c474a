// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#include "quizflow.h"

#include "forms/browserwindow.h"
#include "forms/framewindow.h"
#include "forms/introwindow.h"
#include "forms/questionpage.h"
#include "forms/resultwindow.h"
#include "toolkit/runtimeerror.h"

QuizFlow::QuizFlow(rq::Addresses addresses) : m_addresses(std::move(addresses)) {}

QuizFlow::~QuizFlow() = default;

void QuizFlow::start()
{
    tk::runHandler([this] { m_windows.intro().show(); });
}

std::unique_ptr<IntroWindow> QuizFlow::createIntroWindow()
{
    auto window = std::make_unique<IntroWindow>(m_windows, m_addresses.maker);
    connect(window.get(), &IntroWindow::takeTestRequested, this,
            tk::guarded([this] { takeTest(); }));
    return window;
}

std::unique_ptr<FrameWindow> QuizFlow::createFrameWindow()
{
    return std::make_unique<FrameWindow>(m_windows, *this);
}

std::unique_ptr<QuestionPage> QuizFlow::createQuestionPage(int page)
{
    auto window = std::make_unique<QuestionPage>(m_windows, page);
    if (page == 1)
        connect(window.get(), &QuestionPage::nextRequested, this, tk::guarded([this] { next(); }));
    else
        connect(window.get(), &QuestionPage::nextRequested, this,
                tk::guarded([this] { finish(); }));
    return window;
}

std::unique_ptr<ResultWindow> QuizFlow::createResultWindow()
{
    auto window = std::make_unique<ResultWindow>(m_windows, *this);
    connect(window.get(), &ResultWindow::helpRequested, this, tk::guarded([this] { openStore(); }));
    return window;
}

std::unique_ptr<BrowserWindow> QuizFlow::createBrowserWindow()
{
    return std::make_unique<BrowserWindow>(m_windows, m_addresses);
}

QuestionPage &QuizFlow::page(int number)
{
    return number == 1 ? m_windows.firstPage() : m_windows.secondPage();
}

// Each step is one handler: a failing use ends it with the run-time error report, and the steps
// after it do not run.

void QuizFlow::takeTest()
{
    m_windows.intro().hide();
    m_windows.frame().show();
}

void QuizFlow::next()
{
    // The second page comes up before the first one goes: see ARCHITECTURE.md, deliberate
    // behaviour 3.
    m_windows.secondPage().show();
    m_windows.firstPage().hide();
}

void QuizFlow::finish()
{
    m_windows.secondPage().hide();
    m_windows.result().show();
}

void QuizFlow::openStore()
{
    m_windows.result().hide();
    m_windows.browser().show();
}
