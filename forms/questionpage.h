#pragma once

#include "quiz/quiztable.h"
#include "toolkit/window.h"

#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class Slots;
namespace tk {
class OptionButton;
}

// A question page: five questions, each a label above a group of four answers, and the page's
// button in the last group, all built from the quiz table for its page.
class QuestionPage : public tk::Window
{
    Q_OBJECT

public:
    // Each loads the page if needed; an index past the array is a run-time error.
    tk::OptionButton *Option1(int index);
    QLabel *Label1(int index);
    QGroupBox *Frame1(int index);
    QPushButton *Command1();

    virtual void Command1_Click() = 0;

protected:
    QuestionPage(Slots &windows, const QString &name, tk::WindowAttributes attributes, int page);

    void createControls(QWidget *client) override;
    void controlsDestroyed() override { m_controls = {}; }

    Slots &m_slots;

private:
    struct Controls
    {
        std::array<QLabel *, quiz::kQuestionsPerPage> Label1{};
        std::array<QGroupBox *, quiz::kQuestionsPerPage> Frame1{};
        std::array<tk::OptionButton *, quiz::kAnswersPerPage> Option1{};
        QPushButton *Command1 = nullptr;
    };

    template <typename Control, std::size_t N>
    Control *element(const std::array<Control *, N> &array, int index);

    const int m_page;
    Controls m_controls;
};
