// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "toolkit/window.h"

class QGroupBox;
class QLabel;
class QPushButton;
namespace tk {
class OptionButton;
}

// A question page (`Form2` for page 1, `Form3` for page 2): five questions, each a label above
// a group of four answers, and the page's button in the last group, all built from the quiz
// table for its page.
class QuestionPage final : public tk::Window
{
    Q_OBJECT

public:
    QuestionPage(tk::WindowHost &host, int page);

    int page() const { return m_page; }

    // Each loads the page if needed; an index past the array is a run-time error.
    tk::OptionButton *answerButton(int index); // `Option1(index)`
    QLabel *questionLabel(int index);          // `Label1(index)`
    QGroupBox *answerGroup(int index);         // `Frame1(index)`
    // `Command1`: "Next" on page 1, "Finish - Tabulate Score" on page 2.
    QPushButton *nextButton();

    // Reports the click on the page's button; what follows is the program's to decide.
    void Command1_Click();

signals:
    void nextRequested();

protected:
    void createControls(QWidget *client) override;

private:
    // An element of the control array that starts at `first` of the kept controls.
    template <typename Control> Control *element(int first, int size, int index);

    const int m_page;
};
