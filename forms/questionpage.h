#pragma once

#include "quiz/quiztable.h"
#include "toolkit/window.h"

#include <array>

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
    void controlsDestroyed() override { m_controls = {}; }

private:
    struct Controls
    {
        std::array<QLabel *, quiz::kQuestionsPerPage> questionLabels{};
        std::array<QGroupBox *, quiz::kQuestionsPerPage> answerGroups{};
        std::array<tk::OptionButton *, quiz::kAnswersPerPage> answerButtons{};
        QPushButton *next = nullptr;
    };

    template <typename Control, std::size_t N>
    Control *element(const std::array<Control *, N> &array, int index);

    const int m_page;
    Controls m_controls;
};
