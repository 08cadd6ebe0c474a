// SPDX-FileCopyrightText: 2026 The Rosequill developers
// SPDX-License-Identifier: MIT

#pragma once

#include "windowkit/optionbutton.h"
#include "windowkit/window.h"

#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <vector>

namespace forms {

// A question page (`Form2` for page 1, `Form3` for page 2): the quiz table's questions of its
// page, each a label above a group of its answers, and the page's button in the last group,
// placed as the page's definition (questionpage.cpp) places them.
class QuestionPage final : public windowkit::Window
{
    Q_OBJECT

public:
    QuestionPage(windowkit::WindowHost &host, int page);

    int page() const { return m_page; }

    // The controls, null while the page is not loaded; an index past its array (the quiz table's
    // questions and answers of the page) is run-time error 340.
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
    // Sized by the quiz table, null while the page is not loaded.
    std::vector<QPointer<QLabel>> m_questionLabels;
    std::vector<QPointer<QGroupBox>> m_answerGroups;
    std::vector<QPointer<windowkit::OptionButton>> m_answerButtons;
    QPointer<QPushButton> m_doneButton;
};

} // namespace forms
