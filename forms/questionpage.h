// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "quiz/quiztable.h"
#include "windowkit/optionbutton.h"
#include "windowkit/window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <array>

namespace forms {

// A question page (`Form2` for page 1, `Form3` for page 2): five questions, each a label above
// a group of four answers, and the page's button in the last group, all built from the quiz
// table for its page.
class QuestionPage final : public windowkit::Window
{
    Q_OBJECT

public:
    QuestionPage(windowkit::WindowHost &host, int page);

    int page() const { return m_page; }

    // The controls, null while the page is not loaded; an index past its array is run-time
    // error 340.
    windowkit::OptionButton *answerButton(int index) const; // `Option1(index)`
    QLabel *questionLabel(int index) const;          // `Label1(index)`
    QGroupBox *answerGroup(int index) const;         // `Frame1(index)`
    // `Command1`: "Next" on page 1, "Finish - Tabulate Score" on page 2.
    QPushButton *doneButton() const { return m_doneButton; }

    // Whether `Option1(index)` is selected, as the program reads it: the page is loaded first,
    // a page that is gone included (deliberate behaviour result-captions-filled).
    bool isAnswerSelected(int index);

    // Reports the click on the page's button; what follows is the program's to decide.
    void Command1_Click();

signals:
    void done();

protected:
    void createControls(QWidget *client) override;

private:
    const int m_page;
    std::array<QPointer<QLabel>, quiz::kQuestionsPerPage> m_questionLabels;
    std::array<QPointer<QGroupBox>, quiz::kQuestionsPerPage> m_answerGroups;
    std::array<QPointer<windowkit::OptionButton>, quiz::kAnswersPerPage> m_answerButtons;
    QPointer<QPushButton> m_doneButton;
};

} // namespace forms
