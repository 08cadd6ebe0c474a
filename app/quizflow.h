// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "app/windowslots.h"
#include "forms/addresses.h"
#include "forms/questionpages.h"

#include <QObject>

#include <memory>

// The one place that decides the sequence of windows. It creates each window when its slot is
// first used and connects what the window reports to the step that follows, as an MDI
// application's main window creates and connects its children. Every step names each window
// through its slot, right before the use. The windows that show or open the run's addresses get
// them when they are created.
class QuizFlow final : public QObject, public QuestionPages
{
    Q_OBJECT

public:
    explicit QuizFlow(rq::Addresses addresses = rq::builtInAddresses());
    ~QuizFlow() override;

    WindowSlots &windows() { return m_windows; }

    // The toolkit's start: shows the intro window. A failure is a run-time error.
    void start();

    // For the slots: a new window, connected to the steps it leads to.
    std::unique_ptr<IntroWindow> createIntroWindow();
    std::unique_ptr<FrameWindow> createFrameWindow();
    std::unique_ptr<QuestionPage> createQuestionPage(int page);
    std::unique_ptr<ResultWindow> createResultWindow();
    std::unique_ptr<BrowserWindow> createBrowserWindow();

    QuestionPage &page(int number) override;

private:
    void takeTest();
    void next();
    void finish();
    void openStore();

    const rq::Addresses m_addresses;
    WindowSlots m_windows{*this};
};
